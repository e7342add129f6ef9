#include "app/assembly.h"
#include "mainwindow/command_line.h"
#include "app/command_line.h"
#include "app/display.h"
#include "app/kept_work_offer.h"
#include "app/program_end.h"
#include "core/library.h"
#include "files/kept_work.h"
#include "settings/startup.h"
#include "mainwindow/mainform.h"
#include "core/live_state.h"
#include "platform/app/termination.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QTextStream>

#include <csignal>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  // Help, version and a wrong option are answered before a display is needed.
  if (const auto code = Answer_Command_Line_Options(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
    return *code;
  // Under a file-size limit a write past it then fails as on a full disk (the save is
  // reported and the old file kept) instead of ending the program with its data unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (Display_Missing(args, [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
      })) {
    std::cerr << kNoDisplayMessage;
    return 1;
  }
  Watch_For_No_Display();
  QApplication app(argc, argv);
  End_Display_Watch();
  // Every window goes before the application object, however main returns.
  const ProgramWindowsEnd windowsEnd;
  // A logout, `kill` or a closed terminal ends the program as File > Exit does, without
  // asking; so does the session manager's end of the session.
  bool endRequested = false;
  TerminationSignals terminations;
  QObject::connect(&terminations, &TerminationSignals::received, &app, [&endRequested] {
    endRequested = true;
    if (MainFormRef) MainFormRef->End_Session();
  });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) {
    if (MainFormRef) MainFormRef->Commit_Session();
  });
  // Names the menu entry, so that a desktop (Wayland's in particular) shows its icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral(QLR_APP_ID));
  // The data file named on the command line, with the folder it is relative to; Qt has taken
  // its own options out, and the "--" that ends the options goes.
  QStringList files = app.arguments().mid(1);
  files.removeOne(QStringLiteral("--"));
  Set_Command_Line(files);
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
  const MainWindowEnd mainWindowEnd;
  // A signal during the start: the window is there now.
  if (endRequested && !MainFormRef->Unloaded()) MainFormRef->End_Session();
  if (MainFormRef->Unloaded()) return 0;
  // The first activation opens the file of the command line; the work an earlier session
  // kept is offered once that is done, never from inside it.
  if (!MainFormRef->StartupFinished()) MainFormRef->Form_Activate();
  Offer_Kept_Work();
  // A signal while the offer was up ended the session already.
  if (MainFormRef->Unloaded()) return 0;
  const int code = app.exec();
  // Closed by the user, who has seen to the work: what this copy kept before for an
  // unattended end (the session manager's save) is no longer offered.
  if (!endRequested && MainFormRef && MainFormRef->Unloaded()) Forget_This_Copys_Kept_Work();
  // The event loop ended without the window closing (the session manager's quit): the
  // settings, the work and the temporary folder are seen to all the same.
  if (MainFormRef && !MainFormRef->Unloaded()) MainFormRef->End_Session();
  return code;
}
