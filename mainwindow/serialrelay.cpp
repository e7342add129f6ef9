#include "mainwindow/serialrelay.h"

#include <exception>

#include "mainwindow/seams.h"
#include "tracker/transfers/remote_console.h"

using namespace mwlink;

void MSComm1_OnComm(int commEvent) {
  if (SerialReceiveMode == 9) return;
  if (commEvent != 2) return;
  auto& call = Services().serialRoutine;
  try {
    switch (SerialReceiveMode) {
      case 0: call("Assemble_NMEA_Sentence"); break;
      case 1:
        call("Assemble_NMEA_Sentence");
        if (SerialFrameDone && SerialReplyReady) call("Parse_NMEA_Sentence");
        break;
      case 2: call("Assemble_Modem_Line"); break;
      case 3: call("Assemble_Tracker_Frame"); break;
      case 4:
        call("Assemble_Tracker_Frame");
        if (SerialReplyReady) call("Receive_Tracker_Data");
        break;
      case 5:
        call("Assemble_Garmin_Packet");
        if (SerialReplyReady) call("Decode_PVT_Position");
        break;
      case 7: call("Assemble_DTMF_Packet"); break;
      case 8:
        call("Assemble_DTMF_Packet");
        if (RemoteConsoleOpen) call("ProgressDTMF");
        if (SerialReplyReady) call("Receive_Tracker_Data");
        break;
      case 10: call("Flush_Serial_Input"); break;
      case 11:
        call("Assemble_Modem_Line");
        if (SerialReplyReady) call("Receive_Tracker_Data");
        break;
      default: break;  // 6: the USB live mode reads elsewhere
    }
  } catch (const std::exception&) {
    // A failure inside a framer ends this event quietly; the link's own wait times out.
  }
}
