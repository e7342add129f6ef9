#include "formats/exchange/exchange_window.h"

namespace exchange {

std::function<void(QDialog& window)>& Modal_Hook() {
  static std::function<void(QDialog&)> hook;
  return hook;
}

int Show_Modal(QDialog& window) {
  if (Modal_Hook()) {
    Modal_Hook()(window);
    return window.result();
  }
  return window.exec();
}

}  // namespace exchange
