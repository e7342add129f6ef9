#pragma once
// The desktop of a test: a fixed screen resolution and an opener that answers as the test
// says. It stays installed while it lives and puts back what was installed before.

#include <QUrl>
#include <functional>

#include "platform/app/desktop.h"

class FakeDesktop final : public Desktop {
 public:
  FakeDesktop() : previous_(Install_Desktop(this)) {}
  ~FakeDesktop() override { Install_Desktop(previous_); }
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  double dpi = 96.0;
  std::function<bool(const QUrl&)> open = [](const QUrl&) { return true; };

  bool Open_Url(const QUrl& url) override { return open(url); }
  double Screen_Dpi_Y() override { return dpi; }

 private:
  Desktop* previous_;
};
