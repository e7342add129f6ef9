#pragma once
// The tracker's two ends in a test: the main serial port and the server. Each is installed
// while it lives and puts back what was installed before. A port member left unset answers
// as the serial link's main port does; the server runs unless told otherwise and a send
// answers False until the test sets what it does.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <functional>

#include "tracker/protocol/link.h"
#include "installed_while_alive.h"

class ScriptedTrackerPort final : public TrackerSerialPort {
 public:
  std::function<bool()> isOpen;
  std::function<bool(QByteArrayView bytes)> write;
  std::function<void()> discardBuffers;
  std::function<ReceiveMode()> receiveMode;
  std::function<void(ReceiveMode mode)> setReceiveMode;

  bool Is_Open() override { return isOpen ? isOpen() : main().Is_Open(); }
  bool Write(QByteArrayView bytes) override { return write ? write(bytes) : main().Write(bytes); }
  void Discard_Buffers() override { discardBuffers ? discardBuffers() : main().Discard_Buffers(); }
  ReceiveMode Receive_Mode() override { return receiveMode ? receiveMode() : main().Receive_Mode(); }
  void Set_Receive_Mode(ReceiveMode mode) override {
    setReceiveMode ? setReceiveMode(mode) : main().Set_Receive_Mode(mode);
  }

 private:
  static TrackerSerialPort& main() { return Main_Tracker_Serial_Port(); }
  InstalledWhileAlive<TrackerSerialPort, Install_Tracker_Serial_Port> installed_{this};
};

class ScriptedTrackerServer final : public TrackerServerLink {
 public:
  std::function<bool()> isRunning = [] { return true; };
  std::function<bool(std::int32_t socket, QByteArray& frame, bool computeCheck)> send;

  bool Is_Running() override { return isRunning(); }
  bool Send(std::int32_t socket, QByteArray& frame, bool computeCheck) override {
    return send && send(socket, frame, computeCheck);
  }

 private:
  InstalledWhileAlive<TrackerServerLink, Install_Tracker_Server_Link> installed_{this};
};

// No server running, for tests that reach the senders without one.
class StoppedTrackerServer final {
 public:
  StoppedTrackerServer() : installed_(&No_Tracker_Server()) {}

 private:
  InstalledWhileAlive<TrackerServerLink, Install_Tracker_Server_Link> installed_;
};
