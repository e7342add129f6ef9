#pragma once
// Where an outgoing tracker frame goes: the main serial port (a serial cable or a modem
// data call) or a vehicle's socket on the tracker server. Both ends are seams, so that the
// protocol can be tested on bytes alone: the serial end is the serial link's main port in
// the program; the server installs its sender while it runs, and otherwise none runs:
// nothing is sent to a socket and such a send answers False.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

#include "receivers/serial_link.h"

// The main serial port as the tracker layer needs it. The assembly installs the serial
// link's main port; tests install their own. Tracker_Serial_Port() throws when none is.
class TrackerSerialPort {
 public:
  virtual ~TrackerSerialPort() = default;
  virtual bool Is_Open() = 0;
  // One write of raw bytes; true when the port took them all.
  virtual bool Write(QByteArrayView bytes) = 0;
  // Empties what waits in both directions.
  virtual void Discard_Buffers() = 0;
  // What the receive side frames (SerialReceiveMode).
  virtual ReceiveMode Receive_Mode() = 0;
  virtual void Set_Receive_Mode(ReceiveMode mode) = 0;
};
// Gives the one installed before, so that a test can put it back.
TrackerSerialPort* Install_Tracker_Serial_Port(TrackerSerialPort* port);
TrackerSerialPort& Tracker_Serial_Port();
// The program's: the serial link's main port and receive mode.
TrackerSerialPort& Main_Tracker_Serial_Port();

// Called before an exchange on the cable while the navigation tick polls a cable tracker,
// so that no position poll interrupts it: the tick's count of silent ticks starts again.
void Reset_Poll_Silence();

// The tracker server, as seen by the frame senders. The assembly installs
// No_Tracker_Server(); a running server installs itself and puts back the one before when
// it stops. Tracker_Server_Link() throws when none is installed.
class TrackerServerLink {
 public:
  virtual ~TrackerServerLink() = default;
  virtual bool Is_Running() = 0;  // GprsServerRunning
  // Send_GPRS_Data: socket index, the frame, compute the check first.
  virtual bool Send(std::int32_t socket, QByteArray& frame, bool computeCheck) = 0;
};
TrackerServerLink* Install_Tracker_Server_Link(TrackerServerLink* link);
TrackerServerLink& Tracker_Server_Link();
// No server running: nothing reaches a socket and every send answers False.
TrackerServerLink& No_Tracker_Server();

// A frame that came in on a vehicle's socket, tagged with that socket.
struct TaggedTrackerFrame {
  std::int32_t socket = 0;
  QByteArray frame;
};
// Hands a raw frame to the console transfer in progress (chained behind what waits unread
// in reply, with the reply then ready; the pending serial reply is then marked as chained
// frames, id 255). Only frames from the transfer's own socket get
// there; any other vehicle's frame is dropped and the answer is False.
bool Chain_Transfer_Frame(QByteArray& reply, bool& SerialReplyReady, const TaggedTrackerFrame& frame,
                          std::int32_t transferSocket);

// What a transfer or a sender needs of the open tracker console window: its link and unit,
// and its labels and controls, which the window implements.
struct TrackerConsoleHost {
  virtual ~TrackerConsoleHost() = default;
  std::int16_t ConsoleLinkKind = 0;  // a TrackerLinkKind: 1 serial cable, 2 modem call, 3 server
  std::int32_t ConsoleSocket = 0;    // the vehicle's socket for link kind 3, else 0
  std::uint8_t ConsoleModel = 0;
  QString ConsoleFirmware;
  QString ConsoleModelName, ConsoleVehicleName, ConsoleSerialNumber, ConsoleImei, ConsoleEventLog;
  virtual void Set_Status_Text(const QString& text) = 0;     // the status label Label5
  virtual void Set_Memory_Text(const QString& text) = 0;     // Label4
  virtual void Set_Poi_Count_Text(const QString& text) = 0;  // Label2
  virtual void Enable_Controls(bool enabled, bool keepReadButtons) = 0;
  // The status label, as a status blink takes it.
  std::function<void(const QString&)> Status_Label() {
    return [this](const QString& text) { Set_Status_Text(text); };
  }
};
// The tracker console window while it is open (ConsoleOpen), else nullptr.
TrackerConsoleHost*& Open_Tracker_Console();
// The status label of the remote tracker console, which the window implements.
class RemoteConsoleStatus {
 public:
  virtual ~RemoteConsoleStatus() = default;
  virtual void Set_Status_Text(const QString& text) = 0;
  std::function<void(const QString&)> Status_Label() {
    return [this](const QString& text) { Set_Status_Text(text); };
  }
};
// The remote tracker console while that window is loaded, else nullptr.
RemoteConsoleStatus*& Open_Remote_Console();

// Where the tracker's protocol lines go: a text, and whether a line ends after it. The
// assembly installs the serial link's log; tests install their own.
// Tracker_Protocol_Log() throws when none is installed.
class TrackerProtocolLog {
 public:
  virtual ~TrackerProtocolLog() = default;
  virtual void Write(const QString& text, bool lineEnd) = 0;
};
// Gives the one installed before, so that a test can put it back.
TrackerProtocolLog* Install_Tracker_Protocol_Log(TrackerProtocolLog* log);
TrackerProtocolLog* Installed_Tracker_Protocol_Log();
TrackerProtocolLog& Tracker_Protocol_Log();
// The program's: each text one line of the serial link's protocol log.
TrackerProtocolLog& Serial_Link_Tracker_Log();
// Writes to the installed log while ProtocolLogOn is set; nothing otherwise.
void Write_Tracker_Log(const QString& text, bool lineEnd = true);

// Writes a whole frame to the main serial port, computing its check first when asked.
// False, with nothing written, while the port is closed.
bool Send_Serial_Frame(QByteArray& frame, bool computeCheck);
// Socket 0: the main serial port; any other index: that vehicle's socket, only while the
// server runs (else False and nothing sent).
bool Send_Tracker_Frame(std::int32_t socket, QByteArray& frame, bool computeCheck);
// A complete frame (check included) sent by the console's link kind: 1 and 2 the serial
// port, 3 the console's vehicle socket; any other kind sends nothing. The result is the
// real result of the write, on the cable too.
bool Send_By_Link_Kind(const TrackerConsoleHost& console, QByteArray& frame);
// Readies the serial port before an exchange on the cable or an AT command: False and
// nothing changed while it is closed; else the receive side frames modem lines (mode 2)
// and both buffers are emptied.
bool Prepare_Tracker_Port();
