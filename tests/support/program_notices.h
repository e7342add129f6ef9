#pragma once
// The receivers' notices as the program has them, for tests that reach a message without a
// box (1, 2, 4) without the assembly: with no receiver window open a notice goes nowhere, and
// a log line is written only while the protocol log is on. The one before comes back after.

#include "lang/messages.h"
#include "receivers/install.h"
#include "installed_while_alive.h"

class ProgramNotices {
 public:
  ProgramNotices() : installed_(&Program_Receiver_Notices()) {}

 private:
  InstalledWhileAlive<ReceiverNotices, Install_Receiver_Notices> installed_;
};
