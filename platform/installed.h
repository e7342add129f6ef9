#pragma once
// The one implementation of an interface that a higher layer installs at start-up and a test
// may replace. Install gives back the one installed before.
//
// One rule for getting it: an interface that a higher layer implements (a call that goes up)
// is Required, which throws when nothing is installed, so a missing implementation shows at
// once instead of doing nothing. Only a seam whose program implementation lives in the same
// layer as the interface, which nothing above has to install and only tests and tools
// replace (the dialogs, the desktop, the format table), falls back to that implementation
// through Or.

#include <stdexcept>
#include <string>
#include <utility>

template <class Interface>
class Installed {
 public:
  static Interface* Install(Interface* next) { return std::exchange(slot(), next); }
  static Interface* Get() { return slot(); }
  static Interface& Required(const char* what) {
    if (!slot()) throw std::logic_error(std::string("no ") + what + " installed");
    return *slot();
  }
  // The installed one, else the program's own beside the interface (built only when asked).
  template <class Fallback>
  static Interface& Or(Fallback programOwn) {
    if (Interface* installed = slot()) return *installed;
    return programOwn();
  }

 private:
  static Interface*& slot() {
    static Interface* installed = nullptr;
    return installed;
  }
};
