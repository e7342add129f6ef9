#include "app/assembly.h"
#include "core/library.h"
#include "settings/startup.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <csignal>

int main(int argc, char** argv) {
  // Under a file-size limit a write past it then fails as on a full disk (the save is
  // reported and the old file kept) instead of ending the program with its data unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  // Names the menu entry, so that a desktop (Wayland's in particular) shows its icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral(QLR_APP_ID));
  // The data file named on the command line, with the folder it is relative to.
  Set_Command_Line(app.arguments().mid(1));
  Assemble_Program();
  try {
    Start_Program();
  } catch (const qlrlib::LibraryError& error) {
    const QString text = QString::fromLocal8Bit(error.what());
    QTextStream(stderr) << "qlr: " << text << '\n';
    // A box only where someone can see it.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
      QMessageBox::critical(nullptr, QStringLiteral("GPS Quillorant"), text);
    return 1;
  }
  if (!MainFormRef) return 1;
  return app.exec();
}
