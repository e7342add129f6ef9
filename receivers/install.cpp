#include "receivers/install.h"

#include <QLabel>
#include <QPointer>

#include "commands/outside.h"
#include "core/program_state.h"
#include "navigation/live_state.h"
#include "lang/messages.h"
#include "mainwindow/mainform.h"
#include "receivers/ConfModem.h"
#include "receivers/InterfaceBrunton.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/InterfaceMlr.h"
#include "receivers/unavailable_receivers.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "settings/options_hooks.h"

namespace {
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

void Install_Receivers() {
  Set_Outside(QStringLiteral("Write_Protocol_Log"), [](const QVariantList& args) {
    Write_Protocol_Log(args.isEmpty() ? QString() : args.first().toString());
    return 0;
  });
  Set_Outside(QStringLiteral("Clear_Serial_Input"), [](const QVariantList&) {
    Clear_Serial_Input();
    return 0;
  });
  Set_Outside(QStringLiteral("Show:InterfaceGarmin"), [](const QVariantList&) {
    if (Garmin_Window()) {
      Garmin_Window()->raise();
      return 0;
    }
    auto* w = new InterfaceGarmin(MainFormRef);
    w->setAttribute(Qt::WA_DeleteOnClose);
    Garmin_Window() = w;
    w->show();
    return 0;
  });
  Set_Outside(QStringLiteral("Show:InterfaceMlr"), [](const QVariantList&) {
    LiveSource = 6;
    InterfaceMlr w(MainFormRef);
    w.exec();
    return 0;
  });
  Set_Outside(QStringLiteral("Show:InterfaceBrunton"), [](const QVariantList&) {
    InterfaceBrunton w(MainFormRef);
    Brunton_Window() = &w;
    w.exec();
    return 0;
  });
  for (const char* name : {"InterfaceLowrance", "InterfaceMagellan"})
    Set_Outside(QStringLiteral("Show:") + QString::fromLatin1(name), [name](const QVariantList&) {
      if (qstrcmp(name, "InterfaceLowrance") == 0) {
        InterfaceLowrance w(MainFormRef);
        Lowrance_Window() = &w;
        w.exec();
      } else {
        InterfaceMagellan w(MainFormRef);
        w.exec();
      }
      return 0;
    });
  Options_Hooks().openModemSettings = [](QWidget* owner) { Show_Modem_Settings(owner); };
  Set_Protocol_Log_Hook([](const QString& line) { Write_Protocol_Log(line); });
  Set_No_Data_Notice_Hook([](const NoDataNotice& notice) {
    // Message 2 goes to the open Lowrance (or Brunton/Silva) window's status line.
    if (notice.number == 2) {
      if (Lowrance_Window()) Lowrance_Window()->Label5[2]->setText(notice.dialogText);
      else if (Brunton_Window()) Brunton_Window()->Label5[2]->setText(notice.dialogText);
      return;
    }
    if (notice.number != 1 || LiveSource != 6 || !Garmin_Window()) return;
    QString text = notice.dialogText;
    Garmin_Window()->Label5[0]->setText(text.replace(QChar('\r'), QChar('\n')));
    Garmin_Window()->EnableInstructionTimer(true);
  });
}
