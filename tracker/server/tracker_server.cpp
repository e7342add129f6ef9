#include "tracker/server/tracker_server.h"


#include "platform/app/registry.h"
#include "tracker/protocol/link.h"

std::int16_t GprsServerRunning = 0;

std::size_t Gprs_Max_Connections() {
  bool ok = false;
  const long long n = GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"), QStringLiteral("GprsMaxConnections"),
                                 QStringLiteral("2000"))
                          .trimmed()
                          .toLongLong(&ok);
  return ok && n > 0 ? static_cast<std::size_t>(n) : 2000;
}

TrackerServer::TrackerServer(ServerHost host, QObject* parent) : QObject(parent) {
  TcpSessionServer::Hooks hooks;
  hooks.opened = [this](std::int32_t id, const QString& address, std::uint16_t port) {
    core_->Open_Session(id, address, port);
  };
  hooks.received = [this](std::int32_t id, QByteArrayView bytes) { core_->Receive(id, bytes); };
  hooks.ended = [this](std::int32_t id) { core_->Session_Ended(id); };
  sockets_ = std::make_unique<TcpSessionServer>(hooks);
  // The core keeps the cap itself (it closes a stranger to make room for a new
  // connection); the socket layer's one above it stops a flood the core never sees.
  const std::size_t cap = Gprs_Max_Connections();
  sockets_->MaxSessions = cap + 1;
  ServerTransport transport;
  transport.write = [this](SessionId id, QByteArrayView bytes) { return sockets_->Write(id, bytes); };
  transport.close = [this](SessionId id) { sockets_->Close(id); };
  core_ = std::make_unique<TrackerServerCore>(transport, std::move(host));
  core_->MaxSessions = cap;
}

TrackerServer::~TrackerServer() {
  if (running_) {
    core_->Close_Vehicle_Connection(0);
    Install_Tracker_Server_Link(before_);
    GprsServerRunning = 0;
    if (Running_Tracker_Server() == core_.get()) Running_Tracker_Server() = nullptr;
  }
}

bool TrackerServer::Start(const QHostAddress& address, std::uint16_t port) {
  Raise_Open_File_Limit();
  core_->Create_Vehicle_List();
  if (!sockets_->Listen(address, port)) {
    error_ = sockets_->errorText();
    return false;
  }
  running_ = true;
  GprsServerRunning = -1;
  Running_Tracker_Server() = core_.get();
  before_ = Install_Tracker_Server_Link(&route_);
  return true;
}

bool TrackerServer::Route::Is_Running() { return GprsServerRunning != 0; }
bool TrackerServer::Route::Send(std::int32_t socket, QByteArray& frame, bool computeCheck) {
  return server_.core_->Send(socket, frame, computeCheck);
}
