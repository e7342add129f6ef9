#pragma once
// The one implementation of an interface that a higher layer installs at start-up and a test
// may replace. Install gives back the one installed before; Required throws when nothing is
// installed, so a missing implementation shows at once instead of doing nothing.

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

 private:
  static Interface*& slot() {
    static Interface* installed = nullptr;
    return installed;
  }
};
