// The Internet tab: the internet map sources of qlrpro.ini, the source the main window
// opens, and the editor of their address templates with its token inserters.

#include "settings/options.h"

#include "core/library.h"
#include "core/text.h"
#include "platform/vb.h"
#include "settings/keyed_list.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "settings/internet_sources.h"
#include "settings/options_internal.h"
#include "settings/store.h"
#include "core/variables.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QUrl>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

using optionsdlg::T;

namespace {

const QString kSection = QStringLiteral("INTERNET");
// Stands in for "|" inside a stored template, because the first bar of an entry separates the name
// from the template. List2_Click turns it back for editing and Command15_Click puts it in before
// saving.
const QChar kStoredBar(0x00A7);  // "§"

const char* const kPieceTexts[6] = {"dd.dddddd", "dd", ".dddddd", "mm", ".mmmmm", "ss"};
// Runs parallel to kPieceTexts: the row picked in Combo14 indexes this array, so a piece added to
// one needs its partner at the same place in the other.
const char* const kPieceCodes[6] = {"D1", "D2", "D3", "M1", "M2", "S1"};

// Removes every "<tag...>" of the template, letters compared without case.
void Remove_Tokens(QString& text, const QString& start) {
  // Each pass removes one token, so the loop ends; a token without a closing ">" stops it and
  // stays in the text. "<D=5>abc" becomes "abc".
  while (true) {
    const qsizetype at = text.indexOf(start, 0, Qt::CaseInsensitive);
    if (at < 0) return;
    const qsizetype close = text.indexOf(QLatin1Char('>'), at + start.size());
    if (close < 0) return;
    text.remove(at, close - at + 1);
  }
}

}  // namespace

QWidget* options::Build_Internet() {
  auto* page = new QWidget;
  List2 = new QListWidget(page);
  Text7 = new QLineEdit(page);
  Text6 = new QPlainTextEdit(page);
  Text6->setTabChangesFocus(true);
  Text6->setFixedHeight(Text6->fontMetrics().lineSpacing() * 3 + 12);
  List2->setMinimumHeight(List2->fontMetrics().lineSpacing() * 5 + 8);
  List2->setMaximumHeight(List2->fontMetrics().lineSpacing() * 7 + 8);
  Command15 = {new QPushButton(T(1079), page), new QPushButton(T(1070), page)};
  Command16 = new QPushButton(T(621), page);
  Command17 = new QPushButton(QStringLiteral("http://www."), page);

  auto* datum = new QGroupBox(T(46), page);
  Combo13 = new QComboBox(datum);
  Combo13->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Combo13->setMinimumContentsLength(14);
  Combo13->setMaxVisibleItems(20);
  (new QVBoxLayout(datum))->addWidget(Combo13);

  auto* geographic = new QGroupBox(T(435), page);
  Option4 = {new QRadioButton(T(26), geographic), new QRadioButton(T(27), geographic)};
  Option4[0]->setChecked(true);
  Combo14 = new QComboBox(geographic);
  for (const char* p : kPieceTexts) Combo14->addItem(QLatin1String(p));
  // No row is preselected. The inserters listen to activated, which also fires when the same row
  // is picked again, so one piece can be inserted several times.
  Combo14->setCurrentIndex(-1);
  auto* gl = new QGridLayout(geographic);
  gl->addWidget(Option4[0], 0, 0);
  gl->addWidget(Option4[1], 0, 1);
  gl->addWidget(Combo14, 1, 0, 1, 2);

  auto* rectangular = new QGroupBox(T(435), page);
  Option5 = {new QRadioButton(T(49), rectangular), new QRadioButton(T(32), rectangular),
             new QRadioButton(T(33), rectangular)};
  Option5[1]->setChecked(true);
  Combo15 = new QComboBox(rectangular);
  Combo15->setMaxVisibleItems(14);
  // The grid number travels as item data because the skipped 1 breaks the match with the row: row
  // 1 holds grid 2. Its name is looked up at 2 * 2 + 3 = 7, and a number past the end of the table
  // gives an empty row.
  for (int g = 0; g <= 14; ++g) {
    if (g == 1) continue;  // the user grid has no outside service
    const size_t n = size_t(2 * g + 3);
    Combo15->addItem(n < GridNames.size() ? GridNames[n] : QString(), g);
  }
  Combo15->setCurrentIndex(-1);
  auto* rl = new QGridLayout(rectangular);
  for (int i = 0; i < 3; ++i) rl->addWidget(Option5[size_t(i)], 0, i);
  rl->addWidget(Combo15, 1, 0, 1, 3);

  ErrorFrame = new QGroupBox(page);
  TextError = new QLineEdit(QStringLiteral("0"), ErrorFrame);
  TextError->setMaxLength(5);
  TextError->setFixedWidth(std::max(TextError->minimumSizeHint().width(),
                                    TextError->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 16));
  btError = {new QPushButton(QStringLiteral("x -->"), ErrorFrame), new QPushButton(QStringLiteral("y -->"), ErrorFrame)};
  auto* el = new QHBoxLayout(ErrorFrame);
  el->addWidget(TextError);
  el->addWidget(btError[0]);
  el->addWidget(btError[1]);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Text7, 1);
  nameRow->addWidget(Command15[0]);
  nameRow->addWidget(Command15[1]);
  nameRow->addWidget(Command16);

  auto* tokens = new QGridLayout;
  tokens->addWidget(datum, 0, 0);
  tokens->addWidget(geographic, 0, 1);
  tokens->addWidget(rectangular, 0, 2);
  tokens->addWidget(ErrorFrame, 1, 0, 1, 2);
  tokens->addWidget(Command17, 1, 2, Qt::AlignRight | Qt::AlignVCenter);

  auto* server = new QGroupBox(QStringLiteral("Tracker server"), page);
  CheckPortMapping = new QCheckBox(QStringLiteral("Let the router forward the server port (UPnP)"), server);
  TextAddressService = new QLineEdit(server);
  TextAddressService->setPlaceholderText(QStringLiteral("https://"));
  TextAddressService->setToolTip(QStringLiteral("The service that tells the external address; empty: none"));
  auto* sl = new QGridLayout(server);
  sl->addWidget(CheckPortMapping, 0, 0, 1, 2);
  sl->addWidget(new QLabel(QStringLiteral("External address service:"), server), 1, 0);
  sl->addWidget(TextAddressService, 1, 1);

  auto* top = new QVBoxLayout(page);
  top->addWidget(List2, 1);
  top->addLayout(nameRow);
  top->addWidget(Text6);
  top->addLayout(tokens);
  top->addWidget(server);

  // Both signals are needed: currentRowChanged follows the keyboard, while itemClicked also fires
  // on the row already current and so reloads its stored text over unsaved edits. A click on
  // another row may run List2_Click twice, with the same result.
  connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
  connect(List2, &QListWidget::currentRowChanged, this, [this] { List2_Click(); });
  for (int i = 0; i < 2; ++i)
    connect(Command15[size_t(i)], &QPushButton::clicked, this, [this, i] { Command15_Click(i); });
  connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
  connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
  connect(Combo13, &QComboBox::activated, this, [this] { Combo13_Click(); });
  connect(Combo14, &QComboBox::activated, this, [this] { Combo14_Click(); });
  connect(Combo15, &QComboBox::activated, this, [this] { Combo15_Click(); });
  for (int i = 0; i < 2; ++i)
    connect(btError[size_t(i)], &QPushButton::clicked, this, [this, i] { btError_Click(i); });
  return page;
}

namespace {
QString trackerSetting(const char* key) {
  return GetSetting(settings::kApplication, QStringLiteral("Tracker"), QString::fromLatin1(key), QString()).trimmed();
}
}  // namespace

// Checks the address before anything is written, so a false return leaves both tracker settings as
// they were. An empty address is valid and is saved as empty; otherwise the scheme must be http or
// https and a host must be present.
bool options::Tracker_Server_Step() {
  const QString service = TextAddressService->text().trimmed();
  if (!service.isEmpty()) {
    const QUrl url(service, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
      Msg_Box(QStringLiteral("The external address service must be an http:// or https:// address."),
              MsgStyle::OkOnly + MsgStyle::Exclamation, Product_Title());
      TextAddressService->setFocus();
      return false;
    }
  }
  SaveSetting(settings::kApplication, QStringLiteral("Tracker"), QStringLiteral("PortMapping"),
              CheckPortMapping->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveSetting(settings::kApplication, QStringLiteral("Tracker"), QStringLiteral("AddressService"), service);
  return true;
}

// The list has to be filled before the search, since the rows carry indexes into the arrays that
// filling builds. If no source has the id in InternetMapSource, no row is selected and the setting
// is left alone. Port mapping is ticked only for a stored "1", so a missing entry means off.
void options::Load_Internet() {
  CheckPortMapping->setChecked(trackerSetting("PortMapping") == u"1");
  TextAddressService->setText(trackerSetting("AddressService"));
  ErrorFrame->setTitle(T(1082) + QStringLiteral(" - ") + (ImperialUnits ? T(63) : T(60)));
  Fill_Internet_Map_List(true);
  for (int r = 0; r < List2->count(); ++r) {
    const int i = List2->item(r)->data(Qt::UserRole).toInt();
    if (i >= 0 && size_t(i) < InternetSourceIds.size() && InternetSourceIds[size_t(i)] == InternetMapSource) {
      Select_Internet_Row(r);
      return;
    }
  }
}

void options::Fill_Internet_Map_List(bool withDatums) {
  {
    // Blocked so that emptying the list cannot run List2_Click, which would change
    // InternetMapSource during the rebuild.
    const QSignalBlocker block(List2);
    List2->clear();
  }
  QString section = kSection;
  QStringList lines;
  Read_List_Section(section, lines);
  InternetSourceIds.assign(size_t(lines.size()), 0);
  InternetSourceNames.assign(size_t(lines.size()), QString());
  InternetSourceTemplates.assign(size_t(lines.size()), QString());
  for (const InternetSource& s : Read_Internet_Sources()) {
    if (s.line < 0 || s.line >= lines.size()) continue;
    const QSignalBlocker block(List2);
    auto* item = new QListWidgetItem(s.name);
    item->setData(Qt::UserRole, s.line);
    List2->addItem(item);
    InternetSourceIds[size_t(s.line)] = s.id;
    InternetSourceNames[size_t(s.line)] = s.name;
    InternetSourceTemplates[size_t(s.line)] = s.storedTemplate;
  }
  // Datums are loaded only when the tab is filled; saving or deleting a source passes false and so
  // keeps the datum the user had picked.
  if (withDatums) {
    const QSignalBlocker block(Combo13);
    Combo13->clear();
    QList<QPair<QString, int>> rows;
    // Sorting by name breaks the link between row and datum number, so the number goes along as
    // item data. The stable sort keeps equal names in number order.
    for (int n = 1; n <= MaxDatumIndex - 1; ++n) rows.append({optionsdlg::Datum_Name(std::int16_t(n)), n});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
      return QString::compare(x.first, y.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& r : rows) Combo13->addItem(r.first, r.second);
    // Looked up by datum number, not by row; if it is not in the list, findData gives -1 and
    // nothing is selected.
    Combo13->setCurrentIndex(Combo13->findData(217));
  }
}

// The signal is blocked and the handler called by hand, so that it runs exactly once, even when
// the row was already current and no signal would come.
void options::Select_Internet_Row(int row) {
  {
    const QSignalBlocker block(List2);
    List2->setCurrentRow(row);
  }
  List2_Click();
}

// Selecting a row is enough to change InternetMapSource; no button has to confirm it. The editor
// fields are then overwritten with the stored name and template.
void options::List2_Click() {
  QListWidgetItem* item = List2->currentItem();
  if (!item) return;
  const int i = item->data(Qt::UserRole).toInt();
  if (i < 0 || size_t(i) >= InternetSourceIds.size()) return;
  InternetMapSource = InternetSourceIds[size_t(i)];
  Text7->setText(InternetSourceNames[size_t(i)]);
  QString shown = InternetSourceTemplates[size_t(i)];
  shown.replace(kStoredBar, QLatin1Char('|'));
  Text6->setPlainText(shown);
}

// Index 1 saves the editor's text under the id of the selected row, index 0 under a new id. Both
// then share the same cleaning, check and reload.
void options::Command15_Click(int index) {
  std::int16_t id = 0;
  if (index == 1) {
    QListWidgetItem* item = List2->currentItem();
    if (List2->count() == 0 || !item) return;
    const int i = item->data(Qt::UserRole).toInt();
    if (i < 0 || size_t(i) >= InternetSourceIds.size()) return;
    id = InternetSourceIds[size_t(i)];
  } else {
    // A new source needs a name that is not blank and a template of more than 10 characters;
    // otherwise the click does nothing, without a message.
    if (Text7->text().trimmed().isEmpty() || Text6->toPlainText().size() <= 10) return;
    std::set<int> used;
    for (int r = 0; r < List2->count(); ++r) {
      const int i = List2->item(r)->data(Qt::UserRole).toInt();
      if (i >= 0 && size_t(i) < InternetSourceIds.size()) used.insert(InternetSourceIds[size_t(i)]);
    }
    // Takes the lowest free id: with 1, 2 and 4 in use it is 3. 32767 remains only when every id
    // below it is taken.
    id = 32767;
    for (int candidate = 1; candidate <= 32766; ++candidate)
      if (!used.count(candidate)) {
        id = std::int16_t(candidate);
        break;
      }
  }
  QString stored = Text6->toPlainText();
  // An entry is a single line with one separating bar, so bars in the template are swapped, line
  // breaks dropped and bars in the name deleted. Name "A|B" with template "x|y" is saved as
  // "AB|x§y".
  stored.replace(QLatin1Char('|'), kStoredBar);
  stored.remove(QLatin1Char('\r'));
  stored.remove(QLatin1Char('\n'));
  QString name = Text7->text().trimmed();
  name.remove(QLatin1Char('|'));
  // Only web addresses are stored: the opener hands them to the desktop.
  if (!Is_Safe_Internet_Template(stored)) {
    Show_Message(7, QString());
    return;
  }
  QString section = kSection;
  Set_List_Entry(section, id, name + QLatin1Char('|') + stored);
  // The reload can move lines, so the saved source is found again by its id and not by its old
  // row.
  Fill_Internet_Map_List(false);
  for (int r = 0; r < List2->count(); ++r) {
    const int i = List2->item(r)->data(Qt::UserRole).toInt();
    if (i >= 0 && size_t(i) < InternetSourceIds.size() && InternetSourceIds[size_t(i)] == id) {
      Select_Internet_Row(r);
      break;
    }
  }
}

void options::Command16_Click() {
  QListWidgetItem* item = List2->currentItem();
  if (!item) return;
  // Read before the reload, which empties the list and loses the current row. The row above is
  // selected afterwards: deleting row 2 selects row 1, deleting row 0 selects the new first row,
  // and that source becomes InternetMapSource.
  const int r = List2->currentRow();
  const int i = item->data(Qt::UserRole).toInt();
  if (i < 0 || size_t(i) >= InternetSourceIds.size()) return;
  QString section = kSection;
  Remove_List_Entry(section, InternetSourceIds[size_t(i)]);
  Fill_Internet_Map_List(false);
  if (List2->count() > 0) Select_Internet_Row(std::max(r - 1, 0));
}

void options::Combo13_Click() {
  const int r = Combo13->currentIndex();
  if (r < 0) return;
  QString text = Text6->toPlainText();
  // A template carries one datum token at its front, so old ones go first: picking datum 217 turns
  // "<D=5>abc" into "<D=217>abc".
  Remove_Tokens(text, QStringLiteral("<D="));
  Text6->setPlainText(QStringLiteral("<D=%1>").arg(Combo13->itemData(r).toInt()) + text);
  Text6->setFocus();
}

void options::Insert_Token(const QString& token) {
  QTextCursor cursor = Text6->textCursor();
  // A caret at 0 counts as not placed, which is where setPlainText leaves it, so the token goes to
  // the end. Anywhere else it goes in at the caret and replaces a selection.
  if (cursor.position() == 0) cursor.movePosition(QTextCursor::End);
  cursor.insertText(token);
  Text6->setTextCursor(cursor);  // the caret right after the token
  Text6->setFocus();
}

void options::Combo14_Click() {
  const int r = Combo14->currentIndex();
  if (r < 0 || r > 5) return;
  // The radio button gives the letter and the row gives the code: the first button with row 3
  // inserts "<Y=M1>".
  const QString letter = Option4[0]->isChecked() ? QStringLiteral("<Y=") : QStringLiteral("<X=");
  Insert_Token(letter + QLatin1String(kPieceCodes[r]) + QLatin1Char('>'));
}

void options::Combo15_Click() {
  const int r = Combo15->currentIndex();
  if (r < 0) return;
  const std::int16_t g = std::int16_t(Combo15->itemData(r).toInt());
  // The library is asked for the name of its current grid, so the picked grid is made current for
  // a moment. Both the global and the library's variables must be put back, or the rest of the
  // program would go on in the picked grid.
  const std::int16_t kept = CurrentGrid;
  CurrentGrid = g;
  qlrlib::LoadSystemVars(10, g);
  // Three blanks and a terminator; the token takes all three characters, including blanks the
  // library leaves in place.
  char code[4] = "   ";
  qlrlib::GridName(0, code);
  CurrentGrid = kept;
  qlrlib::LoadSystemVars(10, kept);
  const QString letter = Option5[0]->isChecked()   ? QStringLiteral("<Z=")
                         : Option5[1]->isChecked() ? QStringLiteral("<X=")
                                                   : QStringLiteral("<Y=");
  Insert_Token(letter + ansi::toUnicode(QByteArray(code, 3)) + QLatin1Char('>'));
}

void options::btError_Click(int index) {
  const double v = vb::Val(TextError->text());
  // The template holds whole metres. An entry of 100 yards gives 91.44, rounded to 91, while
  // metric input is rounded down, so -2.5 becomes -3. A result of 0 returns early and leaves an
  // existing token untouched.
  const double correction = ImperialUnits ? std::floor(v * 0.9144 + 0.5) : std::floor(v);
  if (correction == 0 || !std::isfinite(correction)) return;
  const QString letter = index == 0 ? QStringLiteral("<H=") : QStringLiteral("<V=");
  QString text = Text6->toPlainText();
  // Each direction has its own letter, so a new correction replaces the old one of that direction
  // and keeps the other.
  Remove_Tokens(text, letter);
  Text6->setPlainText(letter + QString::number(qint64(correction)) + QLatin1Char('>') + text);
  Text6->setFocus();
}

void options::Command17_Click() {
  Text6->setPlainText(QStringLiteral("http://www.") + Text6->toPlainText());
  // Replacing the text put the caret back at the start; it is moved to the end so that typing
  // continues after the address.
  QTextCursor cursor = Text6->textCursor();
  cursor.movePosition(QTextCursor::End);
  Text6->setTextCursor(cursor);
  Text6->setFocus();
}
