/*
 * Keeps the arguments joined by spaces and the folder current at that moment; until
 * Set_Command_Line has run, Start_Folder gives the present folder.
 */
#include "mainwindow/command_line.h"

#include <QDir>

namespace {

QString g_commandLine;
QString g_startFolder;

}  // namespace

void Set_Command_Line(const QStringList& arguments) {
  g_commandLine = arguments.join(QLatin1Char(' '));
  g_startFolder = QDir::currentPath();
}

QString Command_Line() { return g_commandLine; }
QString Start_Folder() { return g_startFolder.isEmpty() ? QDir::currentPath() : g_startFolder; }
