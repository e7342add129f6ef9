#pragma once
// A serial port and a clock in the test's hands: bytes arrive when the test says, writes are
// recorded and may be answered, time moves only inside waits.

#include <QByteArray>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/serial.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"

class FakePort : public SerialDevice {
 public:
  std::deque<unsigned char> incoming;
  QByteArray written;
  std::vector<QByteArray> writes;
  std::function<void(const QByteArray&)> onWrite;

  void Feed(const QByteArray& bytes) {
    for (char c : bytes) incoming.push_back(static_cast<unsigned char>(c));
  }
  int InBufferCount() override { return int(incoming.size()); }
  int Read_Byte() override {
    if (incoming.empty()) return -1;
    const int b = incoming.front();
    incoming.pop_front();
    return b;
  }
  void Output(const QByteArray& bytes) override {
    written += bytes;
    writes.push_back(bytes);
    if (onWrite) onWrite(bytes);
  }
  void Clear_Input() override { incoming.clear(); }
  void Clear_Output() override {}
  bool Is_Open() const override { return true; }
};

class FakeClock : public LinkClock {
 public:
  double now = 1000.0;
  double step = 0.01;
  double idleStep = 0;  // set for code that busy-waits on the clock alone
  std::function<void()> onEvents;
  double Now() override { return now; }
  void Pending_Events() override {
    now += step;
    if (onEvents) onEvents();
  }
  void Idle() override { now += idleStep; }
};

// Installs both for one test and resets the shared receive state.
struct FakeLink {
  FakePort port;
  FakeClock clock;
  FakeLink() {
    Set_Main_Serial(&port);
    Set_Link_Clock(&clock);
    Main_Link().SerialFrameDone = false;
    Main_Link().SerialReplyReady = false;
    SerialRxBuffer.clear();
    SerialRxChecksum = 0;
    SerialPacketInfo = {};
    SerialReply.clear();
    LinkAbortRequested = 0;
  }
  ~FakeLink() {
    Set_Main_Serial(nullptr);
    Set_Link_Clock(nullptr);
  }
  // What the unit at the far end says, arriving a moment after now on the clock.
  void Feed_Later(const QByteArray& bytes, double seconds = 0.5) {
    if (!bytes.isEmpty()) later_.push_back({clock.now + seconds, bytes});
  }
  // The bytes whose moment came reach the port, in the order they were said.
  void Feed_Due() {
    for (auto it = later_.begin(); it != later_.end();)
      if (clock.now >= it->first) {
        port.Feed(it->second);
        it = later_.erase(it);
      } else {
        ++it;
      }
  }

 private:
  std::vector<std::pair<double, QByteArray>> later_;
};

inline QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
