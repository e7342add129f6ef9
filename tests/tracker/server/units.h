#pragma once
// Tracker units on loopback sockets, each group in a thread of its own, against the server
// window running in this thread: a fleet that identifies and reports, a probe that times the
// server's answer to its identifications, and the two floods of strangers (identifications
// of unknown serials on one connection; connections opened and closed in a run). The tests
// and the benchmark share these.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "settings/keyed_list.h"
#include "tracker/protocol/frame.h"
#include "tracker/server/tracker2_gprs.h"

namespace units {

inline QByteArray le32(std::uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
  return b;
}

inline QByteArray identification(std::uint32_t serial) {
  return Make_Tracker_Frame(2, QByteArray("\x07\x1f", 2) + le32(serial));
}

inline QByteArray report(std::uint32_t serial, double lat, double lon) {
  QByteArray d = le32(serial);
  d += le32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(lat * 6000000.0))));
  d += le32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(lon * 6000000.0))));
  d += le32(100000) + QByteArray(8, '\0');
  return Make_Tracker_Frame(19, d);
}

// One unit's TCP connection, with blocking calls bounded in time.
class Socket {
 public:
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { Close(); }

  bool Connect(std::uint16_t port) {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  bool Send(const QByteArray& bytes) {
    for (qsizetype off = 0; off < bytes.size();) {
      const ssize_t n = ::send(fd_, bytes.data() + off, size_t(bytes.size() - off), MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += n;
    }
    return true;
  }
  // The next frame of id within ms milliseconds (other frames are skipped); false on time-out.
  bool Await(std::uint8_t id, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      while (buffer_.size() >= 4) {
        const qsizetype p = buffer_.indexOf(QByteArray("\x10\x03", 2));
        if (p < 0) {
          buffer_.clear();
          break;
        }
        buffer_.remove(0, p);
        const int n = static_cast<std::uint8_t>(buffer_[3]);
        if (buffer_.size() < 5 + n) break;
        const auto got = static_cast<std::uint8_t>(buffer_[2]);
        buffer_.remove(0, 5 + n);
        if (got == id) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) {
        closed_ = true;
        return false;
      }
      buffer_.append(chunk, n);
    }
  }
  // The next frame of id, however long a loaded machine takes; false once the server
  // closed the connection or stop is set.
  bool Await_Unless(std::uint8_t id, const std::atomic<bool>& stop) {
    while (!stop && !closed_)
      if (Await(id, 100)) return true;
    return false;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    closed_ = false;
    buffer_.clear();
  }

 private:
  int fd_ = -1;
  bool closed_ = false;
  QByteArray buffer_;
};

// Writes a register of count vehicles with the serials first, first + 1, ...
inline void Write_Register(std::uint32_t first, int count, QByteArray more = {}) {
  QByteArray section = "[QLRTRACKER]\r\n";
  for (int i = 0; i < count; ++i)
    section += QByteArray::number(i + 1) + "|V" + QByteArray::number(i + 1) + "|0000||7|" +
               QByteArray::number(first + std::uint32_t(i)) + "\r\n";
  section += more;
  QFile f(Keyed_List_Path());
  if (f.open(QIODevice::WriteOnly)) f.write(section);
}

// Runs this thread's events until done(), however long a loaded machine takes; the longest
// turn of the loop goes into worstTurnMs.
inline bool Run_Events_Until(const std::function<bool()>& done, double& worstTurnMs) {
  QElapsedTimer turn;
  while (!done()) {
    turn.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    worstTurnMs = std::max(worstTurnMs, double(turn.nsecsElapsed()) / 1e6);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

// The same within limitMs, for the benchmarks: a run that does not end there gives no
// figure (false) rather than waiting on.
inline bool Run_Events_Until(const std::function<bool()>& done, int limitMs, double& worstTurnMs) {
  QElapsedTimer limit;
  limit.start();
  return Run_Events_Until([&] { return done() || limit.elapsed() >= limitMs; }, worstTurnMs) && done();
}

// A registered vehicle that identifies again and again and times the answer (message 3).
class Probe {
 public:
  Probe(std::uint16_t port, std::uint32_t serial) : thread_([this, port, serial] { run(port, serial); }) {}
  ~Probe() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<int> answered{0};
  std::atomic<int> failed{0};
  double worstMs = 0;  // read after Stop

 private:
  void run(std::uint16_t port, std::uint32_t serial) {
    Socket s;
    if (!s.Connect(port) || !s.Send(identification(serial))) {
      ++failed;
      return;
    }
    if (!s.Await_Unless(3, stop_)) {
      if (!stop_) ++failed;
      return;
    }
    while (!stop_) {
      const auto t0 = std::chrono::steady_clock::now();
      if (!s.Send(identification(serial))) {
        ++failed;
        return;
      }
      // However loaded the machine; an answer still due when the caller stops the probe
      // (and the events) is not counted.
      if (!s.Await_Unless(3, stop_)) {
        if (!stop_) ++failed;
        return;
      }
      worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      ++answered;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// count registered vehicles (serials first...) that connect and identify, then send
// rounds of reports once Go is called, a round every pauseMs.
class Fleet {
 public:
  Fleet(std::uint16_t port, std::uint32_t first, int count, int rounds, int pauseMs)
      : thread_([=, this] { run(port, first, count, rounds, pauseMs); }) {}
  // A test that ends early lets the fleet go rather than wait for it forever.
  ~Fleet() {
    leave_ = true;
    Join();
  }
  void Go() { go_ = true; }
  void Join() {
    go_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<int> identified{0};
  std::atomic<std::int64_t> sent{0};
  std::atomic<bool> done{false};
  std::atomic<int> failed{0};

 private:
  void run(std::uint16_t port, std::uint32_t first, int count, int rounds, int pauseMs) {
    std::vector<std::unique_ptr<Socket>> units;
    for (int i = 0; i < count && !leave_; ++i) {
      auto s = std::make_unique<Socket>();
      if (!s->Connect(port) || !s->Send(identification(first + std::uint32_t(i)))) {
        ++failed;
        done = true;
        return;
      }
      if (!s->Await_Unless(3, leave_)) {
        if (leave_) break;
        ++failed;
        done = true;
        return;
      }
      units.push_back(std::move(s));
      ++identified;
    }
    while (!go_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int r = 0; r < rounds && !leave_; ++r) {
      for (int i = 0; i < count; ++i) {
        if (!units[size_t(i)]->Send(report(first + std::uint32_t(i), -23.5 + r * 1e-4, -46.6 + i * 1e-4))) ++failed;
        else ++sent;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    done = true;
    // The connections stay open until the fleet goes.
    while (!leave_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 public:
  void Leave() { leave_ = true; }

 private:
  std::atomic<bool> go_{false}, leave_{false};
  std::thread thread_;
};

// One connection naming count unknown serials in a single write, then staying open: the
// server closes it at its second serial, so that the send may fail.
class IdentificationFlood {
 public:
  IdentificationFlood(std::uint16_t port, int count) : thread_([=, this] {
    QByteArray all;
    for (int i = 0; i < count; ++i) all += identification(7000000 + std::uint32_t(i));
    sent = all.size();
    if (!s_.Connect(port) || !s_.Send(all)) ++failed;
    done = true;
  }) {}
  ~IdentificationFlood() {
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> done{false};
  std::atomic<int> failed{0};
  std::atomic<qsizetype> sent{0};

 private:
  Socket s_;
  std::thread thread_;
};

// cycles connections opened and closed in a run, one every pauseUs: every other one first
// identifies as one of the spare vehicles (serials first...) and waits for its answer.
class ConnectionFlood {
 public:
  ConnectionFlood(std::uint16_t port, int cycles, std::uint32_t first, int spare, int pauseUs) : thread_([=, this] {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < cycles && !stop_; ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(std::int64_t(pauseUs) * i));
      Socket s;
      if (!s.Connect(port)) {
        ++failed;
        continue;
      }
      if (i % 2 == 1 && !identify(s, port, first + std::uint32_t(i / 2 % spare))) ++failed;
      s.Close();
      ++finished;
    }
    done = true;
  }) {}
  // A test that ends early stops the run: with no event loop left to answer, every
  // remaining cycle would wait out its answer.
  ~ConnectionFlood() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> done{false};
  std::atomic<int> failed{0}, finished{0};

 private:
  // As a unit does, it connects again while it is not answered: on a loaded machine the
  // server may not yet have seen the close of the run's last connection of that serial, and
  // a connection that named a serial while that one stood is never answered.
  bool identify(Socket& s, std::uint16_t port, std::uint32_t serial) {
    while (!stop_) {
      if (!s.Send(identification(serial))) return false;
      if (s.Await(3, 1000)) return true;
      if (!s.Connect(port)) return false;
    }
    return false;
  }
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace units
