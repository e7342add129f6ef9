#include "tracker/transfers/transfer_state.h"

#include "core/extents.h"
#include "core/program_state.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "render/map_view.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/status.h"

std::int32_t TransferSocket = 0;
std::int16_t PacketResendBlock = 0;

bool Take_Transfer_Frame(QByteArray& data, std::uint8_t& id) {
  SerialLink& link = Main_Link();
  if (!link.SerialReplyReady) return false;
  if (SerialPacketInfo[3] == 255) {
    link.SerialReplyReady = Take_Tracker_Packet(data, id) && !SerialReply.isEmpty();
    return true;
  }
  data = SerialReply;
  id = SerialPacketInfo[3];
  link.SerialReplyReady = false;
  return true;
}

void Clear_Transfer_Reply() {
  Main_Link().SerialReplyReady = false;
  SerialPacketInfo[0] = 0;
  Main_Link().SerialFrameDone = true;
  SerialReply.clear();
}

QString No_Return_Caption() { return Tracker_UIText(412) + u'\r' + Tracker_UIText(413); }

bool Note_Resend_Request(std::int32_t socket, const QByteArray& data) {
  if (TransferSocket == 0 || socket != TransferSocket || data.size() < 2) return false;
  PacketResendBlock = std::int16_t(std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8));
  return true;
}

bool Wait_Transfer_Frame(FrameWait& wait, QByteArray& data) {
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  for (;;) {
    clock.Pending_Events();
    const double elapsed = clock.Now() - start;
    if (wait.onPass) wait.onPass(elapsed);
    QByteArray frame;
    std::uint8_t id = 0;
    while (Take_Transfer_Frame(frame, id)) {
      if (id == wait.wanted) {
        data = frame;
        return true;
      }
      if (wait.onOther) wait.onOther(id, frame, elapsed);
    }
    if (LinkAbortRequested) return false;
    if (wait.modeMustStay && SerialReceiveMode != ReceiveMode::TrackerFrames) {
      wait.modeLeft = true;
      return false;
    }
    if (elapsed >= wait.seconds) return false;
    clock.Idle();
  }
}

void Show_New_Data() {
  if (WindowDrawingInProgress) return;
  Fit_View_To_Data();
  render::Map_View().Redraw(render::RedrawKind::Full);
}
