#include "receivers/install.h"

#include "commands/outside.h"
#include "lang/messages.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

void Install_Receivers() {
  Set_Outside(QStringLiteral("Write_Protocol_Log"), [](const QVariantList& args) {
    Write_Protocol_Log(args.isEmpty() ? QString() : args.first().toString());
    return 0;
  });
  Set_Outside(QStringLiteral("Clear_Serial_Input"), [](const QVariantList&) {
    Clear_Serial_Input();
    return 0;
  });
  Set_Protocol_Log_Hook([](const QString& line) { Write_Protocol_Log(line); });
}
