#pragma once
// Keeps one implementation of an interface installed for as long as it lives, and puts back
// the one installed before: what every test stand-in of an installed interface does.

template <class Interface, Interface* (*Install)(Interface*)>
class InstalledWhileAlive {
 public:
  explicit InstalledWhileAlive(Interface* installed) : previous_(Install(installed)) {}
  ~InstalledWhileAlive() { Install(previous_); }
  InstalledWhileAlive(const InstalledWhileAlive&) = delete;
  InstalledWhileAlive& operator=(const InstalledWhileAlive&) = delete;

 private:
  Interface* previous_;
};
