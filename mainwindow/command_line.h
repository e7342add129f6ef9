#pragma once
// The command line of the process: recorded once at start together with the folder it was
// started in, so a relative path keeps its meaning whatever the current folder becomes.

#include <QString>
#include <QStringList>

void Set_Command_Line(const QStringList& arguments);
QString Command_Line();
QString Start_Folder();
