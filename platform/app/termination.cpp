/*
 * A signal handler gets no object, so the socket pair is global and also shows whether an instance
 * is in charge: a second one finds it open and stays inactive. The pair and its notifier exist
 * before the handlers are installed, and the destructor restores the default actions before
 * closing the pair.
 */
#include "platform/app/termination.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // Only what is safe in a handler; a full pipe drops the signal, one already waits.
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
  // write() may change errno, which the interrupted code may be about to read.
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (g_pipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) ::sigaction(s, &action, nullptr);
  delete notifier_;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPipe() {
  unsigned char numbers[16];
  const ssize_t n = ::read(g_pipe[0], numbers, sizeof numbers);
  // With nothing to read n is -1 and nothing is emitted; bytes beyond 16 make the notifier fire
  // again.
  for (ssize_t i = 0; i < n; ++i) emit received(numbers[i]);
}
