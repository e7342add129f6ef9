#pragma once
// A TCP server whose connections are named by 32-bit session ids, given once in a server's
// life and never again. Connections over the cap are closed at once; a session's unsent
// bytes are capped, and a write to an ended or full session fails at once.

#include <QByteArrayView>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;

class TcpSessionServer : public QObject {
 public:
  struct Hooks {
    std::function<void(std::int32_t id, const QString& address, std::uint16_t port)> opened;
    std::function<void(std::int32_t id, QByteArrayView bytes)> received;
    std::function<void(std::int32_t id)> ended;  // the peer closed or the socket failed
  };
  explicit TcpSessionServer(Hooks hooks, QObject* parent = nullptr);
  ~TcpSessionServer() override;

  // Listens on the address and port; false with the reason in errorText.
  bool Listen(const QHostAddress& address, std::uint16_t port);
  QString errorText() const { return error_; }
  std::uint16_t Port() const;

  bool Write(std::int32_t id, QByteArrayView bytes);
  // Closes the session after its pending bytes went (no ended hook for it).
  void Close(std::int32_t id);
  void CloseAll();
  bool IsOpen(std::int32_t id) const { return sockets_.count(id) != 0; }
  std::size_t Count() const { return sockets_.size(); }

  std::size_t MaxSessions = 2000;
  std::int64_t MaxUnsent = 64 * 1024;

 private:
  void accept();
  Hooks hooks_;
  QTcpServer* server_;
  std::unordered_map<std::int32_t, QTcpSocket*> sockets_;
  std::int32_t lastId_ = 0;
  QString error_;
};

// Raises the soft limit of open files to the hard one (each connection is one).
void Raise_Open_File_Limit();
