#include "table/report_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QBoxLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <vector>

#include "core/report_text.h"
#include "lang/texts.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

QPointer<ReportWindow>& modeless() {
  static QPointer<ReportWindow> w;
  return w;
}

// Every open report window, the modal ones too: a unit's message reaches each.
std::vector<ReportWindow*>& openWindows() {
  static std::vector<ReportWindow*> all;
  return all;
}

// What reaches ReportText in one turn of the event loop reaches the windows together.
void refreshSoon() {
  static bool due = false;
  if (due || !QCoreApplication::instance()) return;
  due = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        due = false;
        Refresh_Report_Windows();
        if (ReportWindow* w = modeless()) w->raise();
      },
      Qt::QueuedConnection);
}

// The box holds one line per paragraph; the shared text keeps its CR LF line ends.
QString boxText(const QString& report) {
  QString t = report;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

QString reportText(const QString& box) {
  QString t = box;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t;
}

// Twips of the form at the usual 15 twips per pixel.
int px(int twips) { return (twips + 7) / 15; }

}  // namespace

ReportWindow::ReportWindow(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("relatorio"));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont font(QStringLiteral("Sans Serif"));
  font.setPointSizeF(8.25);
  font.setBold(true);
  Text1->setFont(font);
  Command2 = new QPushButton(this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = new QPushButton(this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command1 = new QPushButton(this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // The designed sizes are the least; a longer caption or a larger font widens its button,
  // and the window, which keeps its size, takes the layout's.
  Text1->setMinimumSize(px(6615), px(3135));
  Command2->setMinimumSize(px(1455), px(495));
  Command3->setMinimumSize(px(1455), px(495));
  Command1->setMinimumSize(px(1335), px(495));
  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);
  column->setContentsMargins(px(120), px(120), px(120), px(120));
  column->setSpacing(px(225));
  column->addWidget(Text1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(px(105));
  buttons->addStretch(1);
  for (QPushButton* b : {Command2, Command3, Command1}) buttons->addWidget(b);
  buttons->addStretch(1);
  column->addLayout(buttons);
  for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);

  setWindowTitle(txt(421));
  Command2->setText(txt(423));
  Command3->setText(txt(422));
  Command1->setText(txt(24));
  connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
    if (loading_) return;
    Report_Text_Edited(reportText(Text1->toPlainText()));
    othersStale();
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  // The windows already open take what waits for them; this one starts from the whole text.
  Refresh_Report_Windows();
  openWindows().push_back(this);
  loadText();
}

ReportWindow::~ReportWindow() {
  std::vector<ReportWindow*>& all = openWindows();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ReportWindow::loadText() {
  // Showing the text is no edit: a lone line end in the text stays as it is.
  loading_ = true;
  Text1->setPlainText(boxText(ReportText));
  loading_ = false;
  stale_ = false;
  caretToFirstLine();
}

void ReportWindow::showChanges(const ReportChanges& changes) {
  QTextDocument* doc = Text1->document();
  loading_ = true;
  // A unit's block is no edit of the user's to undo, and a flood of them would pile up.
  doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  if (changes.dropped > 0) {
    c.movePosition(QTextCursor::End);
    c.setPosition(int(std::max<qsizetype>(0, c.position() - changes.dropped)), QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
  if (changes.front > 0) {
    c.setPosition(0);
    c.insertText(boxText(ReportText.left(changes.front)));
  }
  doc->setUndoRedoEnabled(true);
  loading_ = false;
  caretToFirstLine();
}

void ReportWindow::caretToFirstLine() {
  QTextCursor c = Text1->textCursor();
  // The caret goes to the end of the first line, the title of the newest report.
  const qsizetype cr = ReportText.indexOf(QLatin1Char('\r'));
  if (cr >= 0)
    c.setPosition(Text1->document()->firstBlock().length() - 1);
  else
    c.setPosition(0);
  Text1->setTextCursor(c);
  Text1->viewport()->update();
}

void ReportWindow::Command1_Click() { done(QDialog::Rejected); }

void ReportWindow::Command2_Click() {
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  const QString text = reportText(Text1->toPlainText());
  if (!text.isEmpty()) clip->setText(text);
}

void ReportWindow::Command3_Click() {
  Clear_Report_Text();
  loading_ = true;
  Text1->clear();
  loading_ = false;
  othersStale();
}

void ReportWindow::othersStale() const {
  bool any = false;
  for (ReportWindow* w : openWindows())
    if (w != this) any = w->stale_ = true;
  if (any) refreshSoon();
}

void Refresh_Report_Windows() {
  const ReportChanges changes = Take_Report_Changes();
  for (ReportWindow* w : openWindows()) {
    if (changes.whole || w->stale_) w->loadText();
    else if (changes.front > 0 || changes.dropped > 0) w->showChanges(changes);
  }
}

void Show_Report_Window(QWidget* owner, bool modal) {
  if (modal) {
    // Its caller set ReportText as it likes: the windows open take it whole.
    for (ReportWindow* w : openWindows()) w->stale_ = true;
    ReportWindow w(owner);
    w.exec();
    return;
  }
  QPointer<ReportWindow>& w = modeless();
  if (w) {
    refreshSoon();
    return;
  }
  w = new ReportWindow(owner);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
}

ReportWindow* Open_Report_Window() { return modeless().data(); }
