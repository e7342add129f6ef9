#include "core/library.h"
#include "platform/ansi.h"

#include <QCoreApplication>
#include <QTextStream>

#include <string>

// Until the main window arrives: load the library and show the name of WGS 84.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    std::string name(100, ' ');
    std::int16_t length = 0;
    qlrlib::GetDatumName(217, name.data(), "Mean", "Mean for", &length);
    QTextStream(stdout) << ansi::toUnicode(std::string_view(name)).trimmed() << '\n';
  } catch (const qlrlib::LibraryError& error) {
    QTextStream(stderr) << "qlr: " << QString::fromLocal8Bit(error.what()) << '\n';
    return 1;
  }
  return 0;
}
