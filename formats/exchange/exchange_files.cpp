/*
 * Reads and writes whole files for the exchange formats and shows the message for a failure right
 * here, so that a caller that gets false has only to stop.
 */
#include "formats/exchange/exchange_files.h"

#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "formats/common/text_format_common.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"

#include <QFile>

namespace exchange {

bool Read_File(const QString& path, QByteArray& bytes) {
  textfile::Progress::Report(0);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Show_File_Error(f.errorString());
    return false;
  }
  bytes = f.readAll();
  // readAll returns what it got even when reading broke off, so the error state is what tells a
  // whole file from a cut one. After false, bytes may hold a part.
  if (f.error() != QFileDevice::NoError) {
    Show_File_Error(f.errorString());
    return false;
  }
  return true;
}

bool Write_One_File(const QString& path, const QByteArray& bytes) {
  QString error;
  if (Write_File_Atomically(path, bytes, &error)) return true;
  Show_Save_Error(error);
  return false;
}

bool Commit_Files(AtomicFileSet& set) {
  QString error;
  if (set.Commit(&error)) return true;
  Show_Save_Error(error);
  return false;
}

void Report_Refused_Names(const QStringList& names) {
  // An empty list shows nothing, so callers need not test it first.
  if (names.isEmpty()) return;
  Msg_Box(QStringLiteral("These track names ask for files outside the chosen folder; their tracks were written under "
                         "numbered names instead:\n") +
              names.join(u'\n'),
          MsgStyle::OkOnly + MsgStyle::Information, Product_Title());
}

}  // namespace exchange
