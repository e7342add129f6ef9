#pragma once
// The tracker server without its sockets: one session per connection, each with its own
// receive buffer; frames taken out of it and dispatched; the table of register vehicles
// with their live waypoints; keep-alive and silence on an injected one-second tick.
//
// A connection identifies once: its first identification (message 2) names its serial, and
// another serial on the same connection closes it. Reports count only from an identified
// session and only for its own serial. An identification of a serial live on another
// connection is refused and leaves a claim on the session: that connection never gets the
// vehicle, not even once the unit's link has ended, and the claim never shortens that link,
// which ends only by its own silence limit or its close; the unit, back on a new
// connection, then gets in. An unknown serial joins the bounded pending list and never
// stops the others; each address may name only a few unknown serials in a while, past
// which its connections are closed until that while has passed, so guessing serials costs
// a connection per try and soon gets nothing. Connections that have not identified may
// hold only half of the connection cap and are closed after a while.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "tracker/server/vehicle_register.h"

using SessionId = std::int32_t;

// Where the core's bytes go: the socket layer, or a test's recorder.
struct ServerTransport {
  // One whole frame; false when the session has ended or its write buffer is full.
  std::function<bool(SessionId, QByteArrayView)> write;
  std::function<void(SessionId)> close;
};

// What the core asks of the map and of the live navigation.
struct ServerHost {
  std::function<bool()> mapBusy;       // a redraw runs or a map gesture (drag, drawing) is in progress
  std::function<bool()> tipShown;      // the map's hover tip shows: the periodic redraw waits for it
  std::function<void()> redraw;        // the full redraw (and the web map reload while open)
  std::function<void()> fitAndRedraw;  // Fit_View_To_Data, then a redraw
  std::function<void()> stopNavigation;
  std::function<void()> startNavigation;
  // The followed vehicle's fix: latitude, longitude (current datum), speed m/s, altitude,
  // fix time, the report's id, data and status word.
  std::function<void(double lat, double lon, float speed, float altitude, std::int32_t time, std::uint8_t id,
                     const QByteArray& data, std::int16_t status)>
      liveFix;
  // Fleet-management packets (161) and navigator information (162) of identified units:
  // the data, the session, the vehicle's serial and register key.
  std::function<void(const QByteArray& data, SessionId, std::uint32_t serial)> fleetPacket;
  std::function<void(const QByteArray& data, SessionId, std::uint32_t serial, std::int16_t key)> navigatorInfo;
  std::function<void(SessionId, std::int16_t key)> identified;  // a register vehicle identified itself
  std::function<void(const QString& line)> log;  // refusals and dropped frames
  // Every frame taken from a session (dispatched or dropped): its session, id and size.
  std::function<void(SessionId, std::uint8_t id, int size)> frameTaken;

  std::function<void()> changed;                 // rows or pending list changed
  // Message 75 from any session: the answer of the port test.
  std::function<void(SessionId, const QByteArray& data)> portTestAnswer;
};

// One frame taken out of a session's buffer.
enum class Extract { None, Frame, BadCheck };
// Takes the next frame out of buffer (bytes before its 10 03 go with it). None leaves an
// incomplete frame (and a trailing 0x10, which may start one) in the buffer; bytes that
// cannot start a frame are dropped. A length above 251 is no frame: its marker is skipped.
Extract Take_Server_Frame(QByteArray& buffer, std::uint8_t& id, QByteArray& data);

struct VehicleSlot {
  QString name;
  std::uint8_t model = 0;
  std::uint8_t firmware = 0;
  SessionId socket = 0;
  std::int16_t icon = 7;
  std::int16_t eventIcon = 89;
  std::uint8_t eventFlag = 0;
  std::int16_t eventMask = 1;
  std::int32_t liveWaypoint = 0;
  std::int16_t silence = 0;
  std::uint32_t serial = 0;
  std::int16_t key = 0;
  bool following = false;
  bool disconnectPending = false;
  QString address;
  std::uint16_t port = 0;
};

// Changes of the list rows and the pending list since the window last looked.
struct ListChanges {
  bool all = false;  // the table was rebuilt: every row may have changed
  bool pending = false;
  std::vector<std::int16_t> rows;  // keys whose row was added, changed or removed
};

struct PendingUnit {
  std::uint32_t serial = 0;
  QString address;
  std::uint16_t port = 0;
  std::int64_t tick = 0;  // server tick when it last tried
  SessionId session = 0;
};

struct ServerSession {
  QByteArray buffer;
  QString address;
  std::uint16_t port = 0;
  std::int16_t vehicleKey = 0;  // 0 until identified
  std::uint32_t serial = 0;
  bool named = false;             // it has named a serial: namedSerial is its only one
  std::uint32_t namedSerial = 0;
  std::int32_t unidentifiedTicks = 0;
  // The vehicle it named while that unit's own link stood: it never gets that one.
  std::int16_t claimKey = 0;
};

// The unknown serials one address named lately (see kUnknownPerAddress).
struct AddressGuesses {
  std::int64_t since = 0;          // tick of the first of them
  std::int64_t blockedUntil = -1;  // its connections are closed until this tick
  std::vector<std::uint32_t> serials;
};

inline constexpr std::int32_t kUnidentifiedTicks = 30;
inline constexpr std::int64_t kKeepAliveTicks = 30;
// Unknown serials waiting (one per connection): in all, and how long one waits without trying again.
inline constexpr std::size_t kPendingTotal = 64;
inline constexpr std::int64_t kPendingExpiryTicks = 600;
// Different unknown serials one address may name within the window; one more closes its
// connections for a window from then. A unit not yet registered names the same one again.
inline constexpr std::size_t kUnknownPerAddress = 8;
inline constexpr std::int64_t kUnknownWindowTicks = 600;
// Addresses remembered at once; past that the oldest unblocked one is forgotten.
inline constexpr std::size_t kGuessAddresses = 4096;

class TrackerServerCore {
 public:
  TrackerServerCore(ServerTransport transport, ServerHost host);

  // Register.
  void Create_Vehicle_List(const std::vector<VehicleRecord>& records);
  void Create_Vehicle_List() { Create_Vehicle_List(Read_Vehicle_Register()); }

  // Sessions.
  void Open_Session(SessionId id, const QString& address, std::uint16_t port);
  void Receive(SessionId id, QByteArrayView bytes);
  void Session_Ended(SessionId id);  // the peer closed, or the socket failed
  bool Send(SessionId id, QByteArray& frame, bool computeCheck);

  // The one-second tick.
  void Tick();

  // Commands.
  void Close_Vehicle_Connection(SessionId id);  // 0: every session
  void Disconnect_Vehicle(std::int16_t key);
  void Follow_Vehicle(std::int16_t key);
  void Deactivate_RTN_Mode();
  // Binds a pending serial to the vehicle of key (already written to the register by the
  // caller), rebuilding the table; the pending session, when still open, is identified.
  void Admit_Pending(std::uint32_t serial, std::int16_t key);
  void Reject_Pending(std::uint32_t serial);

  // Look-ups.
  std::int32_t Find_Vehicle_by_Serial(std::uint32_t serial) const;  // index from 1; 0 none
  std::int32_t Find_Vehicle_by_Key(std::int16_t key) const;
  std::int32_t Find_Vehicle_by_Socket(SessionId id) const;
  static QString Live_Waypoint_Name(std::int16_t key);
  static QString Format_Byte_Count(std::int64_t count);
  std::int16_t Silence_Limit() const;
  QString Vehicle_Model_Text(const VehicleSlot& v) const;

  const std::vector<VehicleSlot>& Vehicles() const { return vehicles_; }
  VehicleSlot* Vehicle(std::int16_t key);
  const std::vector<std::int16_t>& Rows() const { return rows_; }  // keys of listed vehicles
  bool Listed(std::int16_t key) const;
  // What changed in the rows and the pending list since the last call.
  ListChanges Take_List_Changes();
  const std::vector<PendingUnit>& Pending() const { return pending_; }
  std::size_t Session_Count() const { return sessions_.size(); }
  const ServerSession* Session(SessionId id) const;
  // Whether the connections of address are closed for naming too many unknown serials.
  bool Address_Blocked(const QString& address) const;

  // Who may hand frames to the tracker protocol: the console's vehicle (by key) and the
  // transfer's socket (TransferSocket).
  std::int16_t ConsoleVehicle = 0;
  std::int32_t KeepAliveTicks = 0;
  std::int64_t Ticks = 0;
  std::int64_t BytesReceived = 0, BytesSent = 0;
  std::int64_t DroppedFrames = 0, RefusedReports = 0, StoredReports = 0;
  // The most connections at once; those not identified yet may hold half of them (a whole
  // fleet connecting again after an outage identifies within the other half).
  std::size_t MaxSessions = 2000;
  std::size_t Max_Unidentified() const { return std::max<std::size_t>(1, MaxSessions / 2); }

 private:
  void Parse_GPRS_Packet(SessionId id, ServerSession& s, std::uint8_t msg, const QByteArray& data);
  void identify(SessionId id, ServerSession& s, const QByteArray& data);
  void report(SessionId id, ServerSession& s, std::uint8_t msg, const QByteArray& data);
  void Update_Vehicle_Position(VehicleSlot& v, std::uint8_t msg, const QByteArray& data, double lat, double lon,
                      std::int32_t time, float altitude, std::int16_t speed, std::int16_t status);
  std::int32_t Find_Live_Waypoint(VehicleSlot& v);
  void bind(SessionId id, ServerSession& s, VehicleSlot& v, std::uint8_t model, std::uint8_t firmware);
  void notePending(SessionId id, const ServerSession& s, std::uint32_t serial);
  bool countUnknown(const QString& address, std::uint32_t serial);
  void dropSession(SessionId id);
  void rowChanged(std::int16_t key);
  void releaseVehicle(SessionId id);
  void removeRow(std::int16_t key);
  void Remove_Live_Waypoints(const VehicleSlot& v);
  void note(const QString& line);
  void changed();
  void reindex();

  ServerTransport transport_;
  ServerHost host_;
  std::vector<VehicleSlot> vehicles_;
  std::unordered_map<std::int16_t, std::int32_t> byKey_;
  std::unordered_map<std::uint32_t, std::int32_t> bySerial_;  // the first vehicle of a serial
  std::map<SessionId, ServerSession> sessions_;
  std::vector<std::int16_t> rows_;
  std::vector<PendingUnit> pending_;
  std::map<QString, AddressGuesses> guesses_;
  std::vector<std::int16_t> dirtyRows_;
  bool allDirty_ = false, pendingDirty_ = false;
  bool fitPending_ = false;
  bool redrawPending_ = false;
};

// The tracker server that runs while its window is loaded (nullptr otherwise).
TrackerServerCore*& Running_Tracker_Server();
