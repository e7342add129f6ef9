#include "core/report_text.h"

QString ReportText;

namespace {

ReportChanges changes;
qsizetype noted = 0;    // the size of ReportText after the last change noted here
bool setElsewhere = false;  // ReportText was set without a note here since the last take

// The characters of text as a text box holds them: a CR LF pair is one line end.
qsizetype boxLength(QStringView text) { return text.size() - text.count(u"\r\n"); }

// A text set without a note here is shown afresh.
void checkNoted() {
  if (ReportText.size() != noted) setElsewhere = true;
}

}  // namespace

void Put_Report_Block(const QString& block) {
  checkNoted();
  // A block ending in a lone CR would join the line end under it in the box.
  if (block.endsWith(u'\r') && ReportText.startsWith(u'\n')) changes.whole = true;
  ReportText.prepend(block);
  changes.front += block.size();
  if (ReportText.size() > ReportTextLimit) {
    // Cut after the empty line that ends the last block wholly within the limit, else after
    // the last line end, else at the limit itself; looked for only near the limit, so that
    // a long text without line ends costs no more than a short one.
    constexpr qsizetype near = 4096;
    const QStringView before = QStringView(ReportText).mid(ReportTextLimit - near, near);
    qsizetype cut = before.lastIndexOf(u"\r\n\r\n");
    if (cut >= 0) {
      cut += ReportTextLimit - near + 4;
    } else if ((cut = before.lastIndexOf(u"\r\n")) >= 0) {
      cut += ReportTextLimit - near + 2;
    } else {
      cut = ReportTextLimit;
      changes.whole = true;  // the cut may part a CR LF
    }
    if (cut < changes.front) {
      changes.whole = true;  // everything left is new
      changes.front = cut;
    } else {
      changes.dropped += boxLength(QStringView(ReportText).mid(cut));
    }
    ReportText.truncate(cut);
  }
  noted = ReportText.size();
}

ReportChanges Take_Report_Changes() {
  checkNoted();
  ReportChanges taken = changes;
  taken.whole = taken.whole || setElsewhere;
  changes = {};
  setElsewhere = false;
  noted = ReportText.size();
  return taken;
}

void Report_Text_Edited(const QString& text) {
  checkNoted();
  if (setElsewhere) {
    // What waits cannot be told from the rest: the user's text is the report.
    ReportText = text;
    changes = {};
    setElsewhere = false;
  } else {
    ReportText = ReportText.left(changes.front) + text;
    changes.dropped = 0;  // the window still shows what was dropped, now the user's
  }
  noted = ReportText.size();
}

void Clear_Report_Text() {
  ReportText.clear();
  changes = {};
  setElsewhere = false;
  noted = 0;
}
