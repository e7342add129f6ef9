/*
 * Carries Garmin packets over USB through the platform backend, with one UsbDevices record per
 * unit and UsbDeviceIndex choosing the record that sending and receiving use. Opening fills the
 * records one after another, and each unit must answer the session start and the product request
 * before it counts as open. Receiving starts on the interrupt pipe and moves to the bulk pipe once
 * the unit announces data there. That state is kept in PipeFlags, so it lasts from one call to the
 * next.
 */
#include "receivers/garmin_usb.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/usb.h"
#include "receivers/garmin_device.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"

namespace {

constexpr std::uint8_t kBulkPending = 0x01;
constexpr std::uint8_t kBulkUsed = 0x80;

UsbDeviceRecord& Current() { return UsbDevices[std::min<size_t>(UsbDeviceIndex, UsbDevices.size() - 1)]; }

// Type, id, size and payload of a raw packet; false when it is shorter than its header.
bool Unpack(const QByteArray& raw, std::uint8_t& type, std::int16_t& id, std::int32_t& size, QByteArray& data) {
  if (raw.size() < 12) {
    id = 0;
    return false;
  }
  type = std::uint8_t(raw[0]);
  const std::int16_t rawId = qFromLittleEndian<std::int16_t>(raw.constData() + 4);
  // An id outside -255 to 255 becomes 0, which callers read as no packet. The size comes from the
  // bytes that really arrived, not from the header's length field.
  id = (rawId > 255 || rawId < -255) ? std::int16_t(0) : rawId;
  size = std::int32_t(raw.size() - 12);
  data = raw.mid(12);
  if (ProtocolLogOn) Write_Protocol_Log(Hex_Bytes(data));
  return true;
}

bool Is_Data_Available(const QByteArray& raw) {
  return raw.size() >= 12 && raw[0] == 0 && qFromLittleEndian<std::int16_t>(raw.constData() + 4) == 2;
}

// One packet from interrupt reads: reads of 64 until a shorter one; empty on failure or when
// nothing complete came before the deadline.
QByteArray Interrupt_Packet(std::int32_t handle, double deadline, bool atOnce) {
  LinkClock& clock = Link_Clock();
  QByteArray raw;
  std::uint8_t chunk[64];
  for (;;) {
    const int remaining = atOnce ? 1 : int((deadline - clock.Now()) * 1000.0);
    if (!atOnce && remaining <= 0) return {};
    const int n = Usb_Backend().Interrupt_Read(handle, chunk, 64, std::max(1, remaining));
    if (n < 0) return {};
    // A zero read before any data is only a wait that ran out, so the loop tries again until the
    // deadline. After data it ends the packet: 128 bytes arrive as 64, 64 and 0.
    if (n == 0 && raw.isEmpty()) {
      if (atOnce) return {};
      clock.Pending_Events();
      continue;
    }
    raw.append(reinterpret_cast<const char*>(chunk), n);
    // A packet over the limit is dropped whole, not returned in part.
    if (raw.size() > kMaxUsbPacket) return {};
    if (n < 64) return raw;
  }
}

// Sending and receiving go through Current(), so UsbDeviceIndex must already equal i when this is
// called, as it does in Open_USB_Devices.
bool Open_One(std::uint8_t i, const QString& path) {
  UsbDeviceRecord& r = UsbDevices[i];
  const std::int32_t handle = Usb_Backend().Open(path);
  if (handle <= 0) return false;
  r.PipeFlags = 0;
  r.Handle = handle;
  r.ReadEvent = 0;
  r.DevicePath = path;
  r.PacketSize = Usb_Backend().Packet_Size(handle);
  LinkClock& clock = Link_Clock();
  std::uint8_t type = 0;
  std::int16_t id = 0;
  std::int32_t size = 0;
  QByteArray data;
  // Packets other than the wanted one are dropped while waiting; type 255 accepts any type. One
  // receive can itself block for seconds, so the wait may run past its five.
  auto wait_for = [&](std::uint8_t wantType, std::int16_t wantId) {
    const double deadline = clock.Now() + 5.0;
    while (clock.Now() < deadline) {
      Receive_USB_Packet(type, id, size, data);
      if (id == wantId && (wantType == 255 || type == wantType)) return true;
      clock.Pending_Events();
    }
    return false;
  };
  // A unit that does not start a session is closed again, not left half open.
  auto give_up = [&] {
    Usb_Backend().Close(handle);
    r = UsbDeviceRecord{};
    return false;
  };
  if (!Send_USB_Packet(0, 5, {}, 0) || !wait_for(255, 6)) return give_up();
  if (!Send_USB_Packet(20, 254, {}, 0) || !wait_for(20, 255) || size < 5) return give_up();
  r.ProductCode = qFromLittleEndian<std::uint16_t>(data.constData());
  r.FirmwareVersion = qFromLittleEndian<std::uint16_t>(data.constData() + 2);
  // The name starts after the two 16-bit numbers, and size - 5 also leaves out the last byte. A
  // size of 5 gives an empty name.
  r.ProductName = QString::fromLatin1(data.mid(4, size - 5));
  // The protocol list is optional: without it the unit stays open and CapabilityKnown stays 0. Its
  // entries are three bytes long, so other sizes are ignored.
  if (wait_for(20, 253) && size > 0 && size % 3 == 0) {
    if (Parse_Protocol_Array(data.left(size), r)) r.CapabilityKnown = 1;
  }
  return true;
}

}  // namespace

void Open_USB_Devices() {
  for (auto& r : UsbDevices) r = UsbDeviceRecord{};
  // The index serves as slot counter during the scan and ends one past the last unit opened.
  UsbDeviceIndex = 0;
  const QStringList paths = Usb_Backend().List_Devices();
  for (const QString& path : paths) {
    if (UsbDeviceIndex >= UsbDevices.size()) break;
    if (!Open_One(UsbDeviceIndex, path)) break;
    ++UsbDeviceIndex;
  }
  if (UsbDeviceIndex < UsbDevices.size()) Find_Mass_Storage_Devices();
}

bool Send_USB_Packet(std::uint8_t type, std::int16_t id, const QByteArray& data, std::int32_t size) {
  const UsbDeviceRecord& r = Current();
  if (r.Handle == 0) return false;
  size = std::clamp<std::int32_t>(size, 0, std::int32_t(data.size()));
  QByteArray buffer(12 + size, '\0');
  buffer[0] = char(type);
  qToLittleEndian<std::int16_t>(id, buffer.data() + 4);
  if (size > 0) {
    qToLittleEndian<std::int32_t>(size, buffer.data() + 8);
    std::memcpy(buffer.data() + 12, data.constData(), size_t(size));
  }
  if (!Usb_Backend().Write(r.Handle, reinterpret_cast<const std::uint8_t*>(buffer.constData()), int(buffer.size())))
    return false;
  // A packet that exactly fills its USB packets has no short one to mark its end, so an empty
  // write follows. With a packet size of 64, a 52-byte payload makes 12 + 52 = 64 and needs it.
  if (r.PacketSize > 0 && buffer.size() % r.PacketSize == 0)
    return Usb_Backend().Write(r.Handle, nullptr, 0);
  return true;
}

void Receive_USB_Packet(std::uint8_t& type, std::int16_t& id, std::int32_t& size, QByteArray& data) {
  id = 0;
  UsbDeviceRecord& r = Current();
  if (r.Handle == 0) return;
  LinkClock& clock = Link_Clock();
  for (;;) {
    QByteArray raw;
    if (!(r.PipeFlags & kBulkPending)) {
      raw = Interrupt_Packet(r.Handle, clock.Now() + 5.0, false);
      if (raw.isEmpty()) return;
      if (Is_Data_Available(raw))
        r.PipeFlags |= kBulkPending;
      else
        r.PipeFlags &= std::uint8_t(~kBulkPending);
    }
    // The announcement itself is never returned: its bytes are replaced by the bulk read in the
    // same pass. Later calls go straight to the bulk pipe until it runs dry.
    if (r.PipeFlags & kBulkPending) {
      r.PipeFlags |= kBulkUsed;
      QByteArray buffer(4097, '\0');
      const int n = Usb_Backend().Bulk_Read(r.Handle, reinterpret_cast<std::uint8_t*>(buffer.data()), 4096, 5000);
      if (n <= 0) {
        r.PipeFlags &= std::uint8_t(~kBulkPending);
        continue;  // dry: back to the interrupt pipe
      }
      raw = buffer.left(n);
    }
    if (!Unpack(raw, type, id, size, data)) id = 0;
    return;
  }
}

bool Receive_USB_Packet_Async(std::uint8_t& type, std::int16_t& id, std::int32_t& size, QByteArray& data) {
  UsbDeviceRecord& r = Current();
  if (r.Handle == 0) return false;
  QByteArray raw;
  if (!(r.PipeFlags & kBulkPending)) {
    raw = Interrupt_Packet(r.Handle, 0, true);
    if (raw.isEmpty()) return false;
    if (Is_Data_Available(raw))
      r.PipeFlags |= kBulkPending;
    else
      r.PipeFlags &= std::uint8_t(~kBulkPending);
  }
  if (r.PipeFlags & kBulkPending) {
    QByteArray buffer(4097, '\0');
    const int n = Usb_Backend().Bulk_Read(r.Handle, reinterpret_cast<std::uint8_t*>(buffer.data()), 4096, 1);
    if (n <= 0) return false;
    raw = buffer.left(n);
  }
  return Unpack(raw, type, id, size, data);
}

void Close_USB_Devices() {
  for (auto& r : UsbDevices) {
    if (r.Handle != 0 && r.Handle != -1) Usb_Backend().Close(r.Handle);
    r.Handle = 0;
    r.ReadEvent = 0;
  }
  UsbDeviceIndex = 0;
}

void Rescan_USB_Devices() {
  // Opening uses the index as its counter, so the selection is saved and restored.
  const std::uint8_t keep = UsbDeviceIndex;
  Close_USB_Devices();
  Open_USB_Devices();
  UsbDeviceIndex = keep;
}

// Only the handle is renewed; the session start and product request are not repeated, and the
// product data in the record stays.
void Reopen_USB_Device(bool overlapped) {
  UsbDeviceRecord& r = Current();
  if (r.Handle > 0) Usb_Backend().Close(r.Handle);
  // Reads are never overlapped here: the non-blocking receive polls with a minimal wait.
  r.ReadEvent = overlapped ? 1 : 0;
  if (!overlapped) r.PipeFlags &= std::uint8_t(~kBulkPending);
  const std::int32_t h = Usb_Backend().Open(r.DevicePath);
  r.Handle = h > 0 ? h : 0;
}
