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

class ScriptedTrackerPort final : public TrackerSerialPort {
 public:
  ScriptedTrackerPort() : previous_(Install_Tracker_Serial_Port(this)) {}
  ~ScriptedTrackerPort() override { Install_Tracker_Serial_Port(previous_); }
  ScriptedTrackerPort(const ScriptedTrackerPort&) = delete;
  ScriptedTrackerPort& operator=(const ScriptedTrackerPort&) = delete;

  std::function<bool()> isOpen;
  std::function<bool(QByteArrayView bytes)> write;
  std::function<void()> discardBuffers;
  std::function<std::uint8_t()> receiveMode;
  std::function<void(std::uint8_t mode)> setReceiveMode;

  bool Is_Open() override { return isOpen ? isOpen() : main().Is_Open(); }
  bool Write(QByteArrayView bytes) override { return write ? write(bytes) : main().Write(bytes); }
  void Discard_Buffers() override { discardBuffers ? discardBuffers() : main().Discard_Buffers(); }
  std::uint8_t Receive_Mode() override { return receiveMode ? receiveMode() : main().Receive_Mode(); }
  void Set_Receive_Mode(std::uint8_t mode) override {
    setReceiveMode ? setReceiveMode(mode) : main().Set_Receive_Mode(mode);
  }

 private:
  static TrackerSerialPort& main() { return Main_Tracker_Serial_Port(); }
  TrackerSerialPort* previous_;
};

class ScriptedTrackerServer final : public TrackerServerLink {
 public:
  ScriptedTrackerServer() : previous_(Install_Tracker_Server_Link(this)) {}
  ~ScriptedTrackerServer() override { Install_Tracker_Server_Link(previous_); }
  ScriptedTrackerServer(const ScriptedTrackerServer&) = delete;
  ScriptedTrackerServer& operator=(const ScriptedTrackerServer&) = delete;

  std::function<bool()> isRunning = [] { return true; };
  std::function<bool(std::int32_t socket, QByteArray& frame, bool computeCheck)> send;

  bool Is_Running() override { return isRunning(); }
  bool Send(std::int32_t socket, QByteArray& frame, bool computeCheck) override {
    return send && send(socket, frame, computeCheck);
  }

 private:
  TrackerServerLink* previous_;
};

// No server running, for tests that reach the senders without one.
class StoppedTrackerServer final {
 public:
  StoppedTrackerServer() : previous_(Install_Tracker_Server_Link(&No_Tracker_Server())) {}
  ~StoppedTrackerServer() { Install_Tracker_Server_Link(previous_); }
  StoppedTrackerServer(const StoppedTrackerServer&) = delete;
  StoppedTrackerServer& operator=(const StoppedTrackerServer&) = delete;

 private:
  TrackerServerLink* previous_;
};
