/*
 * Keeps connections and vehicles in step: which session speaks for which vehicle, and what its
 * frames may do. Receive collects bytes, cuts them into frames and passes the good ones to
 * Parse_GPRS_Packet; an identification binds the session to a vehicle slot, and only then do its
 * reports move that vehicle's waypoint or feed the live navigation. Unknown serials wait in a
 * pending list, while addresses naming too many are blocked. Tick ages all of this, sends
 * keep-alives, closes silent links and asks the host for redraws. Views learn of changes through
 * the marks read by Take_List_Changes.
 */
#include "tracker/server/server_core.h"

#include <algorithm>

#include "core/data.h"
#include "core/library.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "receivers/serial_link.h"
#include "core/variables.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/records.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/transfer_state.h"
#include "core/server_state.h"

TrackerServerCore*& Running_Tracker_Server() {
  static TrackerServerCore* server = nullptr;
  return server;
}

// Takes at most one frame off the front of the buffer: two marker bytes, id, length n, n data
// bytes, check byte, so 5 + n in all. Six data bytes make an 11-byte frame. None means more bytes
// are needed, and a begun frame stays in the buffer for the next call.
Extract Take_Server_Frame(QByteArray& buffer, std::uint8_t& id, QByteArray& data) {
  for (;;) {
    const qsizetype p = buffer.indexOf(QByteArrayView(kTrackerFrameStart, 2));
    if (p < 0) {
      // A last 0x10 may be the first half of a marker still on its way.
      if (buffer.endsWith('\x10')) buffer = buffer.right(1);
      else buffer.clear();
      return Extract::None;
    }
    if (p > 0) buffer.remove(0, p);
    if (buffer.size() < 4) return Extract::None;
    const int n = static_cast<std::uint8_t>(buffer[3]);
    if (n > kTrackerFrameMaxData) {
      // An impossible length means the marker was stray data. Only its two bytes go, so a real
      // frame starting inside the supposed one is still found.
      buffer.remove(0, 2);
      continue;
    }
    if (buffer.size() < 5 + n) return Extract::None;
    id = static_cast<std::uint8_t>(buffer[2]);
    data = buffer.mid(4, n);
    const std::uint8_t check = static_cast<std::uint8_t>(buffer[4 + n]);
    const bool good = check == Tracker_Frame_Check(QByteArrayView(buffer).first(5 + n));
    // A frame with a wrong check is consumed too; left in place it would be found again on every
    // call.
    buffer.remove(0, 5 + n);
    return good ? Extract::Frame : Extract::BadCheck;
  }
}

TrackerServerCore::TrackerServerCore(ServerTransport transport, ServerHost host)
    : transport_(std::move(transport)), host_(std::move(host)) {}

void TrackerServerCore::note(const QString& line) {
  if (host_.log) host_.log(line);
}

void TrackerServerCore::changed() {
  if (host_.changed) host_.changed();
}

void TrackerServerCore::rowChanged(std::int16_t key) {
  if (std::find(dirtyRows_.begin(), dirtyRows_.end(), key) == dirtyRows_.end()) dirtyRows_.push_back(key);
}

bool TrackerServerCore::Listed(std::int16_t key) const {
  return std::find(rows_.begin(), rows_.end(), key) != rows_.end();
}

ListChanges TrackerServerCore::Take_List_Changes() {
  ListChanges c;
  c.all = allDirty_;
  c.pending = pendingDirty_;
  c.rows.swap(dirtyRows_);
  allDirty_ = pendingDirty_ = false;
  return c;
}

// Both indexes hold position + 1, leaving 0 to mean not found. They have to be rebuilt whenever
// vehicles_ is replaced; for a duplicate key or serial emplace keeps the first slot.
void TrackerServerCore::reindex() {
  byKey_.clear();
  bySerial_.clear();
  for (std::size_t i = 0; i < vehicles_.size(); ++i) {
    byKey_.emplace(vehicles_[i].key, static_cast<std::int32_t>(i + 1));
    bySerial_.emplace(vehicles_[i].serial, static_cast<std::int32_t>(i + 1));
  }
}

// Replaces the table with the given records while keeping the links of vehicles that stay. The old
// table and its indexes must live until the copying and the search for vanished vehicles are done,
// since Find_Vehicle_by_Key and vehicles_ still refer to them.
void TrackerServerCore::Create_Vehicle_List(const std::vector<VehicleRecord>& records) {
  std::vector<VehicleSlot> table;
  table.reserve(records.size());
  for (const VehicleRecord& r : records) {
    VehicleSlot v;
    v.key = r.key;
    v.name = r.name;
    v.icon = r.icon;
    v.serial = r.serial;
    v.eventIcon = r.eventIcon;
    v.eventMask = r.event;
    if (const std::int32_t old = Find_Vehicle_by_Key(r.key)) {
      const VehicleSlot& o = vehicles_[old - 1];
      v.liveWaypoint = o.liveWaypoint;
      v.socket = o.socket;
      v.model = o.model;
      v.firmware = o.firmware;
      v.following = o.following;
      v.address = o.address;
      v.port = o.port;
      v.silence = o.silence;
      v.disconnectPending = o.disconnectPending;
    }
    table.push_back(v);
  }
  // A vehicle whose line went keeps no session: its unit must identify again.
  std::unordered_map<std::int16_t, bool> keys;
  for (const VehicleSlot& v : table) keys.emplace(v.key, true);
  for (const VehicleSlot& o : vehicles_) {
    if (!keys.count(o.key) && o.socket != 0) {
      auto s = sessions_.find(o.socket);
      if (s != sessions_.end()) s->second.vehicleKey = 0;
      removeRow(o.key);
    }
  }
  vehicles_ = std::move(table);
  reindex();
  // Sessions keep speaking for their key only while the key still has their serial.
  for (auto& [id, s] : sessions_) {
    if (s.vehicleKey == 0) continue;
    VehicleSlot* v = Vehicle(s.vehicleKey);
    // If key 7 changes from serial 100 to 200, its slot inherits the old socket above but the
    // session still carries 100: the link is cut on both sides and the unit must identify anew.
    // The connection itself stays open.
    if (!v || v->serial != s.serial || v->socket != id) {
      if (v && v->socket == id) v->socket = 0;
      removeRow(s.vehicleKey);
      s.vehicleKey = 0;
    }
  }
  allDirty_ = true;
  changed();
}

std::int32_t TrackerServerCore::Find_Vehicle_by_Serial(std::uint32_t serial) const {
  auto it = bySerial_.find(serial);
  return it == bySerial_.end() ? 0 : it->second;
}

std::int32_t TrackerServerCore::Find_Vehicle_by_Key(std::int16_t key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? 0 : it->second;
}

std::int32_t TrackerServerCore::Find_Vehicle_by_Socket(SessionId id) const {
  if (id == 0) return 0;
  auto s = sessions_.find(id);
  if (s == sessions_.end() || s->second.vehicleKey == 0) return 0;
  return Find_Vehicle_by_Key(s->second.vehicleKey);
}

// The pointer aims into vehicles_ and dies when Create_Vehicle_List replaces the table; look the
// key up again after that.
VehicleSlot* TrackerServerCore::Vehicle(std::int16_t key) {
  const std::int32_t i = Find_Vehicle_by_Key(key);
  return i ? &vehicles_[i - 1] : nullptr;
}

const ServerSession* TrackerServerCore::Session(SessionId id) const {
  auto s = sessions_.find(id);
  return s == sessions_.end() ? nullptr : &s->second;
}

// Zero-padded to five digits: key 42 gives @00042. The name is how a vehicle's waypoint is
// recognised again after indexes have shifted.
QString TrackerServerCore::Live_Waypoint_Name(std::int16_t key) {
  return QStringLiteral("@%1").arg(key, 5, 10, QChar('0'));
}

QString TrackerServerCore::Format_Byte_Count(std::int64_t count) {
  if (count < 10000) return QString::number(count);
  // Cuts off instead of rounding: 12399 gives 12.3K.
  return QString::number(count / 1000) + "." + QString::number((count / 100) % 10) + "K";
}

std::int16_t TrackerServerCore::Silence_Limit() const {
  // The limit grows with the rate: 60 gives 70 ticks, while 20 still gets the floor of 45.
  return static_cast<std::int16_t>(std::max<int>(GprsBroadcastRate + 10, 45));
}

QString TrackerServerCore::Vehicle_Model_Text(const VehicleSlot& v) const {
  const int f = v.firmware;
  const QString firmware = (f >= 10 ? QString::number(f / 10) : QString()) + "." + QString::number(f % 10);
  return Get_Tracker_Model_Name(v.model) + " " + firmware;
}

void TrackerServerCore::Open_Session(SessionId id, const QString& address, std::uint16_t port) {
  if (Address_Blocked(address)) {
    if (transport_.close) transport_.close(id);
    return;
  }
  // Strangers may hold only part of the connections, so that they never lock out a
  // registered vehicle: the oldest of them makes room.
  std::size_t unidentified = 1;
  SessionId victim = 0;
  for (const auto& [sid, s] : sessions_) {
    if (s.vehicleKey != 0) continue;
    ++unidentified;
    if (victim == 0) victim = sid;  // the map runs in the order of the ids, oldest first
  }
  // The count began at 1 for the newcomer. Either limit can ask for room, but only an unidentified
  // session is given up for it; with none to give up, the newcomer is refused.
  if (unidentified > Max_Unidentified() || sessions_.size() + 1 > MaxSessions) {
    if (victim == 0) {  // every place is an identified vehicle's
      if (transport_.close) transport_.close(id);
      return;
    }
    note(QStringLiteral("Connection from %1 closed to make room").arg(sessions_[victim].address));
    dropSession(victim);
  }
  ServerSession s;
  s.address = address;
  s.port = port;
  sessions_[id] = s;
}

// releaseVehicle finds the vehicle through the session, so the erase comes after it. References to
// the session are dead once this returns, which is why identify returns straight after calling it.
void TrackerServerCore::dropSession(SessionId id) {
  if (transport_.close) transport_.close(id);
  releaseVehicle(id);
  sessions_.erase(id);
  changed();
}

// Fills the check byte into the caller's frame when asked, so the frame is changed in place.
// BytesSent grows only for frames the transport accepted.
bool TrackerServerCore::Send(SessionId id, QByteArray& frame, bool computeCheck) {
  if (id == 0 || !sessions_.count(id) || !transport_.write) return false;
  if (computeCheck) Set_Tracker_Frame_Check(frame);
  if (!transport_.write(id, frame)) return false;
  BytesSent += frame.size();
  return true;
}

void TrackerServerCore::Receive(SessionId id, QByteArrayView bytes) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  BytesReceived += bytes.size();
  it->second.buffer.append(bytes);
  std::uint8_t msg = 0;
  QByteArray data;
  for (;;) {
    it = sessions_.find(id);  // a handler may have ended the session
    if (it == sessions_.end()) return;
    const Extract e = Take_Server_Frame(it->second.buffer, msg, data);
    if (e == Extract::None) break;
    const int size = static_cast<int>(data.size()) + 5;
    if (e == Extract::BadCheck) {
      if (host_.frameTaken) host_.frameTaken(id, msg, size);
      ++DroppedFrames;
      note(QStringLiteral("Frame 0x%1 from %2 dropped: wrong check byte").arg(msg, 2, 16, QChar('0')).arg(it->second.address));
      continue;
    }
    Parse_GPRS_Packet(id, it->second, msg, data);
    if (host_.frameTaken) host_.frameTaken(id, msg, size);
  }
}

// Decides by message number and by who is speaking. Identification and reports have their own
// checks; acknowledgements need the console's or the transfer's session; text, fleet and navigator
// messages need an identified vehicle. A message without a case goes on to the serial reply chain,
// and only from the console's or the transfer's session.
void TrackerServerCore::Parse_GPRS_Packet(SessionId id, ServerSession& s, std::uint8_t msg, const QByteArray& data) {
  VehicleSlot* own = s.vehicleKey ? Vehicle(s.vehicleKey) : nullptr;
  const bool consoleSession = ConsoleVehicle != 0 && own && own->key == ConsoleVehicle;
  const bool transferSession = TransferSocket != 0 && TransferSocket == id;
  switch (msg) {
    case 2:
      identify(id, s, data);
      return;
    case 19:
    case 20:
    case 41:
    case 90:
      report(id, s, msg, data);
      return;
    case 1:
      if ((consoleSession || transferSession) && !data.isEmpty())
        Handle_Command_Ack(static_cast<std::uint8_t>(data[0]));
      return;
    case 7:
      Note_Resend_Request(id, data);
      return;
    case 38:
      if (!own) return;
      {
        QByteArray text = data.mid(1);
        text.replace('\0', QByteArray());
        Show_Tracker_Message(own->name, QString::fromLatin1(text));
      }
      return;
    case 75:  // the port test's answer is taken by the test itself
      if (host_.portTestAnswer) host_.portTestAnswer(id, data);
      return;
    case 161:
      if (own && host_.fleetPacket) host_.fleetPacket(data, id, own->serial);
      return;
    case 162:
      if (own && host_.navigatorInfo) host_.navigatorInfo(data, id, own->serial, own->key);
      return;
    default:
      break;
  }
  if (!consoleSession && !transferSession) {
    ++DroppedFrames;
    return;
  }
  if (own && !own->disconnectPending) own->silence = 0;
  QByteArray frame = Make_Tracker_Frame(msg, data);
  // Only the console's or the transfer's own session gets here.
  Chain_Transfer_Frame(SerialReply, Main_Link().SerialReplyReady, TaggedTrackerFrame{id, frame}, id);
}

void TrackerServerCore::identify(SessionId id, ServerSession& s, const QByteArray& data) {
  if (data.size() < 6) return;
  // Data bytes 0 and 1 are model and firmware, 2 to 5 the serial, lowest byte first: 01 02 00 00
  // is 513. The top byte is made unsigned before its shift, since 128 or more shifted by 24 does
  // not fit an int.
  const std::uint32_t serial = static_cast<std::uint8_t>(data[2]) | static_cast<std::uint8_t>(data[3]) << 8 |
                               static_cast<std::uint8_t>(data[4]) << 16 |
                               static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[5])) << 24;
  if (s.named && s.namedSerial != serial) {
    // A unit has one serial: a connection naming a second one is guessing.
    ++RefusedReports;
    note(QStringLiteral("Connection from %1 closed: it named unit %2 after unit %3").arg(s.address).arg(serial).arg(s.namedSerial));
    dropSession(id);
    return;
  }
  // Only the first naming counts against the address; a unit repeating its identification on the
  // same connection is not a new guess.
  const bool first = !s.named;
  s.named = true;
  s.namedSerial = serial;
  // An address that guessed too much gets nothing more, not even a serial that is right.
  if (s.vehicleKey == 0 && Address_Blocked(s.address)) {
    dropSession(id);
    return;
  }
  const std::int32_t index = Find_Vehicle_by_Serial(serial);
  if (index == 0) {
    if (first && !countUnknown(s.address, serial)) {
      note(QStringLiteral("Too many unknown units from %1: its connections are closed for a while").arg(s.address));
      dropSession(id);
      return;
    }
    if (Open_Tracker_Console()) return;
    notePending(id, s, serial);
    return;
  }
  VehicleSlot& v = vehicles_[index - 1];
  // The mark lasts as long as the session: even after the unit's own link has closed, this one
  // stays refused, and Tick ends it as unidentified.
  if (s.claimKey == v.key) {  // it claimed the unit while the unit's own link stood
    ++RefusedReports;
    return;
  }
  if (v.socket != 0 && v.socket != id && sessions_.count(v.socket)) {
    // The unit's own link stands until it closes or falls silent; this one never gets it.
    ++RefusedReports;
    s.claimKey = v.key;
    note(QStringLiteral("Unit %1 from %2 refused: it is connected from %3").arg(serial).arg(s.address).arg(v.address));
    return;
  }
  bind(id, s, v, static_cast<std::uint8_t>(data[0]), static_cast<std::uint8_t>(data[1]));
}

// Ties a session to a vehicle in both directions, the session's key and serial and the slot's
// socket, because report demands that they agree. A repeated identification on the same link comes
// through here too and renews model, firmware and the silence count.
void TrackerServerCore::bind(SessionId id, ServerSession& s, VehicleSlot& v, std::uint8_t model,
                             std::uint8_t firmware) {
  s.vehicleKey = v.key;
  s.serial = v.serial;
  v.model = model;
  v.firmware = firmware;
  v.socket = id;
  v.silence = 0;
  v.disconnectPending = false;
  v.address = s.address;
  v.port = s.port;
  if (!Listed(v.key)) rows_.push_back(v.key);
  rowChanged(v.key);
  if (std::erase_if(pending_, [&](const PendingUnit& u) { return u.serial == v.serial; }) > 0) pendingDirty_ = true;
  Send_Report_Interval_Packet(id);
  changed();
  if (host_.identified) host_.identified(id, v.key);
}

void TrackerServerCore::notePending(SessionId id, const ServerSession& s, std::uint32_t serial) {
  pendingDirty_ = true;
  // One entry per serial: a further attempt replaces address, session and tick, so Admit_Pending
  // gets the newest connection and the expiry starts over.
  auto p = std::find_if(pending_.begin(), pending_.end(), [&](const PendingUnit& u) { return u.serial == serial; });
  if (p != pending_.end()) {
    *p = {serial, s.address, s.port, Ticks, id};
    changed();
    return;
  }
  // Beyond the bound the one that tried least recently goes.
  if (pending_.size() >= kPendingTotal)
    pending_.erase(std::min_element(pending_.begin(), pending_.end(),
                                    [](const PendingUnit& a, const PendingUnit& b) { return a.tick < b.tick; }));
  pending_.push_back({serial, s.address, s.port, Ticks, id});
  note(QStringLiteral("Unknown unit %1 from %2").arg(serial).arg(s.address));
  changed();
}

bool TrackerServerCore::Address_Blocked(const QString& address) const {
  auto g = guesses_.find(address);
  return g != guesses_.end() && Ticks < g->second.blockedUntil;
}

// Returns false when the address has named too many different unknown serials within the window.
// Up to kUnknownPerAddress are remembered, a repeated one is free, and the next new one starts the
// block.
bool TrackerServerCore::countUnknown(const QString& address, std::uint32_t serial) {
  auto g = guesses_.find(address);
  if (g == guesses_.end()) {
    if (guesses_.size() >= kGuessAddresses) {
      // Forget the address whose guesses began longest ago, a blocked one only when all are.
      auto victim = guesses_.end();
      for (auto it = guesses_.begin(); it != guesses_.end(); ++it) {
        const bool blocked = Ticks < it->second.blockedUntil;
        const bool victimBlocked = victim != guesses_.end() && Ticks < victim->second.blockedUntil;
        if (victim == guesses_.end() || (victimBlocked && !blocked) ||
            (blocked == victimBlocked && it->second.since < victim->second.since))
          victim = it;
      }
      guesses_.erase(victim);
    }
    g = guesses_.emplace(address, AddressGuesses{Ticks, -1, {}}).first;
  }
  AddressGuesses& a = g->second;
  // A block sets since and blockedUntil from the same tick, so both run out together and the first
  // attempt afterwards starts with an empty list.
  if (Ticks - a.since >= kUnknownWindowTicks) a = AddressGuesses{Ticks, -1, {}};
  if (std::find(a.serials.begin(), a.serials.end(), serial) != a.serials.end()) return true;
  if (a.serials.size() >= kUnknownPerAddress) {
    a.blockedUntil = Ticks + kUnknownWindowTicks;
    a.since = Ticks;  // the window starts again when the block ends
    return false;
  }
  a.serials.push_back(serial);
  return true;
}

void TrackerServerCore::report(SessionId id, ServerSession& s, std::uint8_t msg, const QByteArray& data) {
  double lat = 0, lon = 0;
  std::int32_t time = 0, serial = 0;
  float altitude = 0;
  std::int16_t speed = 0, status = 0;
  if (!Decode_Tracker_Record(msg, data, lat, lon, time, altitude, speed, status, serial)) return;
  VehicleSlot* v = s.vehicleKey ? Vehicle(s.vehicleKey) : nullptr;
  // The serial inside the report must be the one the session identified with, and the slot must
  // still point back to this session; otherwise one unit could move another's vehicle.
  if (!v || static_cast<std::uint32_t>(serial) != s.serial || v->socket != id) {
    ++RefusedReports;
    note(QStringLiteral("Report for %1 from %2 refused").arg(static_cast<std::uint32_t>(serial)).arg(s.address));
    return;
  }
  ++StoredReports;
  Update_Vehicle_Position(*v, msg, data, lat, lon, time, altitude, speed, status);
}

void TrackerServerCore::Update_Vehicle_Position(VehicleSlot& v, std::uint8_t msg, const QByteArray& data, double lat,
                                       double lon, std::int32_t time, float altitude, std::int16_t speed,
                                       std::int16_t status) {
  if (!v.disconnectPending) v.silence = 0;
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
  // The followed vehicle's reports feed the navigation and leave its waypoint alone. Once
  // LiveSource is no longer 4 the mark is dropped, and from the next report on the waypoint is
  // used again.
  if (v.following) {
    if (LiveSource != 4) v.following = false;
    // Message 90 carries tenths of km/h, so 360 gives 10 m/s; the others carry knots, so 20 gives
    // about 10.3 m/s.
    const float mps = msg == 90 ? static_cast<float>(speed / 36.0) : static_cast<float>(speed * 0.514444444);
    if (host_.liveFix) host_.liveFix(lat, lon, mps, altitude, time - UtcOffsetMinutes * 60, msg, data, status);
    return;
  }
  v.eventFlag = (status & v.eventMask) != 0 ? 1 : 0;
  bool created = false;
  const QString name = Live_Waypoint_Name(v.key);
  // The remembered index is only a hint, because removing waypoints moves later ones down; the
  // name settles it. An index out of range leads to a refit of the map even if the name is found,
  // while one that is in range but shifted is corrected without a refit.
  if (v.liveWaypoint <= 0 || v.liveWaypoint > WaypointCount || WaypointName[v.liveWaypoint] != name) {
    created = v.liveWaypoint <= 0 || v.liveWaypoint > WaypointCount;
    const std::int32_t before = WaypointCount;
    v.liveWaypoint = Find_Live_Waypoint(v);
    created = created || WaypointCount != before;
  }
  const std::int32_t w = v.liveWaypoint;
  WaypointLat[w] = lat;
  WaypointLon[w] = lon;
  WaypointIcon[w] = v.eventFlag ? v.eventIcon : v.icon;
  WaypointTime[w] = time;
  WaypointAltitude[w] = altitude;
  if (created) fitPending_ = true;
}

std::int32_t TrackerServerCore::Find_Live_Waypoint(VehicleSlot& v) {
  const QString name = Live_Waypoint_Name(v.key);
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (WaypointName[i] == name) return i;
  ++WaypointCount;
  if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
  const std::int32_t w = WaypointCount;
  WaypointName[w] = name;
  WaypointComment[w] = v.name;
  WaypointIcon[w] = v.eventFlag ? v.eventIcon : v.icon;
  WaypointStyleIndex[w] = 3;
  WaypointTextAngle[w] = 0;
  WaypointLat[w] = -9999;
  WaypointLon[w] = -9999;
  WaypointAltitude[w] = 0;
  WaypointTime[w] = 0;
  WaypointListChanged = -1;
  return w;
}

// Closes the gaps in place and in order: with five waypoints and a match at 2, places 3, 4 and 5
// move to 2, 3 and 4 and the count becomes 4. kept never passes i, so nothing unread is
// overwritten. A waypoint array left out of the copying would fall out of step with the names.
void TrackerServerCore::Remove_Live_Waypoints(const VehicleSlot& v) {
  if (WaypointCount <= 0) return;
  const QString name = Live_Waypoint_Name(v.key);
  std::int32_t kept = 0;
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    if (WaypointName[i] == name) continue;
    ++kept;
    if (kept != i) {
      WaypointLat[kept] = WaypointLat[i];
      WaypointLon[kept] = WaypointLon[i];
      WaypointName[kept] = WaypointName[i];
      WaypointComment[kept] = WaypointComment[i];
      WaypointTime[kept] = WaypointTime[i];
      WaypointIcon[kept] = WaypointIcon[i];
      WaypointStyleIndex[kept] = WaypointStyleIndex[i];
      WaypointTextAngle[kept] = WaypointTextAngle[i];
      WaypointAltitude[kept] = WaypointAltitude[i];
    }
  }
  if (kept != WaypointCount) WaypointListChanged = -1;
  WaypointCount = kept;
}

void TrackerServerCore::removeRow(std::int16_t key) {
  if (std::erase(rows_, key) > 0) rowChanged(key);
}

void TrackerServerCore::releaseVehicle(SessionId id) {
  auto s = sessions_.find(id);
  if (s == sessions_.end() || s->second.vehicleKey == 0) return;
  VehicleSlot* v = Vehicle(s->second.vehicleKey);
  if (!v || v->socket != id) return;
  if (GprsDeleteVehicles) Remove_Live_Waypoints(*v);
  v->socket = 0;
  v->liveWaypoint = 0;
  v->disconnectPending = false;
  removeRow(v->key);
}

// An id already dropped is ignored, so the transport may report the end of a connection the server
// closed itself.
void TrackerServerCore::Session_Ended(SessionId id) {
  if (!sessions_.count(id)) return;
  releaseVehicle(id);
  sessions_.erase(id);
  changed();
}

void TrackerServerCore::Close_Vehicle_Connection(SessionId id) {
  if (id == 0) {
    // Id 0 closes every connection; the ids are copied first because the loop erases from the map
    // it would otherwise be walking.
    std::vector<SessionId> all;
    for (const auto& [sid, s] : sessions_) all.push_back(sid);
    for (SessionId sid : all) {
      Send_Disconnect_Packet(sid);
      if (transport_.close) transport_.close(sid);
      sessions_.erase(sid);
      for (VehicleSlot& v : vehicles_)
        if (v.socket == sid) v.socket = 0;
    }
    if (LiveSource == 4) {
      for (VehicleSlot& v : vehicles_) v.following = false;
      if (host_.stopNavigation) host_.stopNavigation();
    }
    changed();
    return;
  }
  if (sessions_.count(id)) {
    Send_Disconnect_Packet(id);
    if (transport_.close) transport_.close(id);
  }
  releaseVehicle(id);
  sessions_.erase(id);
  changed();
}

void TrackerServerCore::Disconnect_Vehicle(std::int16_t key) {
  VehicleSlot* v = Vehicle(key);
  if (!v || v->socket == 0) return;
  Send_Disconnect_Packet(v->socket);
  // With disconnectPending set, reports no longer reset the count, so Tick closes the link on the
  // sixth tick if it is still there: a limit of 45 starts at 40, and 46 is over it.
  v->silence = static_cast<std::int16_t>(Silence_Limit() - 5);
  v->disconnectPending = true;
  rowChanged(key);
  changed();
}

void TrackerServerCore::Deactivate_RTN_Mode() {
  for (VehicleSlot& v : vehicles_) v.following = false;
}

void TrackerServerCore::Follow_Vehicle(std::int16_t key) {
  // Another live source, 1 to 5 except 4, keeps its place; 4 means a vehicle is already followed
  // and this call switches to another.
  if (LiveSource >= 1 && LiveSource <= 5 && LiveSource != 4) return;
  const bool switching = LiveSource == 4;
  if (switching) Deactivate_RTN_Mode();
  VehicleSlot* v = Vehicle(key);
  if (!v || v->socket == 0) return;
  LiveSource = 4;
  v->following = true;
  LiveTrackerModel = v->model;
  LiveTrackerFirmware = v->firmware;
  Send_Realtime_Ack_Packet(v->socket);
  SerialReceiveMode = ReceiveMode::Nothing;  // the serial port ignores its input meanwhile
  LinkAbortRequested = 0;
  // A followed vehicle's positions go to the navigation, so its waypoint would stand still; index
  // 0 makes the first report after following look for it anew.
  Remove_Live_Waypoints(*v);
  v->liveWaypoint = 0;
  if (!switching && host_.startNavigation) host_.startNavigation();
  if (RemoteConsoleStatus* remote = Open_Remote_Console(); switching && remote)
    Show_Tracker_Status(255, remote->Status_Label(), QStringLiteral("*** ") + v->name + QStringLiteral(" ***"));
  changed();
}

void TrackerServerCore::Admit_Pending(std::uint32_t serial, std::int16_t key) {
  auto p = std::find_if(pending_.begin(), pending_.end(), [&](const PendingUnit& u) { return u.serial == serial; });
  if (p == pending_.end()) return;
  const SessionId id = p->session;
  pending_.erase(p);
  pendingDirty_ = true;
  Create_Vehicle_List();
  VehicleSlot* v = Vehicle(key);
  auto s = sessions_.find(id);
  // The waiting connection may have closed meanwhile, or key may hold another serial; then nothing
  // is bound here.
  if (v && s != sessions_.end() && s->second.vehicleKey == 0 && v->serial == serial) {
    // As if it identified again: the model and firmware follow with its next identification.
    QByteArray data(6, '\0');
    data[0] = static_cast<char>(v->model);
    data[1] = static_cast<char>(v->firmware);
    for (int i = 0; i < 4; ++i) data[2 + i] = static_cast<char>(serial >> (8 * i));
    identify(id, s->second, data);
  }
  changed();
}

void TrackerServerCore::Reject_Pending(std::uint32_t serial) {
  // Only the list entry goes; the connection stays until Tick ends it as unidentified, and a new
  // identification can list the unit again.
  std::erase_if(pending_, [&](const PendingUnit& u) { return u.serial == serial; });
  pendingDirty_ = true;
  changed();
}

void TrackerServerCore::Tick() {
  ++Ticks;
  // Connections that never identify go after a while, whatever they say meanwhile.
  std::vector<SessionId> idle;
  for (auto& [id, s] : sessions_)
    if (s.vehicleKey == 0 && ++s.unidentifiedTicks >= kUnidentifiedTicks) idle.push_back(id);
  for (SessionId id : idle) {
    if (transport_.close) transport_.close(id);
    sessions_.erase(id);
  }
  if (!idle.empty()) changed();
  if (std::erase_if(pending_, [this](const PendingUnit& u) { return Ticks - u.tick > kPendingExpiryTicks; }) > 0) {
    pendingDirty_ = true;
    changed();
  }
  if (Ticks % kUnknownWindowTicks == 0)
    std::erase_if(guesses_, [this](const auto& g) {
      return Ticks >= g.second.blockedUntil && Ticks - g.second.since >= kUnknownWindowTicks;
    });
  // With no identified vehicle listed there is nothing to keep alive, time out or redraw; a
  // pending fit waits too.
  if (rows_.empty()) return;
  if (++KeepAliveTicks >= 30) {
    for (const VehicleSlot& v : vehicles_) {
      // The session of a running transfer gets no keep-alive here and, below, no silence count.
      if (v.socket == 0 || v.socket == TransferSocket || !sessions_.count(v.socket)) continue;
      if (v.following) Send_Realtime_Ack_Packet(v.socket);
      else Send_Keep_Alive_Packet(v.socket);
    }
    KeepAliveTicks = 0;
  }
  const bool mapBusy = host_.mapBusy && host_.mapBusy();
  if (LiveSource == 0) {
    ++ServerRedrawTicks;
    // The redraw waits until the pointer's tip has gone for the whole interval.
    if (host_.tipShown && host_.tipShown()) ServerRedrawTicks = 0;
    if (ServerRedrawTicks >= GprsScreenRefresh) {
      if (!mapBusy) redrawPending_ = true;
      ServerRedrawTicks = 0;
    }
  }
  std::vector<SessionId> silent;
  const std::int16_t limit = Silence_Limit();
  for (VehicleSlot& v : vehicles_) {
    if (v.socket == 0 || v.socket == TransferSocket) continue;
    if (++v.silence > limit) silent.push_back(v.socket);
  }
  // The sockets were collected first because closing changes slots and sessions. None is 0, which
  // Close_Vehicle_Connection would take as every connection.
  for (SessionId id : silent) {
    Close_Vehicle_Connection(id);
    redrawPending_ = true;
    ServerRedrawTicks = 0;
  }
  // One fit or redraw per tick, however many vehicles asked for it.
  if (fitPending_ && !mapBusy) {
    // A fit redraws as well, so it settles both requests; while the map is busy neither flag is
    // cleared and the next tick tries again.
    fitPending_ = false;
    redrawPending_ = false;
    if (host_.fitAndRedraw) host_.fitAndRedraw();
  } else if (redrawPending_ && !mapBusy) {
    redrawPending_ = false;
    if (host_.redraw) host_.redraw();
  }
}
