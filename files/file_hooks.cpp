#include "files/file_hooks.h"

#include "platform/app/dialogs.h"

FileHooks& File_Hooks() {
  static FileHooks hooks;
  return hooks;
}

void Show_File_Error(const QString& description) { Msg_Box(description, 0, QStringLiteral("GPS Quillorant")); }
