#include "mainwindow/serialrelay.h"

#include <exception>

#include "lang/texts.h"
#include "navigation/nmea_parser.h"
#include "navigation/pvt.h"
#include "platform/installed.h"
#include "platform/serial.h"
#include "receivers/serial_link.h"
#include "tracker/transfers/receive_handler.h"
#include "tracker/transfers/remote_console.h"


namespace {

// A receiver may write a whole second of sentences at once, and the port signals once per
// arrival: after a consumer has taken a frame, the framer goes on while bytes wait.
bool More_Waiting() {
  SerialDevice* port = Main_Serial();
  return !SerialReplyReady && port && port->InBufferCount() > 0;
}

class LinkRoutines final : public SerialRoutines {
 public:
  void Assemble_NMEA_Sentence() override { ::Assemble_NMEA_Sentence(); }
  void Parse_NMEA_Sentence() override { ::Parse_NMEA_Sentence(); }
  void Assemble_Modem_Line() override { ::Assemble_Modem_Line(); }
  void Assemble_Tracker_Frame() override { ::Assemble_Tracker_Frame(); }
  void Receive_Tracker_Data() override { ::Receive_Tracker_Data(); }
  void Assemble_Garmin_Packet() override { ::Assemble_Garmin_Packet(); }
  void Decode_PVT_Position() override { ::Decode_PVT_Position(); }
  void Assemble_DTMF_Packet() override { ::Assemble_DTMF_Packet(); }
  void ProgressDTMF() override { Progress_Remote_Console(); }
  void Flush_Serial_Input() override { ::Flush_Serial_Input(); }
};

}  // namespace

SerialRoutines& Link_Serial_Routines() {
  static LinkRoutines r;
  return r;
}

SerialRoutines* Install_Serial_Routines(SerialRoutines* routines) {
  return Installed<SerialRoutines>::Install(routines);
}

SerialRoutines& Serial_Routines() { return Installed<SerialRoutines>::Required("serial routines are"); }

void MSComm1_OnComm(int commEvent) {
  if (SerialReceiveMode == ReceiveMode::Nothing) return;
  if (commEvent != 2) return;
  SerialRoutines& call = Serial_Routines();
  try {
    switch (SerialReceiveMode) {
      case ReceiveMode::Nmea: call.Assemble_NMEA_Sentence(); break;
      case ReceiveMode::NmeaParsed:
        do {
          call.Assemble_NMEA_Sentence();
          if (!(SerialFrameDone && SerialReplyReady)) break;
          call.Parse_NMEA_Sentence();
        } while (More_Waiting());
        break;
      case ReceiveMode::ModemLines: call.Assemble_Modem_Line(); break;
      case ReceiveMode::TrackerFrames: call.Assemble_Tracker_Frame(); break;
      case ReceiveMode::TrackerData:
        do {
          call.Assemble_Tracker_Frame();
          if (!SerialReplyReady) break;
          call.Receive_Tracker_Data();
        } while (More_Waiting());
        break;
      case ReceiveMode::GarminPackets:
        do {
          call.Assemble_Garmin_Packet();
          if (!SerialReplyReady) break;
          call.Decode_PVT_Position();
        } while (More_Waiting());
        break;
      case ReceiveMode::Dtmf: call.Assemble_DTMF_Packet(); break;
      case ReceiveMode::DtmfData:
        do {
          call.Assemble_DTMF_Packet();
          if (RemoteConsoleOpen) call.ProgressDTMF();
          if (!SerialReplyReady) break;
          call.Receive_Tracker_Data();
        } while (More_Waiting());
        break;
      case ReceiveMode::Drain: call.Flush_Serial_Input(); break;
      case ReceiveMode::TrackerPolling:
        do {
          call.Assemble_Modem_Line();
          if (!SerialReplyReady) break;
          call.Receive_Tracker_Data();
        } while (More_Waiting());
        break;
      default: break;  // the USB live mode reads elsewhere
    }
  } catch (const std::exception&) {
    // A failure inside a framer ends this event quietly; the link's own wait times out.
  }
}
