#pragma once
// A Garmin USB unit as the driver shows it: interrupt reads of at most 64 bytes (a short or
// empty read ends a packet), the bulk pipe after Data Available, recorded writes.

#include <QByteArray>
#include <QtEndian>
#include <deque>
#include <vector>

#include "platform/usb.h"

inline QByteArray Usb_Packet(std::uint8_t type, std::int16_t id, const QByteArray& data) {
  QByteArray p(12, '\0');
  p[0] = char(type);
  qToLittleEndian<std::int16_t>(id, p.data() + 4);
  qToLittleEndian<std::int32_t>(std::int32_t(data.size()), p.data() + 8);
  return p + data;
}

class FakeUsb : public UsbBackend {
 public:
  QStringList devices{QStringLiteral("usb:1:5")};
  std::int32_t packetSize = 64;
  std::deque<QByteArray> interrupt;  // each entry one read
  std::deque<QByteArray> bulk;
  std::vector<QByteArray> writes;
  int opens = 0, closes = 0;
  bool answerSession = true;
  QByteArray product, protocols;  // answers to Product Request

  // Queues a packet on the interrupt pipe as the driver hands it over: 64-byte pieces, and
  // an empty read after a packet that fills whole pieces.
  void Queue_Interrupt(const QByteArray& packet) {
    for (qsizetype at = 0; at < packet.size(); at += 64) interrupt.push_back(packet.mid(at, 64));
    if (packet.size() % 64 == 0) interrupt.push_back({});
  }

  QStringList List_Devices() override { return devices; }
  std::int32_t Open(const QString& path) override {
    if (!devices.contains(path)) return 0;
    ++opens;
    return 7;
  }
  void Close(std::int32_t) override { ++closes; }
  std::int32_t Packet_Size(std::int32_t) override { return packetSize; }
  int Interrupt_Read(std::int32_t, std::uint8_t* buffer, int max, int) override {
    if (interrupt.empty()) return 0;
    const QByteArray chunk = interrupt.front();
    interrupt.pop_front();
    const int n = std::min<int>(max, int(chunk.size()));
    std::memcpy(buffer, chunk.constData(), size_t(n));
    return n;
  }
  int Bulk_Read(std::int32_t, std::uint8_t* buffer, int max, int) override {
    if (bulk.empty()) return 0;
    const QByteArray chunk = bulk.front();
    bulk.pop_front();
    const int n = std::min<int>(max, int(chunk.size()));
    std::memcpy(buffer, chunk.constData(), size_t(n));
    return n;
  }
  bool Write(std::int32_t, const std::uint8_t* data, int size) override {
    const QByteArray bytes = size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray();
    writes.push_back(bytes);
    if (bytes.size() >= 12) {
      const std::int16_t id = qFromLittleEndian<std::int16_t>(bytes.constData() + 4);
      if (bytes[0] == 0 && id == 5 && answerSession) Queue_Interrupt(Usb_Packet(0, 6, QByteArray(4, '\0')));
      if (bytes[0] == 20 && id == 254 && !product.isEmpty()) {
        Queue_Interrupt(Usb_Packet(20, 255, product));
        if (!protocols.isEmpty()) Queue_Interrupt(Usb_Packet(20, 253, protocols));
      }
    }
    return true;
  }
};
