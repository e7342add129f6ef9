#pragma once
// The Garmin USB transport: 12-byte packet headers, Start Session and Product Request at
// opening, interrupt reads with the switch to the bulk pipe, a zero-length write after a
// packet that fills whole USB packets, and the non-blocking receive of live navigation.

#include <QByteArray>
#include <cstdint>

// Largest packet assembled from interrupt reads; a device that sends more is cut off there.
inline constexpr int kMaxUsbPacket = 64 * 1024;

void Open_USB_Devices();
bool Send_USB_Packet(std::uint8_t type, std::int16_t id, const QByteArray& data, std::int32_t size);
// id 0 when nothing was received; data holds the payload in its first size bytes.
void Receive_USB_Packet(std::uint8_t& type, std::int16_t& id, std::int32_t& size, QByteArray& data);
bool Receive_USB_Packet_Async(std::uint8_t& type, std::int16_t& id, std::int32_t& size, QByteArray& data);
void Close_USB_Devices();
void Rescan_USB_Devices();
void Reopen_USB_Device(bool overlapped);
