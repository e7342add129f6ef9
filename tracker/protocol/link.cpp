#include "tracker/protocol/link.h"

#include "platform/installed.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "platform/serial.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/frame.h"

namespace {

void logSent(QByteArrayView frame) {
  if (!ProtocolLogOn) return;
  Write_Tracker_Log(QStringLiteral("Tracker frame sent: ") + QString::fromLatin1(Tracker_Frame_Log_Text(frame)));
}

bool writeToPort(QByteArrayView frame) {
  TrackerSerialPort& port = Tracker_Serial_Port();
  if (!port.Is_Open()) return false;
  logSent(frame);
  return port.Write(frame);
}

// A vehicle's socket: only while the server runs.
bool sendToServer(std::int32_t socket, QByteArray& frame, bool computeCheck) {
  TrackerServerLink& server = Tracker_Server_Link();
  if (!server.Is_Running()) return false;
  if (ProtocolLogOn) {
    QByteArray copy = frame;
    if (computeCheck) Set_Tracker_Frame_Check(copy);
    Write_Tracker_Log(QStringLiteral("Tracker frame to socket %1: ").arg(socket) +
                      QString::fromLatin1(Tracker_Frame_Log_Text(copy)));
  }
  return server.Send(socket, frame, computeCheck);
}

}  // namespace

TrackerSerialPort* Install_Tracker_Serial_Port(TrackerSerialPort* port) {
  return Installed<TrackerSerialPort>::Install(port);
}
TrackerSerialPort& Tracker_Serial_Port() { return Installed<TrackerSerialPort>::Required("tracker serial port"); }

// The serial link's main port (MSComm1).
TrackerSerialPort& Main_Tracker_Serial_Port() {
  struct MainPort final : TrackerSerialPort {
    bool Is_Open() override { return Main_Serial() && Main_Serial()->Is_Open(); }
    bool Write(QByteArrayView bytes) override {
      SerialDevice* port = Main_Serial();
      if (!port || !port->Is_Open()) return false;
      port->Output(bytes.toByteArray());
      return port->Is_Open();
    }
    void Discard_Buffers() override {
      if (SerialDevice* port = Main_Serial()) {
        port->Clear_Output();
        port->Clear_Input();
      }
    }
    ReceiveMode Receive_Mode() override { return SerialReceiveMode; }
    void Set_Receive_Mode(ReceiveMode mode) override { SerialReceiveMode = mode; }
  };
  static MainPort port;
  return port;
}

void Reset_Poll_Silence() { TicksWithoutData = 0; }

TrackerServerLink* Install_Tracker_Server_Link(TrackerServerLink* link) {
  return Installed<TrackerServerLink>::Install(link);
}
TrackerServerLink& Tracker_Server_Link() { return Installed<TrackerServerLink>::Required("tracker server link"); }

TrackerServerLink& No_Tracker_Server() {
  struct Stopped final : TrackerServerLink {
    bool Is_Running() override { return false; }
    bool Send(std::int32_t, QByteArray&, bool) override { return false; }
  };
  static Stopped none;
  return none;
}

bool Chain_Transfer_Frame(QByteArray& reply, bool& SerialReplyReady, const TaggedTrackerFrame& frame,
                          std::int32_t transferSocket) {
  if (transferSocket == 0 || frame.socket != transferSocket) return false;
  if (!SerialReplyReady) reply.clear();
  reply.append(frame.frame);
  SerialReplyReady = true;
  // The pending reply now holds raw frames: the transfers take them one at a time.
  if (&reply == &SerialReply) SerialPacketInfo[3] = 255;
  return true;
}

TrackerConsoleHost*& Open_Tracker_Console() {
  static TrackerConsoleHost* console = nullptr;
  return console;
}

RemoteConsoleStatus*& Open_Remote_Console() {
  static RemoteConsoleStatus* console = nullptr;
  return console;
}

TrackerProtocolLog* Install_Tracker_Protocol_Log(TrackerProtocolLog* log) {
  return Installed<TrackerProtocolLog>::Install(log);
}
TrackerProtocolLog* Installed_Tracker_Protocol_Log() { return Installed<TrackerProtocolLog>::Get(); }
TrackerProtocolLog& Tracker_Protocol_Log() { return Installed<TrackerProtocolLog>::Required("tracker protocol log"); }

TrackerProtocolLog& Serial_Link_Tracker_Log() {
  struct Log final : TrackerProtocolLog {
    void Write(const QString& text, bool) override { Write_Protocol_Log(text); }
  };
  static Log log;
  return log;
}

void Write_Tracker_Log(const QString& text, bool lineEnd) {
  if (!ProtocolLogOn) return;
  Tracker_Protocol_Log().Write(text, lineEnd);
}

bool Send_Serial_Frame(QByteArray& frame, bool computeCheck) {
  TrackerSerialPort& port = Tracker_Serial_Port();
  if (!port.Is_Open()) return false;
  if (computeCheck) Set_Tracker_Frame_Check(frame);
  return writeToPort(frame);
}

bool Send_Tracker_Frame(std::int32_t socket, QByteArray& frame, bool computeCheck) {
  if (socket == 0) return Send_Serial_Frame(frame, computeCheck);
  return sendToServer(socket, frame, computeCheck);
}

bool Send_By_Link_Kind(const TrackerConsoleHost& console, QByteArray& frame) {
  switch (console.ConsoleLinkKind) {
    case 1:
    case 2: return Send_Serial_Frame(frame, false);
    case 3: return sendToServer(console.ConsoleSocket, frame, false);
    default: return false;
  }
}

bool Prepare_Tracker_Port() {
  TrackerSerialPort& port = Tracker_Serial_Port();
  if (!port.Is_Open()) return false;
  if (LiveSource == 5) Reset_Poll_Silence();
  port.Set_Receive_Mode(ReceiveMode::ModemLines);
  port.Discard_Buffers();
  return true;
}
