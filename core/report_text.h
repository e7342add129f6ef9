#pragma once
// The shared report text: every command that reports puts its block (a title line, the
// lines, an empty line) in front of it, so the newest report is at the top. Lines end in
// CR LF. It outlives the report window and is emptied only by its Clear button.
//
// Units send their blocks as fast as they like: Put_Report_Block keeps the text within
// ReportTextLimit, the oldest blocks going first, and notes what changed, so that an open
// report window is given the new block instead of the whole text again.

#include <QString>

extern QString ReportText;

// The most characters Put_Report_Block leaves in ReportText (some thousands of unit messages).
inline constexpr qsizetype ReportTextLimit = 500000;

// Puts a block in front of ReportText and drops the oldest blocks beyond the limit.
void Put_Report_Block(const QString& block);

// What the report windows do not show yet, since the last Take_Report_Changes: front,
// characters put in front of ReportText; dropped, characters gone from the end of what the
// windows show, counted as a text box counts them (a CR LF is one line end); whole, the
// windows take ReportText afresh (it was set some other way, or a drop reached a new block).
struct ReportChanges {
  qsizetype front = 0;
  qsizetype dropped = 0;
  bool whole = false;
};
ReportChanges Take_Report_Changes();

// The user edited a report window's text: ReportText becomes what still waits in front of
// the window and the window's text.
void Report_Text_Edited(const QString& text);
// Clear: nothing is left, nothing waits.
void Clear_Report_Text();
