/*
 * Runs a TrackerServerCore without a network: the transport callbacks store written frames and
 * closed sessions, and the host callbacks count redraws and keep the last live fix. The free
 * functions build the bytes a unit would send. SetUp() points the configuration at a temporary
 * directory and resets shared globals before it creates the core. A test can then write a
 * register, open a session by id and read the replies with sentTo().
 */
#pragma once
// A tracker server core with a recording transport, over a register written for the test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "core/live_state.h"
#include "core/data.h"
#include "core/program_state.h"
#include "settings/keyed_list.h"
#include "core/variables.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/link.h"
#include "tracker/server/server_core.h"
#include "core/server_state.h"
#include "tracker/transfers/transfer_state.h"
#include "support/scripted_tracker_link.h"

inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

inline QByteArray le32(std::int32_t v) {
  QByteArray b(4, '\0');
  // Least significant byte first; the unsigned cast keeps negative values from being shifted as
  // signed ones. 70315 is 0x112AB and gives AB 12 01 00.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return b;
}
inline QByteArray le16(std::int16_t v) { return le32(v).left(2); }

inline QByteArray identification(std::uint32_t serial, std::uint8_t model = 7, std::uint8_t firmware = 31) {
  QByteArray d;
  d += static_cast<char>(model);
  d += static_cast<char>(firmware);
  d += le32(static_cast<std::int32_t>(serial));
  return Make_Tracker_Frame(2, d);
}

// A position report: degrees WGS 84, raw speed, status word.
inline QByteArray report(std::uint8_t id, std::uint32_t serial, double lat, double lon, std::int16_t speed = 0,
                         std::int16_t status = 0) {
  QByteArray d = le32(static_cast<std::int32_t>(serial));
  // One unit is 1/6000000 of a degree, so -23.5 becomes -141000000. Even 180 degrees, 1080000000,
  // fits in 32 bits.
  d += le32(static_cast<std::int32_t>(std::lround(lat * 6000000.0)));
  d += le32(static_cast<std::int32_t>(std::lround(lon * 6000000.0)));
  d += le32(100000);
  d += le16(12);
  d += le16(speed);
  d += le16(status);
  // Zero filling after the 22 bytes above: 24 data bytes in total, or 32 for id 90.
  d += QByteArray(id == 90 ? 10 : 2, '\0');
  return Make_Tracker_Frame(id, d);
}

class ServerCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldHome = qgetenv("QLR_HOME");
    oldConfig = qgetenv("QLR_CONFIG_DIR");
    qputenv("QLR_HOME", dir.path().toUtf8());
    qputenv("QLR_SECRETS", "file");
    qputenv("QLR_CONFIG_DIR", (dir.path() + "/config").toUtf8());
    Reset_Data_Arrays();
    WaypointCount = 0;
    CurrentDatum = 217;
    GprsBroadcastRate = 10;
    GprsScreenRefresh = 15;
    GprsDeleteVehicles = 0;
    LiveSource = 0;
    TransferSocket = 0;
    PacketResendBlock = 0;
    ServerRedrawTicks = 0;
    UtcOffsetMinutes = 0;
    ServerTransport t;
    t.write = [this](SessionId id, QByteArrayView b) {
      // A session the core has closed refuses further writes, and the refused bytes do not show up
      // in sent.
      if (closed.count(id)) return false;
      // Copied, because a view does not own its bytes and the test reads them after the call has
      // returned.
      sent.push_back({id, b.toByteArray()});
      return true;
    };
    t.close = [this](SessionId id) { closed.insert(id); };
    ServerHost h;
    h.redraw = [this] { ++redraws; };
    h.fitAndRedraw = [this] { ++fits; };
    h.liveFix = [this](double lat, double lon, float speed, float, std::int32_t, std::uint8_t, const QByteArray&,
                       std::int16_t) {
      liveLat = lat;
      liveLon = lon;
      liveSpeed = speed;
      ++liveFixes;
    };
    core = std::make_unique<TrackerServerCore>(t, h);
    // Routes sends made through the scripted server link into this core, so their frames can be
    // read from sent too.
    link.send = [this](std::int32_t s, QByteArray& f, bool c) { return core->Send(s, f, c); };
  }
  void TearDown() override {
    LiveSource = 0;
    TransferSocket = 0;
    qputenv("QLR_HOME", oldHome);
    qputenv("QLR_CONFIG_DIR", oldConfig);
  }
  void writeRegister(const QByteArray& section) {
    QDir().mkpath(dir.path());
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[QLRTRACKER]\r\n" + section);
    // Closed before the core reads the register, so that no bytes are still waiting in the file's
    // buffer.
    f.close();
    core->Create_Vehicle_List();
  }
  QByteArray sentTo(SessionId id) {
    QByteArray all;
    for (auto& [s, b] : sent)
      if (s == id) all += b;
    return all;
  }
  void connect(SessionId id, const QString& address = QStringLiteral("127.0.0.1")) {
    // Gives sessions distinct ports, for example 40003 for id 3.
    core->Open_Session(id, address, static_cast<std::uint16_t>(40000 + id));
  }

  QTemporaryDir dir;
  QByteArray oldHome, oldConfig;
  std::unique_ptr<TrackerServerCore> core;
  ScriptedTrackerServer link;
  std::vector<std::pair<SessionId, QByteArray>> sent;
  std::set<SessionId> closed;
  int redraws = 0, fits = 0, liveFixes = 0;
  double liveLat = 0, liveLon = 0;
  float liveSpeed = 0;
};
