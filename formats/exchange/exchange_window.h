#pragma once
// The modal windows of the exchange formats go through one call, so that tests can work a
// real window (tick its boxes, press its buttons) where a user would.

#include <QDialog>
#include <functional>

namespace exchange {

// exec() of the window, or the test's hook when one is installed.
int Show_Modal(QDialog& window);
std::function<void(QDialog& window)>& Modal_Hook();

}  // namespace exchange
