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
// Ends the receiver's position reports: Stop PVT Data in a command packet of the id given
// (the one the live start used). Over USB as an application packet, the device opened
// again without overlapped reads and every device closed after; over the main serial port,
// both buffers emptied, sent once without waiting for an answer (LinkAbortRequested is
// left set).
void Send_Garmin_Stop_Pvt(std::uint8_t packetId);
void Send_Garmin_Nak(std::int16_t number);
