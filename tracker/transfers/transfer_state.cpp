#include "tracker/transfers/transfer_state.h"

#include "receivers/serial_link.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/status.h"

std::int16_t TransferSocket = 0;
std::int16_t PacketResendBlock = 0;

bool Take_Transfer_Frame(QByteArray& data, std::uint8_t& id) {
  if (!SerialReplyReady) return false;
  if (SerialPacketInfo[3] == 255) {
    SerialReplyReady = Take_Tracker_Packet(data, id);
    if (SerialReplyReady && SerialReply.isEmpty()) SerialReplyReady = false;
    return true;
  }
  data = SerialReply;
  id = SerialPacketInfo[3];
  SerialReplyReady = false;
  return true;
}

void Clear_Transfer_Reply() {
  SerialReplyReady = false;
  SerialPacketInfo[0] = 0;
  SerialFrameDone = true;
  SerialReply.clear();
}

QString No_Return_Caption() { return Tracker_UIText(412) + u'\r' + Tracker_UIText(413); }
