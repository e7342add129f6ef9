#pragma once
// What the console transfers share with the tracker server and with each other: the socket
// of the vehicle whose transfer runs, the block a vehicle asked to have sent again, and
// taking the next frame out of the pending serial reply.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// The server socket of the vehicle whose console transfer runs; 0 when none.
extern std::int32_t TransferSocket;
// The block number of a vehicle's resend request (message 7) during an upload; 0 none.
extern std::int16_t PacketResendBlock;

// The next frame of the pending reply: chained raw frames (id 255) one at a time, any other
// reply whole. False when no reply waits.
bool Take_Transfer_Frame(QByteArray& data, std::uint8_t& id);
// Empties the pending reply before an exchange.
void Clear_Transfer_Reply();
// After a transfer brought new data: unless a drawing runs, the view fitted to the data and
// the map redrawn.
void Show_New_Data();

// The caption of a unit that fell silent.
QString No_Return_Caption();

// A vehicle's resend request (message 7): the block number is kept only when it comes from
// the vehicle whose transfer runs. False when it was dropped.
bool Note_Resend_Request(std::int32_t socket, const QByteArray& data);

// Waits on the link clock for a frame of the wanted id, handing every other frame to
// onOther. Ends False after the time-out (whole seconds elapsed, rounded, above seconds
// when roundUp is false, else at or above), on an abort, or when modeMustStay is set and
// the receive mode left tracker frames (then modeLeft is set).
struct FrameWait {
  double seconds = 5;
  std::uint8_t wanted = 0;
  bool modeMustStay = false;
  bool modeLeft = false;
  std::function<void(std::uint8_t id, const QByteArray& data, double elapsed)> onOther;
  std::function<void(double elapsed)> onPass;
};
bool Wait_Transfer_Frame(FrameWait& wait, QByteArray& data);
