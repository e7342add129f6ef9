/*
 * Exchanges Garmin packets over the main serial port, one at a time and blocking.
 * Send_Garmin_Packet writes a frame and calls Receive_Garmin_Packet for the answer, which itself
 * acknowledges or refuses what it reads. LinkAbortRequested cuts through both, so a caller has to
 * look at it before using the results.
 */
#include "receivers/garmin_link.h"

#include "lang/messages.h"
#include "platform/serial.h"
#include "receivers/garmin_device.h"
#include "receivers/garmin_ids.h"
#include "receivers/garmin_usb.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

namespace {

constexpr std::uint8_t DLE = 0x10;
constexpr std::uint8_t ETX = 0x03;

void Put(QByteArray& out, std::uint8_t b, bool stuff) {
  out.append(char(b));
  if (stuff && b == DLE) out.append(char(b));
}

void Write(const QByteArray& bytes) {
  if (SerialDevice* port = Main_Serial()) port->Output(bytes);
}

// A stuffed byte: the DLE of a pair is followed by its double, which is dropped.
std::uint8_t Read_Stuffed() {
  const std::uint8_t b = Read_Serial_Byte();
  if (b == DLE) Read_Serial_Byte();
  return b;
}

}  // namespace

// The check byte brings id, size, data and check to 0 modulo 256. Acknowledging id 10 sums 6 + 2 +
// 10 + 0 = 18, so the check is 238. A data byte 0x10 goes out twice but counts once in size and
// sum. The size is a single byte, so data may hold at most 255 bytes.
QByteArray Garmin_Frame(std::uint8_t id, const QByteArray& data) {
  QByteArray out;
  const std::uint8_t size = std::uint8_t(data.size());
  std::uint8_t sum = std::uint8_t(id + size);
  out.append(char(DLE)).append(char(id));
  Put(out, size, true);
  for (char c : data) {
    Put(out, std::uint8_t(c), true);
    sum = std::uint8_t(sum + std::uint8_t(c));
  }
  Put(out, std::uint8_t(-sum), true);
  out.append(char(DLE)).append(char(ETX));
  return out;
}

void Send_Garmin_Ack(std::uint8_t id) { Write(Garmin_Frame(6, QByteArray().append(char(id)).append('\0'))); }

void Send_Garmin_Stop_Pvt(std::uint8_t packetId) {
  QByteArray data;
  data.append(char(Cmnd_Stop_Pvt_Data)).append('\0');
  if (SerialReceiveMode == ReceiveMode::GarminUsb) {
    Reopen_USB_Device(false);
    if (UsbDevices[std::min<size_t>(UsbDeviceIndex, UsbDevices.size() - 1)].Handle > 0) Send_USB_Packet(20, packetId, data, 2);
    Close_USB_Devices();
    return;
  }
  SerialDevice* port = Main_Serial();
  if (!port || !port->Is_Open()) return;
  port->Clear_Output();
  port->Clear_Input();
  // Set before sending: the receive step then returns at its first abort check, and
  // Send_Garmin_Packet leaves after one write.
  LinkAbortRequested = -1;
  std::uint8_t id = packetId;
  Send_Garmin_Packet(id, data);
}

void Send_Garmin_Nak(std::int16_t number) {
  const std::uint16_t n = std::uint16_t(number);
  const std::uint8_t lo = std::uint8_t(n & 0xFF), hi = std::uint8_t(n >> 8);
  QByteArray out;
  out.append(char(DLE)).append(char(21)).append(char(2)).append(char(lo)).append(char(hi));
  // For number 1 the sum is 21 + 2 + 1 + 0 = 24, giving the check byte 232.
  out.append(char(std::uint8_t(-(21 + 2 + lo + hi))));
  out.append(char(DLE)).append(char(ETX));
  Write(out);
}

void Receive_Garmin_Packet(std::uint8_t& id, QByteArray& data) {
  id = 0;
  data.clear();
  LinkClock& clock = Link_Clock();
  for (;;) {
    // Renewed after a bad checksum, so each repeat gets its own 3 s.
    const double deadline = clock.Now() + 3.0;
    std::uint8_t b = 0;
    bool late = false;
    for (;;) {
      for (;;) {
        // Noted before the read, so a byte whose wait began in time still counts.
        const double noted = clock.Now();
        b = Read_Serial_Byte();
        if (LinkAbortRequested) return;
        late = noted >= deadline;
        if (b == DLE || late) break;
      }
      if (late) break;
      b = Read_Serial_Byte();
      if (LinkAbortRequested) return;
      late = clock.Now() >= deadline;
      if (b == DLE && !late) continue;  // a doubled DLE is data, not a start
      break;
    }
    if (late) {
      id = 0;
      data = QByteArray(1, '\0');
      Show_Message(1, QString());
      return;
    }
    id = b;
    const std::uint8_t size = Read_Stuffed();
    std::uint8_t sum = std::uint8_t(id + size);
    // An empty packet still yields one zero byte, so the first byte can be read without a size
    // test.
    data = QByteArray(size == 0 ? 1 : size, '\0');
    for (int i = 0; i < size; ++i) {
      const std::uint8_t d = Read_Stuffed();
      data[i] = char(d);
      sum = std::uint8_t(sum + d);
    }
    const std::uint8_t check = Read_Stuffed();
    // The closing DLE and ETX are consumed without being compared.
    Read_Serial_Byte();
    Read_Serial_Byte();
    // Checked before answering, so an aborted read sends neither ACK nor NAK; id and data may
    // already be partly filled.
    if (LinkAbortRequested) return;
    if (check == std::uint8_t(-sum)) {
      Send_Garmin_Ack(id);
      if (ProtocolLogOn) Write_Protocol_Log(Hex_Bytes(data));
      return;
    }
    Send_Garmin_Nak(1);
    id = 0;
  }
}

void Send_Garmin_Packet(std::uint8_t& id, QByteArray& data) {
  const QByteArray frame = Garmin_Frame(id, data);
  for (int sends = 1;; ++sends) {
    Write(frame);
    std::uint8_t answer = 0;
    // Kept apart from data, which must stay intact until an answer is accepted.
    QByteArray reply;
    Receive_Garmin_Packet(answer, reply);
    if (LinkAbortRequested) return;
    if (answer == 6) {
      id = 6;
      return;
    }
    if (answer == 255) {
      // Product data sent without an ACK: they are the answer the caller waits for.
      id = 255;
      data = reply;
      return;
    }
    // A time-out, a NAK or another packet leads to a resend; a silent receiver costs four writes
    // and about 12 s.
    if (sends >= 4) {
      id = 0;
      data = QByteArray(1, '\0');
      return;
    }
  }
}
