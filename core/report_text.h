#pragma once
// The shared report text: every command that reports puts its block (a title line, the
// lines, an empty line) in front of it, so the newest report is at the top. Lines end in
// CR LF. It outlives the report window and is emptied only by its Clear button.

#include <QString>

extern QString ReportText;
