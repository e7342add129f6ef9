#pragma once
// A recording serial port and tracker server for the frame senders, and hex helpers.

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "receivers/protocol_log.h"
#include "tracker/protocol/link.h"
#include "support/scripted_tracker_link.h"

inline QByteArray fromHex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
inline QString toHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

class TrackerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port.isOpen = [this] { return portOpen; };
    port.write = [this](QByteArrayView bytes) {
      serialWrites.push_back(bytes.toByteArray());
      return true;
    };
    port.discardBuffers = [this] { ++discards; };
    port.receiveMode = [this] { return receiveMode; };
    port.setReceiveMode = [this](ReceiveMode m) { receiveMode = m; };
    server.isRunning = [this] { return serverRunning; };
    server.send = [this](std::int32_t socket, QByteArray& frame, bool computeCheck) {
      socketSends.push_back({socket, frame});
      checkAsked.push_back(computeCheck);
      return true;
    };
    TrackerPasswordKey = 0xA5;
    UtcOffsetMinutes = 180;
    GprsBroadcastRate = 10;
    LiveSource = 0;
    ProtocolLogOn = 0;
  }
  void TearDown() override {
    ProtocolLogOn = 0;
    LiveSource = 0;
  }

  ScriptedTrackerPort port;
  ScriptedTrackerServer server;
  bool portOpen = true;
  bool serverRunning = false;
  ReceiveMode receiveMode = ReceiveMode::Nmea;
  int discards = 0;
  std::vector<QByteArray> serialWrites;
  std::vector<std::pair<std::int16_t, QByteArray>> socketSends;
  std::vector<bool> checkAsked;
};
