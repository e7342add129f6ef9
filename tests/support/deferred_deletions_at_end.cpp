// Linked into every test program: what still waits for a deferred deletion when the last test
// has run (a window a test closed or gave to deleteLater) is destroyed then, while the
// application object and the rest of Qt still live. Left to Qt's own clean-up at exit, which
// does these deletions on some versions, such a window would be destroyed after the parts it
// needs are gone, and the program would crash after its tests passed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

namespace {

class DeferredDeletionsAtEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!QCoreApplication::instance()) return;
    // A destructor may ask for another deletion; a few rounds see to those too.
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

[[maybe_unused]] ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new DeferredDeletionsAtEnd);

}  // namespace
