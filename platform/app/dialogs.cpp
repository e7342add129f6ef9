/*
 * Carries each question to the user as a request value to the Dialogs object in use, which shows
 * it with Qt, declines it unattended or answers it from a script. Msg_Box and Input_Box are short
 * ways into that path. Parse_Filter reads the filter texts for the whole file, and the order of
 * its entries ties together Qt's filter list, the extension lookup and the 1-based index in a file
 * result.
 */
#include "platform/app/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <QFontDialog>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpacerItem>
#include <QPushButton>
#include <QTextStream>

#include "platform/installed.h"

namespace {


// Built at the first call and kept until the program exits, so the reference stays valid between
// calls.
QtDialogs& Qt_Dialogs() {
  static QtDialogs dialogs;
  return dialogs;
}

// Boxes put CR, LF or CRLF between lines; Qt wants LF.
QString Display_Text(QString text) {
  // CRLF has to go first: with the lone CR replaced before it, "a\r\nb" would become "a\n\nb" and
  // show an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// A box without an Esc answer (Yes/No, Abort/Retry/Ignore) can only be left by a button.
class MessageBox : public QMessageBox {
 public:
  MessageBox(Icon icon, const QString& title, const QString& text, bool dismissable, QWidget* parent)
      : QMessageBox(icon, title, text, NoButton, parent), dismissable_(dismissable) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Without this Qt picks an escape button itself when none is set: of Yes and No it takes No,
    // the only button with that role, and Esc would answer a question that needs a choice.
    if (!dismissable_ && e->key() == Qt::Key_Escape) return e->accept();
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    // An ignored close event keeps the box open, so the title bar's close button does nothing
    // here.
    if (!dismissable_) return e->ignore();
    QMessageBox::closeEvent(e);
  }

 private:
  // False when the request's escapeAnswer is 0.
  bool dismissable_;
};

// Room a window manager's title bar takes beside the title: icon, close, minimise, maximise.
constexpr int kTitleBarButtons = 160;

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* Dialog_Parent() { return QApplication::activeWindow(); }

// Red is the low byte: 0x0080FF gives red 255, green 128, blue 0. The top byte is ignored here and
// left 0 by To_Colorref, which also drops any alpha.
QColor To_QColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
std::uint32_t To_Colorref(const QColor& c) {
  return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// One entry of a filter; once parsed it has at least one pattern.
struct FilterEntry {
  QString description;
  QStringList patterns;
};

// "Tracks|*.gpx; *.kml|All|*.*" has four parts and gives two entries: Tracks with "*.gpx" and
// "*.kml", and All with "*". A last description without a patterns part is dropped, and an empty
// filter gives no entries.
std::vector<FilterEntry> Parse_Filter(const QString& filter) {
  std::vector<FilterEntry> entries;
  const QStringList parts = filter.split(u'|');
  // Pairs of description and patterns; a closing "|" leaves an empty last part.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    FilterEntry e;
    e.description = parts[i];
    for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      if (!t.isEmpty()) e.patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    // An entry with blank patterns matches everything instead of being left out, so the 1-based
    // indexes of the entries after it do not shift.
    if (e.patterns.isEmpty()) e.patterns << QStringLiteral("*");
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

// Each part of the style is cut out with its own mask. For 292 (4 + 32 + 256) the low four bits
// give 4, Yes and No; 0x70 gives 32, the question icon; 0x300 gives 256, shifted to 1, so No is
// the default. escapeAnswer stays 0 there, as the box has no Cancel.
MessageBoxRequest MessageBoxRequest::FromStyle(int style, const QString& caption, const QString& text) {
  using namespace MsgAnswer;
  MessageBoxRequest r;
  r.caption = caption;
  r.text = text;
  switch (style & 15) {
    case MsgStyle::OkCancel: r.buttons = {Ok, Cancel}; r.escapeAnswer = Cancel; break;
    case MsgStyle::AbortRetryIgnore: r.buttons = {Abort, Retry, Ignore}; break;
    case MsgStyle::YesNoCancel: r.buttons = {Yes, No, Cancel}; r.escapeAnswer = Cancel; break;
    case MsgStyle::YesNo: r.buttons = {Yes, No}; break;
    case MsgStyle::RetryCancel: r.buttons = {Retry, Cancel}; r.escapeAnswer = Cancel; break;
    default: r.buttons = {Ok}; r.escapeAnswer = Ok; break;
  }
  // The icon is one number, not a set of flags: 48 is Exclamation, although its bits are those of
  // Critical and Question together.
  switch (style & 0x70) {
    case MsgStyle::Critical: r.icon = MsgIcon::Critical; break;
    case MsgStyle::Question: r.icon = MsgIcon::Question; break;
    case MsgStyle::Exclamation: r.icon = MsgIcon::Warning; break;
    case MsgStyle::Information: r.icon = MsgIcon::Information; break;
    default: r.icon = MsgIcon::None; break;
  }
  const int wanted = (style & 0x300) >> 8;
  // Keeps the index inside buttons, which Default_Answer reads without a check. Ok and Cancel with
  // DefaultButton3 ask for index 2 of two buttons and get 0.
  r.defaultButton = wanted < int(r.buttons.size()) ? wanted : 0;
  return r;
}

Dialogs& Current_Dialogs() {
  return Installed<Dialogs>::Or([]() -> Dialogs& { return Qt_Dialogs(); });
}

Dialogs* Install_Dialogs(Dialogs* d) {
  return Installed<Dialogs>::Install(d);
}

int Msg_Box(const QString& text, int style, const QString& caption) {
  return Current_Dialogs().Message_Box(MessageBoxRequest::FromStyle(style, caption, text));
}

QString Input_Box(const QString& prompt, const QString& caption, const QString& defaultText) {
  // A cancelled box and an empty text that was confirmed both come back empty; a caller that must
  // tell them apart has to use the optional from Current_Dialogs().Input_Box.
  return Current_Dialogs().Input_Box({caption, prompt, defaultText}).value_or(QString());
}

// The list keeps the order and number of the parsed entries; File_Dialog uses one index for both.
QStringList Qt_Name_Filters(const QString& filter) {
  QStringList out;
  for (const FilterEntry& e : Parse_Filter(filter))
    out << e.description + QStringLiteral(" (") + e.patterns.join(u' ') + u')';
  return out;
}

QString Filter_Extension(const QString& filter, int index) {
  const std::vector<FilterEntry> entries = Parse_Filter(filter);
  if (index < 1 || size_t(index) > entries.size()) return QString();
  const QString first = entries[size_t(index - 1)].patterns.value(0);
  // "*.*" fails this test too, since Parse_Filter has already made it "*".
  if (!first.startsWith(QLatin1String("*."))) return QString();
  const QString ext = first.mid(2);
  // "*.tar.gz" gives "tar.gz", while "*.gp?" gives nothing, because a wildcard cannot be part of a
  // real file name's extension.
  return ext.contains(u'*') || ext.contains(u'?') ? QString() : ext;
}

// ---- Qt

int QtDialogs::Message_Box(const MessageBoxRequest& request) {
  // One table serves both directions, so a new answer needs a single row here. An answer that is
  // not listed gets an OK button, and a button that is not listed reads back as 0, which is no
  // MsgAnswer value.
  static const std::pair<int, QMessageBox::StandardButton> kButtons[] = {
      {MsgAnswer::Ok, QMessageBox::Ok},         {MsgAnswer::Cancel, QMessageBox::Cancel},
      {MsgAnswer::Abort, QMessageBox::Abort},   {MsgAnswer::Retry, QMessageBox::Retry},
      {MsgAnswer::Ignore, QMessageBox::Ignore}, {MsgAnswer::Yes, QMessageBox::Yes},
      {MsgAnswer::No, QMessageBox::No}};
  auto standard = [](int answer) {
    for (const auto& [a, b] : kButtons)
      if (a == answer) return b;
    return QMessageBox::Ok;
  };
  auto answerOf = [](QMessageBox::StandardButton b) {
    for (const auto& [a, s] : kButtons)
      if (s == b) return a;
    return 0;
  };

  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (request.icon) {
    case MsgIcon::Critical: icon = QMessageBox::Critical; break;
    case MsgIcon::Question: icon = QMessageBox::Question; break;
    case MsgIcon::Warning: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::None: break;
  }
  // An escapeAnswer of 0 makes the box one that only its buttons can close.
  MessageBox box(icon, request.caption, Display_Text(request.text), request.escapeAnswer != 0, Dialog_Parent());
  box.setTextFormat(Qt::PlainText);  // texts such as "<<  Abort  >>" are shown as they are
  box.setWindowModality(Qt::ApplicationModal);
  std::vector<int> buttons = request.buttons;
  // Same fallback as Default_Answer, which gives Ok for an empty list.
  if (buttons.empty()) buttons = {MsgAnswer::Ok};
  for (size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* b = box.addButton(standard(buttons[i]));
    if (int(i) == request.defaultButton) box.setDefaultButton(b);
    if (buttons[i] == request.escapeAnswer) box.setEscapeButton(b);
  }
  // The box is wide enough for its title beside the title bar's buttons, so that a short text
  // does not cut the title to "GP...nt".
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    QFont bold = box.font();
    bold.setBold(true);
    // For a title 240 pixels wide in bold the spacer asks for 400. It sits in a new row across all
    // columns with height 0, so it widens the box without adding a visible line.
    const int room = QFontMetrics(bold).horizontalAdvance(request.caption) + kTitleBarButtons;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  box.exec();
  // With no button clicked the lookup gets NoButton and gives 0, which leads to the fallbacks
  // below: the answer of Esc, then that of Enter.
  const int answer = answerOf(box.standardButton(box.clickedButton()));
  // Closed without a button (only possible where Esc is allowed).
  return answer ? answer : (request.escapeAnswer ? request.escapeAnswer : request.Default_Answer());
}

std::optional<QString> QtDialogs::Input_Box(const InputBoxRequest& request) {
  QInputDialog dlg(Dialog_Parent());
  dlg.setWindowTitle(request.caption);
  dlg.setLabelText(Display_Text(request.prompt));
  if (auto* label = dlg.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);  // prompts may name data
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextValue(request.defaultText);
  dlg.setWindowModality(Qt::ApplicationModal);
  // Only a cancelled dialog gives nullopt; an empty text confirmed with OK is returned as an empty
  // string.
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

namespace {

// A file dialog that takes the extension of the type chosen when it is accepted, however
// the type was chosen.
class TypedFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  // Set only for saving; while it is empty, accept leaves the suffix alone.
  std::function<QString()> typeExtension;
  void accept() override {
    // Asked at the last moment, because the user may change the type until then.
    // QFileDialog::accept uses the suffix to complete the name: "walk" with a type of "*.gpx"
    // becomes "walk.gpx". An empty extension leaves the name as typed.
    if (typeExtension) setDefaultSuffix(typeExtension());
    QFileDialog::accept();
  }
};

}  // namespace

namespace {

// Qt's own file dialog opens small, its size, type and date columns cut: it gets room for
// them on the screen it opens on, and those columns take the width of what they show.
void Size_File_Dialog(QFileDialog& dlg) {
  // A dialog with no parent is measured against the primary screen, and with no screen at all
  // against 1024 by 768.
  const QScreen* screen = dlg.parentWidget() ? dlg.parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // At most nine tenths of the free area: 1920 by 1080 gives 900 by 560, and 800 by 600 gives 720
  // by 540.
  dlg.resize(std::min(room.width() * 9 / 10, 900), std::min(room.height() * 9 / 10, 560));
  // The list is looked up by the object name it has inside Qt's own dialog; where there is none,
  // just the size is set.
  if (auto* list = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = list->header();
    // Must be off, or the last column would take the spare width that is meant for the name
    // column, the stretched column 0.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

FileDialogResult QtDialogs::File_Dialog(const FileDialogRequest& request) {
  TypedFileDialog dlg(Dialog_Parent(), request.title, request.folder);
  // The list shows the descriptions as they stand; the patterns in brackets only filter.
  // Set before the filters, which Qt then lists (and reports) without their patterns.
  dlg.setOption(QFileDialog::HideNameFilterDetails);
  const std::vector<FilterEntry> entries = Parse_Filter(request.filter);
  // Made from the same text as entries, so index i means the same entry in both lists below.
  const QStringList filters = Qt_Name_Filters(request.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // An index outside 1 to the number of entries selects the first one, so filters[index - 1]
    // stays in range.
    const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
    dlg.selectNameFilter(filters[index - 1]);
  }
  switch (request.mode) {
    case FileDialogRequest::Mode::Open:
      dlg.setAcceptMode(QFileDialog::AcceptOpen);
      // Without fileMustExist a name that does not exist yet can be opened. OpenMultiple takes
      // existing files whatever the flag says.
      dlg.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
      break;
    case FileDialogRequest::Mode::OpenMultiple:
      dlg.setAcceptMode(QFileDialog::AcceptOpen);
      dlg.setFileMode(QFileDialog::ExistingFiles);
      break;
    case FileDialogRequest::Mode::Save:
      dlg.setAcceptMode(QFileDialog::AcceptSave);
      dlg.setFileMode(QFileDialog::AnyFile);
      // Qt asks before overwriting unless told not to, hence the negation.
      dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
      // A name typed without an extension takes the chosen type's, before the overwrite check.
      dlg.typeExtension = [&] {
        // The lambda holds references to locals of this function, which is sound because the
        // dialog runs and ends inside it.
        const QString chosen = dlg.selectedNameFilter();
        for (size_t i = 0; i < entries.size(); ++i)
          if (chosen == filters[qsizetype(i)] || chosen == entries[i].description.trimmed())
            return Filter_Extension(request.filter, int(i) + 1);
        return QString();
      };
      break;
  }
  if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
  Size_File_Dialog(dlg);
  dlg.setWindowModality(Qt::ApplicationModal);
  FileDialogResult result;
  // A cancelled dialog returns the default result: not accepted, no files, filter index 0.
  if (dlg.exec() != QDialog::Accepted) return result;
  result.files = dlg.selectedFiles();
  result.accepted = !result.files.isEmpty();
  // Qt may report the type with its patterns or as the bare description, so both forms are
  // compared. The first match wins, so of two entries with equal descriptions the earlier one can
  // be reported.
  const QString chosen = dlg.selectedNameFilter();
  // 0 stands for a request without a filter; with one, the first entry holds unless a match below
  // replaces it.
  result.filterIndex = filters.isEmpty() ? 0 : 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (chosen == filters[qsizetype(i)] || chosen == entries[i].description.trimmed()) {
      result.filterIndex = int(i) + 1;
      break;
    }
  }
  return result;
}

std::optional<std::uint32_t> QtDialogs::Colour_Dialog(const ColourDialogRequest& request) {
  QColorDialog dlg(To_QColor(request.colour), Dialog_Parent());
  if (!request.title.isEmpty()) dlg.setWindowTitle(request.title);
  dlg.setWindowModality(Qt::ApplicationModal);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return To_Colorref(dlg.selectedColor());
}

std::optional<FontChoice> QtDialogs::Font_Dialog(const FontDialogRequest& request) {
  QFont font(request.initial.face);
  // Qt takes only sizes above 0; for others the font keeps its default size.
  if (request.initial.pointSize > 0) font.setPointSizeF(request.initial.pointSize);
  font.setBold(request.initial.bold);
  font.setItalic(request.initial.italic);
  font.setUnderline(request.initial.underline);
  font.setStrikeOut(request.initial.strikeOut);
  QFontDialog dlg(font, Dialog_Parent());
  if (!request.title.isEmpty()) dlg.setWindowTitle(request.title);
  dlg.setWindowModality(Qt::ApplicationModal);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  const QFont f = dlg.selectedFont();
  FontChoice c = request.initial;  // Qt's font dialog offers no colour: the colour stays
  c.face = f.family();
  c.pointSize = f.pointSizeF();
  c.bold = f.bold();
  c.italic = f.italic();
  // Without effects the caller's underline and strike-out come back unchanged, whatever was ticked
  // in the dialog.
  if (request.effects) {
    c.underline = f.underline();
    c.strikeOut = f.strikeOut();
  }
  return c;
}

// ---- unattended

int UnattendedDialogs::Message_Box(const MessageBoxRequest& request) {
  // simplified() turns line breaks and runs of spaces into single spaces, so each message takes
  // one line of the output.
  QTextStream(stderr) << "qlr: " << request.text.simplified() << '\n';
  return request.escapeAnswer ? request.escapeAnswer : request.Default_Answer();
}
std::optional<QString> UnattendedDialogs::Input_Box(const InputBoxRequest&) { return std::nullopt; }
FileDialogResult UnattendedDialogs::File_Dialog(const FileDialogRequest&) { return {}; }
std::optional<std::uint32_t> UnattendedDialogs::Colour_Dialog(const ColourDialogRequest&) { return std::nullopt; }
std::optional<FontChoice> UnattendedDialogs::Font_Dialog(const FontDialogRequest&) { return std::nullopt; }
// The window is not run, so callers see the same result as when a user rejects it.
int UnattendedDialogs::Modal_Window(QDialog&) { return QDialog::Rejected; }

bool UnattendedDialogs::Printer_Setup(QPrinter&) { return false; }

// ---- scripted

template <class T>
T ScriptedDialogs::Take(std::deque<T>& queue, T whenEmpty) {
  // An empty queue is no error: the caller passes the value that stands for an unscripted dialog.
  if (queue.empty()) return whenEmpty;
  // Copied before pop_front, which destroys the element that front() refers to.
  T v = queue.front();
  queue.pop_front();
  return v;
}

QStringList ScriptedDialogs::messageTexts() const {
  QStringList texts;
  for (const Shown& s : shown_)
    if (s.kind == Shown::Kind::Message) texts << s.message.text;
  return texts;
}

// Forgets the record and the queued answers. The window drivers and the printer script stay
// installed.
void ScriptedDialogs::Clear() {
  shown_.clear();
  problems_.clear();
  messageAnswers_.clear();
  inputAnswers_.clear();
  fileAnswers_.clear();
  colourAnswers_.clear();
  fontAnswers_.clear();
}

int ScriptedDialogs::Message_Box(const MessageBoxRequest& request) {
  Shown s{Shown::Kind::Message, request, {}, {}, {}, {}};
  // Recorded before the answer is chosen, so the box is listed even when its script turns out to
  // be wrong.
  shown_.push_back(std::move(s));
  // With nothing queued the box behaves as if Enter had been pressed.
  const int scripted = Take(messageAnswers_, int(kEnter));
  if (scripted == kEnter) return request.Default_Answer();
  if (scripted == kEscape) {
    if (request.escapeAnswer) return request.escapeAnswer;
    problems_ << QStringLiteral("Esc pressed on a box that cannot be dismissed: ") + request.text;
    return request.Default_Answer();
  }
  // The answer must be one of the box's buttons: Yes (6) scripted for a box of Ok and Cancel is
  // used up, noted as a problem, and the default button's answer is returned.
  for (int b : request.buttons)
    if (b == scripted) return b;
  problems_ << QStringLiteral("answer %1 is no button of the box: ").arg(scripted) + request.text;
  return request.Default_Answer();
}

std::optional<QString> ScriptedDialogs::Input_Box(const InputBoxRequest& request) {
  shown_.push_back(Shown{Shown::Kind::Input, {}, request, {}, {}, {}});
  // Two cases cancel: nothing queued, and a queued nullopt, which is a scripted Cancel. The latter
  // has to be removed, or it would cancel each later box as well.
  if (inputAnswers_.empty() || !inputAnswers_.front()) {
    if (!inputAnswers_.empty()) inputAnswers_.pop_front();
    return std::nullopt;
  }
  const QString text = *inputAnswers_.front();
  inputAnswers_.pop_front();
  return text;
}

FileDialogResult ScriptedDialogs::File_Dialog(const FileDialogRequest& request) {
  shown_.push_back(Shown{Shown::Kind::File, {}, {}, request, {}, {}});
  // The scripted result is handed over as it is, with no check against the request's mode or
  // filter.
  return Take(fileAnswers_, FileDialogResult{});
}

std::optional<std::uint32_t> ScriptedDialogs::Colour_Dialog(const ColourDialogRequest& request) {
  shown_.push_back(Shown{Shown::Kind::Colour, {}, {}, {}, request, {}});
  return Take(colourAnswers_, std::optional<std::uint32_t>());
}

std::optional<FontChoice> ScriptedDialogs::Font_Dialog(const FontDialogRequest& request) {
  shown_.push_back(Shown{Shown::Kind::Font, {}, {}, {}, {}, request});
  // Same rule as for the input box: a queued nullopt is one scripted Cancel and is used up.
  if (fontAnswers_.empty() || !fontAnswers_.front()) {
    if (!fontAnswers_.empty()) fontAnswers_.pop_front();
    return std::nullopt;
  }
  const FontChoice font = *fontAnswers_.front();
  fontAnswers_.pop_front();
  return font;
}

// Blocks in the window's own event loop until it is closed; the window still belongs to the
// caller.
int QtDialogs::Modal_Window(QDialog& window) { return window.exec(); }

bool QtDialogs::Printer_Setup(QPrinter& scratch) {
  QPrintDialog dialog(&scratch, QApplication::activeWindow());
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
  return dialog.exec() == QDialog::Accepted;
}

// One script answers every call and is not used up, unlike the queued answers.
bool ScriptedDialogs::Printer_Setup(QPrinter& scratch) { return printerSetup_ && printerSetup_(scratch); }

int ScriptedDialogs::Modal_Window(QDialog& window) {
  // typeid of the reference gives the window's actual class, so the match is exact: a window of a
  // class derived from W does not find W's driver and goes on to the general one.
  if (const auto of = driveOf_.find(typeid(window)); of != driveOf_.end()) {
    of->second(window);
    // The driver works a window that was not run, so the result is whatever its accept, reject or
    // done call has set. A new window that the driver does not finish reports 0, which is
    // Rejected.
    return window.result();
  }
  // With no driver at all this waits for someone, or some timer or posted event, to close the
  // window.
  if (!drive_) return window.exec();
  drive_(window);
  return window.result();
}
