#pragma once
// The Garmin serial link layer: DLE/ETX frames with DLE doubling, an additive checksum and
// the ACK/NAK handshake, read synchronously from the main serial port.

#include <QByteArray>
#include <cstdint>

// The frame of one packet as it goes on the wire.
QByteArray Garmin_Frame(std::uint8_t id, const QByteArray& data);

// Sends the packet and waits for its answer, up to four sends. id becomes 6 (ACK) or 255
// (the receiver answered with its product data, which then replace data); 0 after the
// fourth send without either, data then one zero byte. An abort returns at once with id and
// data unchanged.
void Send_Garmin_Packet(std::uint8_t& id, QByteArray& data);
// Waits up to 3 s for a packet, acknowledges it (a bad checksum is NAKed and waited for
// again). id 0 and one zero byte after the time-out.
void Receive_Garmin_Packet(std::uint8_t& id, QByteArray& data);
void Send_Garmin_Ack(std::uint8_t id);
void Send_Garmin_Nak(std::int16_t number);
