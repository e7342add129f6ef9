// Writes the file kinds the program opens, from its table of formats, one a line, at build
// time: the desktop entry and the software-centre description list them.
#include "files/format_table.h"
#include "platform/atomic_file.h"

#include <QTextStream>

int main(int argc, char** argv) {
  if (argc != 2) {
    QTextStream(stderr) << "usage: qlr_mime_types out.txt\n";
    return 2;
  }
  const QByteArray text = Opened_Mime_Types().join(u'\n').toUtf8() + '\n';
  QString why;
  if (!Write_File_Atomically(QString::fromLocal8Bit(argv[1]), text, &why)) {
    QTextStream(stderr) << why << '\n';
    return 1;
  }
  return 0;
}
