#pragma once
// The running tracker server: the socket layer joined to the core, installed as the
// protocol's route to vehicle sockets while it lives.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/socket.h"
#include "tracker/protocol/link.h"
#include "tracker/server/server_core.h"

class TrackerServer : public QObject {
 public:
  explicit TrackerServer(ServerHost host, QObject* parent = nullptr);
  ~TrackerServer() override;

  // Reads the register, listens and installs the route. False with the reason in
  // errorText (the server then does not run).
  bool Start(const QHostAddress& address, std::uint16_t port);
  QString errorText() const { return error_; }
  bool Running() const { return running_; }

  TrackerServerCore& Core() { return *core_; }
  TcpSessionServer& Sockets() { return *sockets_; }

 private:
  std::unique_ptr<TcpSessionServer> sockets_;
  std::unique_ptr<TrackerServerCore> core_;
  bool running_ = false;
  QString error_;
  // The frame senders' way to the vehicles while the server runs.
  class Route final : public TrackerServerLink {
   public:
    explicit Route(TrackerServer& server) : server_(server) {}
    bool Is_Running() override;
    bool Send(std::int32_t socket, QByteArray& frame, bool computeCheck) override;

   private:
    TrackerServer& server_;
  };
  Route route_{*this};
  TrackerServerLink* before_ = nullptr;  // put back when the server stops
};

// GprsServerRunning: -1 while a server runs.
extern std::int16_t GprsServerRunning;
// The greatest number of connections at once: the setting GprsMaxConnections of section
// "Tracker" (2000 when it holds no positive number).
std::size_t Gprs_Max_Connections();
