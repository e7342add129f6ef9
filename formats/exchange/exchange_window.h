#pragma once
// The modal windows of the exchange formats go through the dialogs in use, so that tests can
// work a real window (tick its boxes, press its buttons) where a user would.

#include <QDialog>

namespace exchange {

// The window run modally by the dialogs in use; its result.
int Show_Modal(QDialog& window);

}  // namespace exchange
