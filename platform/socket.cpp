#include "platform/socket.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <sys/resource.h>

void Raise_Open_File_Limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

TcpSessionServer::TcpSessionServer(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), server_(new QTcpServer(this)) {
  server_->setMaxPendingConnections(1024);
  server_->setListenBacklogSize(1024);
  connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

TcpSessionServer::~TcpSessionServer() {
  for (auto& [id, socket] : sockets_) {
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  sockets_.clear();
}

bool TcpSessionServer::Listen(const QHostAddress& address, std::uint16_t port) {
  if (server_->listen(address, port)) return true;
  error_ = server_->errorString();
  return false;
}

std::uint16_t TcpSessionServer::Port() const { return server_->serverPort(); }

void TcpSessionServer::accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    if (sockets_.size() >= MaxSessions || lastId_ == INT32_MAX) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    const std::int32_t id = ++lastId_;
    sockets_[id] = socket;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, id, socket] {
      const QByteArray bytes = socket->readAll();
      if (hooks_.received && !bytes.isEmpty()) hooks_.received(id, bytes);
    });
    auto end = [this, id, socket] {
      auto it = sockets_.find(id);
      if (it == sockets_.end()) return;
      sockets_.erase(it);
      socket->disconnect(this);
      socket->deleteLater();
      if (hooks_.ended) hooks_.ended(id);
    };
    connect(socket, &QTcpSocket::disconnected, this, end);
    connect(socket, &QTcpSocket::errorOccurred, this, end);
    if (hooks_.opened) hooks_.opened(id, socket->peerAddress().toString(), socket->peerPort());
    // Bytes that came with the connection.
    if (socket->bytesAvailable() > 0 && IsOpen(id) && hooks_.received) hooks_.received(id, socket->readAll());
  }
}

bool TcpSessionServer::Write(std::int32_t id, QByteArrayView bytes) {
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return false;
  QTcpSocket* socket = it->second;
  if (socket->state() != QAbstractSocket::ConnectedState) return false;
  if (socket->bytesToWrite() + bytes.size() > MaxUnsent) return false;
  return socket->write(bytes.data(), bytes.size()) == bytes.size();
}

void TcpSessionServer::Close(std::int32_t id) {
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  QTcpSocket* socket = it->second;
  sockets_.erase(it);
  socket->disconnect(this);
  socket->disconnectFromHost();
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

void TcpSessionServer::CloseAll() {
  std::vector<std::int32_t> ids;
  for (auto& [id, s] : sockets_) ids.push_back(id);
  for (std::int32_t id : ids) Close(id);
}
