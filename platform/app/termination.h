#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, `kill`, a closed terminal, Ctrl+C) as a Qt signal in
// the event loop: the handler only writes the signal's number to a pipe, and a socket
// notifier on its other end emits received(), so the program ends in order instead of at once.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // One at a time: it takes the three signals over while it lives.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // False when the pipe could not be made; the signals then keep their default action.
  bool active() const { return notifier_ != nullptr; }

 signals:
  void received(int signal);

 private:
  void readPipe();
  QSocketNotifier* notifier_ = nullptr;
};
