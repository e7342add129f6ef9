/*
 * Builds tracker frames as byte strings and gives the FMI tests a base class that runs a real
 * terminal against recorded sockets. SetUp puts the data folder and the shared globals at known
 * values and catches outgoing frames in sent. A test then calls open(), and vehicle() after it,
 * since that needs a terminal to register with. The read helpers look at the terminal's lists by
 * row, and TearDown closes the terminal while the private folder is still in force.
 */
#pragma once
// The terminal offscreen over a private data folder, with a fixed clock, a fixed random
// part, scripted message boxes and a recorder in place of the vehicle sockets.

#include <QByteArray>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

#include "app.h"
#include "core/variables.h"
#include "platform/app/dialogs.h"
#include "tracker/fmi/fmi_packets.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/link.h"
#include "support/absent_window.h"
#include "support/scripted_tracker_link.h"

inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
inline QByteArray le32(std::uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
  return b;
}
inline QByteArray le16(std::uint16_t v) { return le32(v).left(2); }
// The data of one message 161: the packet id and its payload.
inline QByteArray packet(std::uint16_t id, const QByteArray& payload = {}) { return le16(id) + payload; }
// The literal frames end in a 00 that holds the place of the check byte. f is a copy, so the
// caller's bytes stay as they were.
inline QByteArray withCheck(QByteArray f) {
  Set_Tracker_Frame_Check(f);
  return f;
}

class FmiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    oldHome = qgetenv("QLR_HOME");
    qputenv("QLR_HOME", dir.path().toUtf8());
    UtcOffsetMinutes = 0;
    CurrentDatum = 217;
    SemiMajorAxis = 6378137.0;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    LengthUnitFactor = 1000;
    LengthUnitName = QStringLiteral("km");
    FmiWindowWidth = 9255;
    FmiWindowHeight = 5460;
    server.send = [this](std::int32_t socket, QByteArray& frame, bool check) {
      if (check) Set_Tracker_Frame_Check(frame);
      // A refused frame is not recorded, so sent holds just the frames a socket took, with their
      // check filled in when it was asked for.
      if (socket == deadSocket) return false;
      sent.push_back({socket, frame});
      return true;
    };
    dialogs = std::make_unique<ScopedDialogs>(scripted);
  }
  void TearDown() override {
    // Closing writes the lists, so it comes before QLR_HOME goes back; otherwise the files would
    // land in the folder of the old value.
    delete terminal;
    dialogs.reset();
    qputenv("QLR_HOME", oldHome);
  }
  tracker2_fmi* open() {
    delete terminal;
    terminal = new tracker2_fmi;
    terminal->Now = [this] { return now; };
    terminal->Random = [this] { return random; };
    terminal->Find_VehicleSocket_by_Index = [this](std::int16_t key, std::uint32_t& serial) -> std::int32_t {
      auto it = vehicles.find(key);
      if (it == vehicles.end()) return 0;
      serial = it->second.second;
      return it->second.first;
    };
    terminal->show();
    return terminal;
  }
  // A vehicle of the register (key) with its socket and serial, listed and ticked.
  void vehicle(std::int16_t key, std::int32_t socket, std::uint32_t serial, bool ticked = true) {
    vehicles[key] = {socket, serial};
    const QByteArray info = hex("0a00fa007b00000001 0705");
    terminal->FMI_Register_PND_Info(info, serial, QStringLiteral("Truck %1").arg(key), key, 7);
    QTreeWidget* v = terminal->ListView2;
    // The vehicle just registered is taken to be the last row of the list.
    v->topLevelItem(v->topLevelItemCount() - 1)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  }
  QStringList shownMessages() const {
    QStringList out;
    for (const auto& s : scripted.shown()) out << s.message.text;
    return out;
  }
  // The lists are 0 inbox, 1 outbox, 2 quick messages, 3 stops, 4 drivers and 5 driver statuses.
  // Row 0 is the top line, so a row number holds only until the list is sorted anew.
  QString col(int list, int row, int column) const { return terminal->Line(list, row)->text(column); }
  int icon(int list, int row) const { return terminal->Record_Of(terminal->Line(list, row)).icon; }
  bool bold(int list, int row) const { return terminal->Record_Of(terminal->Line(list, row)).bold != 0; }

  AbsentWindow window;  // the terminal's positions reach the coordinate read-out
  QTemporaryDir dir;
  QByteArray oldHome;
  tracker2_fmi* terminal = nullptr;
  // Four different bytes, so a wrong byte order shows: 2A2B2C2D in a line's id, 2d2c2b2a in a
  // frame.
  GpsSeconds now = 0x2A2B2C2D;
  // Gives the 4000 at the head of a text message's id, as in 40002A2B2C2D.
  double random = 0.25;
  ScriptedTrackerServer server;
  std::int32_t deadSocket = -1;
  std::map<std::int16_t, std::pair<std::int32_t, std::uint32_t>> vehicles;
  std::vector<std::pair<std::int32_t, QByteArray>> sent;
  ScriptedDialogs scripted;
  std::unique_ptr<ScopedDialogs> dialogs;
};
