#pragma once
// The tracker server without its sockets: one session per connection, each with its own
// receive buffer; frames taken out of it and dispatched; the table of register vehicles
// with their live waypoints; keep-alive and silence on an injected one-second tick.
//
// A session is unidentified until its identification (message 2) names a registered
// serial; from then on it speaks for that serial alone. Reports count only from an
// identified session and only for its own serial, nothing rebinds a session, and a second
// identification of a serial live on another session is refused. It stands as a claim
// while its connection keeps speaking: when the live session has been silent past the
// keep-alive interval and leaves a keep-alive unanswered, that session is closed, and the
// unit's next identification, on its new connection, takes the vehicle (a link that
// dropped without a close). A claimant silent for the strangers' limit is closed like
// them. An unknown serial joins the bounded pending list and never stops the others.
// Connections that have not identified may hold only half of the connection cap.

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
  std::function<bool()> mapBusy;       // a redraw runs or a map tool step is in progress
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
  // A second connection that identified as this unit while the first one (holder) lives,
  // and the tick the holder was asked with a keep-alive (-1: not asked yet). The claim only
  // has the holder asked; it never hands the vehicle over by itself.
  SessionId claimant = 0;
  SessionId claimHolder = 0;
  std::int64_t probeTick = -1;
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
  std::int32_t unidentifiedTicks = 0;
  std::int64_t lastHeard = 0;  // tick of the last bytes received
  // The vehicle this unidentified session claims (see VehicleSlot::claimant).
  std::int16_t claimKey = 0;
};

inline constexpr std::int32_t kUnidentifiedTicks = 30;
inline constexpr std::int64_t kKeepAliveTicks = 30;
// How long a unit has to answer a keep-alive before its connection counts as dead.
inline constexpr std::int64_t kKeepAliveAnswerTicks = 10;
// Unknown serials waiting: per connection, in all, and how long one waits without trying again.
inline constexpr std::size_t kPendingPerSession = 4;
inline constexpr std::size_t kPendingTotal = 64;
inline constexpr std::int64_t kPendingExpiryTicks = 600;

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
  void settleClaim(VehicleSlot& v);
  void clearClaim(VehicleSlot& v);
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
  std::vector<std::int16_t> dirtyRows_;
  bool allDirty_ = false, pendingDirty_ = false;
  bool fitPending_ = false;
  bool redrawPending_ = false;
};

// The tracker server that runs while its window is loaded (nullptr otherwise).
TrackerServerCore*& Running_Tracker_Server();
