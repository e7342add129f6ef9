#include "mainwindow/seams.h"

#include <QDir>

#include "platform/installed.h"

namespace {

QString g_commandLine;
QString g_startFolder;

}  // namespace

MainWindowServices* Install_Main_Window_Services(MainWindowServices* services) {
  return Installed<MainWindowServices>::Install(services);
}
MainWindowServices* Installed_Main_Window_Services() { return Installed<MainWindowServices>::Get(); }
MainWindowServices& Services() { return Installed<MainWindowServices>::Required("main window services are"); }

void Set_Command_Line(const QStringList& arguments) {
  g_commandLine = arguments.join(QLatin1Char(' '));
  g_startFolder = QDir::currentPath();
}

QString Command_Line() { return g_commandLine; }
QString Start_Folder() { return g_startFolder.isEmpty() ? QDir::currentPath() : g_startFolder; }
