#pragma once
// What the console transfers share with the tracker server and with each other: the socket
// of the vehicle whose transfer runs, the block a vehicle asked to have sent again, and
// taking the next frame out of the pending serial reply.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The server socket of the vehicle whose console transfer runs; 0 when none.
extern std::int16_t TransferSocket;
// The block number of a vehicle's resend request (message 7) during an upload; 0 none.
extern std::int16_t PacketResendBlock;

// The next frame of the pending reply: chained raw frames (id 255) one at a time, any other
// reply whole. False when no reply waits.
bool Take_Transfer_Frame(QByteArray& data, std::uint8_t& id);
// Empties the pending reply before an exchange.
void Clear_Transfer_Reply();

// The caption of a unit that fell silent.
QString No_Return_Caption();
