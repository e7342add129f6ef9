#include "files/file_hooks.h"

#include "lang/saving_texts.h"
#include "platform/app/dialogs.h"

FileHooks& File_Hooks() {
  static FileHooks hooks;
  return hooks;
}

void Show_File_Error(const QString& description) { Msg_Box(description, 0, QStringLiteral("GPS Quillorant")); }

void Show_Save_Error(const QString& description, bool readOnly) {
  const QString what = Saving_Text(readOnly ? SavingText::FileReadOnly : SavingText::FileNotWritten);
  Show_File_Error(description.isEmpty() ? what : what + QStringLiteral("\n\n") + description);
}
