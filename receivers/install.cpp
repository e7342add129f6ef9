/*
 * Opens the receiver windows and routes receiver notices to whichever of them is open. The dialogs
 * that should get notices are kept in guarded pointers that the Show functions fill and the notice
 * handler reads. Program_Receiver_Notices hands out the one handler that connects the link code to
 * these windows.
 */
#include "receivers/install.h"

#include <QLabel>
#include <QPointer>

#include "core/program_state.h"
#include "core/main_window.h"
#include "core/live_state.h"
#include "lang/messages.h"
#include "receivers/InterfaceBrunton.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/InterfaceMlr.h"
#include "receivers/unavailable_receivers.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "platform/app/single_window.h"

namespace {
// A QPointer turns null by itself when its window is destroyed, so a test of it tells whether the
// window still exists.
QPointer<InterfaceGarmin>& Garmin_Window() {
  static QPointer<InterfaceGarmin> window;
  return window;
}
QPointer<UnavailableReceiver>& Lowrance_Window() {
  static QPointer<UnavailableReceiver> window;
  return window;
}
QPointer<InterfaceBrunton>& Brunton_Window() {
  static QPointer<InterfaceBrunton> window;
  return window;
}
}  // namespace

void Show_InterfaceGarmin() { Show_Single_Window(Garmin_Window(), Main_Window().Owner()); }

void Show_InterfaceMlr() {
  LiveSource = 6;
  InterfaceMlr w(Main_Window().Owner());
  w.exec();
}

void Show_InterfaceBrunton() {
  InterfaceBrunton w(Main_Window().Owner());
  // The dialog lives on the stack and exec blocks until it closes, so it must be registered before
  // exec for notices to find it.
  Brunton_Window() = &w;
  w.exec();
}

void Show_InterfaceLowrance() {
  InterfaceLowrance w(Main_Window().Owner());
  Lowrance_Window() = &w;
  w.exec();
}

void Show_InterfaceMagellan() {
  InterfaceMagellan w(Main_Window().Owner());
  w.exec();
}

ReceiverNotices& Program_Receiver_Notices() {
  class Notices : public ReceiverNotices {
   public:
    void Protocol_Log_Line(const QString& line) override { Write_Protocol_Log(line); }
    void No_Data_Notice(const NoDataNotice& notice) override {
      // Message 2 goes to the open Lowrance (or Brunton/Silva) window's status line.
      if (notice.number == 2) {
        // Lowrance has precedence; with neither window open the notice is dropped.
        if (Lowrance_Window()) Lowrance_Window()->Label5[2]->setText(notice.dialogText);
        else if (Brunton_Window()) Brunton_Window()->Label5[2]->setText(notice.dialogText);
        return;
      }
      if (notice.number != 1 || LiveSource != 6 || !Garmin_Window()) return;
      QString text = notice.dialogText;
      Garmin_Window()->Label5[0]->setText(text.replace(QChar('\r'), QChar('\n')));
      Garmin_Window()->EnableInstructionTimer(true);
    }
  };
  // A static object keeps the returned reference valid until the program ends.
  static Notices notices;
  return notices;
}
