/*
 * Runs an exchange window through whichever dialogs are currently in use.
 */
#include "formats/exchange/exchange_window.h"

#include "platform/app/dialogs.h"

namespace exchange {

int Show_Modal(QDialog& window) { return Current_Dialogs().Modal_Window(window); }

}  // namespace exchange
