/*
 * Converts every file of one extension in a folder to another format by opening and saving each in
 * turn through the program's ordinary dispatchers. The two folder buttons must first supply origin
 * and target, each taken from a file picked or named in a dialog. Convert_Files then works through
 * the list in the user interface thread and handles waiting events between steps. Abort, Esc and
 * closing the window merely set LinkAbortRequested, which the loop tests after each step. Messages
 * shown during a step are also collected, to explain a failure in the list.
 */
#include "files/batch_conversion.h"

#include "files/format_table.h"
#include "core/new_project.h"
#include "core/program_state.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/resource_picture.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "files/dispatch_link.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString uiText(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// Paths are built by plain joining, so the folder must end in a slash. One that has it already
// comes back unchanged, so repeated calls do no harm; an empty folder stays empty.
QString withSeparator(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Passes every dialog on to the dialogs in use and keeps the texts of the messages shown,
// so that the list can say why a file was not converted.
class MessageWitness : public Dialogs {
 public:
  explicit MessageWitness(Dialogs& inner) : inner_(inner) {}
  // Only message boxes are recorded; the user still sees them and the answer is passed back
  // unchanged.
  int Message_Box(const MessageBoxRequest& request) override {
    texts << request.text;
    return inner_.Message_Box(request);
  }
  std::optional<QString> Input_Box(const InputBoxRequest& request) override { return inner_.Input_Box(request); }
  FileDialogResult File_Dialog(const FileDialogRequest& request) override { return inner_.File_Dialog(request); }
  std::optional<std::uint32_t> Colour_Dialog(const ColourDialogRequest& request) override {
    return inner_.Colour_Dialog(request);
  }
  std::optional<FontChoice> Font_Dialog(const FontDialogRequest& request) override { return inner_.Font_Dialog(request); }
  int Modal_Window(QDialog& window) override { return inner_.Modal_Window(window); }
  bool Printer_Setup(QPrinter& scratch) override { return inner_.Printer_Setup(scratch); }

  // The messages on one line each, one after the other.
  QString Said() const {
    QStringList lines;
    for (const QString& t : texts) lines << t.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts).join(u' ');
    return lines.join(QStringLiteral(" / "));
  }

  QStringList texts;

 private:
  // Held by reference, so the inner dialogs must outlive the witness.
  Dialogs& inner_;
};

// Runs one step of the batch (an open or a save); false when it failed, with what the
// dispatcher said about it.
template <class Step>
bool Witnessed(Step step, QString& said) {
  // Takes the dialogs in use before the scope below puts the witness in their place; the other way
  // round it would forward to itself.
  MessageWitness witness(Current_Dialogs());
  bool done;
  {
    // The inner block ends this scope while the witness still exists, so the dialogs in use do not
    // refer to a destroyed object.
    const ScopedDialogs scope(witness);
    done = step();
  }
  // Replaces the former text, so said belongs to the latest step alone.
  said = witness.Said();
  return done;
}

}  // namespace

convfiles::convfiles(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("convfiles"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setWindowTitle(uiText(1102));
  const QIcon folderIcon = Resource_Picture(1001);

  auto* origin = new QGroupBox(uiText(1103), this);
  Command3 = new QToolButton(origin);
  Command3->setIcon(folderIcon);
  Command3->setObjectName(QStringLiteral("Command3"));
  Text1 = new QLineEdit(origin);
  // Read-only because folder and extension are set together from one chosen file; typing here
  // would change the text but not OriginFolder.
  Text1->setReadOnly(true);
  auto* ol = new QHBoxLayout(origin);
  ol->addWidget(Command3);
  ol->addWidget(Text1, 1);

  auto* target = new QGroupBox(uiText(1104), this);
  Command4 = new QToolButton(target);
  Command4->setIcon(folderIcon);
  Command4->setObjectName(QStringLiteral("Command4"));
  Text2 = new QLineEdit(target);
  Text2->setReadOnly(true);
  auto* tl = new QHBoxLayout(target);
  tl->addWidget(Command4);
  tl->addWidget(Text2, 1);

  Label1 = new QLabel(this);
  Label3 = new QLabel(QStringLiteral("->"), this);
  Label2 = new QLabel(this);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(Label1);
  kinds->addWidget(Label3);
  kinds->addWidget(Label2);
  kinds->addStretch(1);

  List1 = new QListWidget(this);
  List1->setMinimumHeight(160);

  Command1 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), uiText(1105), this);
  Command5 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), uiText(728), this);
  Command2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), uiText(24), this);
  // Otherwise Enter in the dialog could press one of these buttons.
  for (QPushButton* b : {Command1, Command5, Command2}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command5);
  buttons->addStretch(1);
  buttons->addWidget(Command2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(origin);
  layout->addWidget(target);
  layout->addLayout(kinds);
  layout->addWidget(List1, 1);
  layout->addLayout(buttons);
  resize(460, 380);

  connect(Command3, &QToolButton::clicked, this, &convfiles::Command3_Click);
  connect(Command4, &QToolButton::clicked, this, &convfiles::Command4_Click);
  connect(Command1, &QPushButton::clicked, this, &convfiles::Convert_Files);
  connect(Command5, &QPushButton::clicked, this, &convfiles::Command5_Click);
  connect(Command2, &QPushButton::clicked, this, &convfiles::close);

  // Stays -1 while the window is open; closeEvent and the destructor both put it back to 0, the
  // latter also when no close event came.
  BatchConversionMode = -1;
  BatchConversionAnswer = 0;
  Converting = false;
}

convfiles::~convfiles() {
  BatchConversionMode = 0;
  BatchConversionAnswer = 0;
}

// Takes what follows the last dot, leaving out a dot at the very end of the name: "trip.old.gpx"
// gives "gpx". A name of one character or none gives an empty text.
QString convfiles::extensionOf(const QString& name) {
  if (name.size() <= 1) return QString();
  for (int i = int(name.size()) - 2; i >= 0; --i)
    if (name[i] == QLatin1Char('.')) return name.mid(i + 1);
  return name.mid(1);
}

// The chosen file only supplies a folder and an extension; the batch later takes all files of that
// kind there. Cancel or an empty extension leaves the earlier choice as it was.
void convfiles::Command3_Click() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Open;
  request.title = uiText(291);
  request.folder = Dialog_Start_Folder(OpenFolder);
  request.filter = Open_File_Filter();
  request.filterIndex = 0;
  const FileDialogResult chosen = Current_Dialogs().File_Dialog(request);
  if (!chosen.accepted || chosen.files.isEmpty()) return;
  const QString path = chosen.files.front();
  const QString title = QFileInfo(path).fileName();
  OriginExtension = title.size() > 1 ? extensionOf(title) : QString();
  if (!OriginExtension.isEmpty()) {
    OriginFolder = withSeparator(QFileInfo(path).absolutePath());
    Text1->setText(OriginFolder);
    Label1->setText(OriginExtension);
  }
}

void convfiles::Command4_Click() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.title = uiText(293);
  request.folder = Dialog_Start_Folder(SaveFolder);
  request.filter = Save_File_Filter();
  request.filterIndex = 0;
  request.fileName = uiText(130);
  const FileDialogResult chosen = Current_Dialogs().File_Dialog(request);
  if (!chosen.accepted || chosen.files.isEmpty()) return;
  const QString path = chosen.files.front();
  const QString title = QFileInfo(path).fileName();
  TargetExtension = title.size() > 1 ? extensionOf(title) : QString();
  if (!TargetExtension.isEmpty()) {
    TargetFolder = withSeparator(QFileInfo(path).absolutePath());
    Text2->setText(TargetFolder);
    Label2->setText(TargetExtension);
    // The save dispatcher takes the variant of the target (map, Magellan, Waypoint+) from it.
    SaveDialogFileType = std::int16_t(chosen.filterIndex);
  }
}

// Interrupts nothing by itself: a running open or save finishes before the loop sees the flag.
void convfiles::Command5_Click() { LinkAbortRequested = -1; }

void convfiles::Convert_Files() {
  // processEvents below lets the button be clicked again during a batch; this keeps a second run
  // from starting inside the first.
  if (Converting) return;
  if (OriginExtension.isEmpty() || TargetExtension.isEmpty() || OriginFolder.isEmpty() || TargetFolder.isEmpty()) return;
  OriginFolder = withSeparator(OriginFolder);
  TargetFolder = withSeparator(TargetFolder);
  List1->setFocus();
  // Esc or Abort may have set the flag while no batch was running; left standing, it would stop
  // this one after its first file is read.
  LinkAbortRequested = 0;
  List1->clear();

  QDir origin(OriginFolder);
  // The list is complete before the first save, so files written during the batch do not join it.
  const QStringList found = origin.entryList({QStringLiteral("*.") + OriginExtension}, QDir::Files, QDir::Name);
  QStringList bases;
  for (const QString& name : found) {
    // Only the exact extension: "*.txt" would also find "a.txt2" on some systems.
    if (name.right(OriginExtension.size() + 1).compare(QLatin1Char('.') + OriginExtension, Qt::CaseInsensitive) != 0)
      continue;
    // The base keeps its dot: "trip.gpx" gives "trip.", and with the target "wpt" the result is
    // "trip.wpt".
    bases << name.left(name.size() - OriginExtension.size());
  }
  if (bases.isEmpty()) return;

  Converting = true;
  for (int n = 1; n <= bases.size(); ++n) {
    const QString& base = bases[n - 1];
    if (n < 20000) {
      // The last three texts go in with one arg call, so a file name containing "%3" is not taken
      // for a place marker.
      List1->addItem(QStringLiteral("%1 : %2%3 -> %4").arg(n).arg(base, OriginExtension, TargetExtension));
      List1->scrollToBottom();
    }
    // A file not converted is marked in its line with the reason the dispatcher gave.
    QListWidgetItem* line = n < 20000 ? List1->item(List1->count() - 1) : nullptr;
    QString said;
    // Captures by reference, so it reports what the latest step left in said. From file 20000 on
    // there is no line, and a failure goes unlisted.
    const auto failed = [&] {
      if (line) line->setText(line->text() + QStringLiteral(" : ") + uiText(1082) + (said.isEmpty() ? QString() : QStringLiteral(" (") + said + u')'));
    };
    const OpenRequest request{{OriginFolder + base + OriginExtension}, true};
    const bool read = Witnessed([&request] { return Open_Data_File(request, false); }, said);
    // A file that could not be read leaves its target as it was.
    if (!read) failed();
    // Lets clicks on Abort, Esc and the close box take effect. An abort seen here, after reading,
    // leaves the current file unsaved.
    QCoreApplication::processEvents();
    if (LinkAbortRequested) break;
    if (read) {
      // Save_Data_File is given no name; the target is set here, and only after a successful read.
      CurrentFileName = TargetFolder + base + TargetExtension;
      if (!Witnessed([] { return Save_Data_File(false); }, said)) failed();
    }
    QCoreApplication::processEvents();
    if (LinkAbortRequested) break;
  }
  // A new document after the batch; with no window to ask in, the data simply go.
  if (Main_Window().Owner()) {
    Dispatch_Link().New_Document();
  } else {
    Clear_All_Data();
    DataModified = 0;
  }
  // Lowered last, so that until the data are cleared a close is still refused and no second run
  // can start.
  Converting = false;
}

// During a batch, closing only asks for an abort and the window stays; the user closes it again
// once the loop has ended.
void convfiles::closeEvent(QCloseEvent* e) {
  if (Converting) {
    LinkAbortRequested = -1;
    e->ignore();
    return;
  }
  BatchConversionMode = 0;
  BatchConversionAnswer = 0;
  LinkAbortRequested = 0;
  e->accept();
  // Calls done directly because reject is overridden to request an abort and would leave exec
  // running.
  QDialog::done(QDialog::Rejected);
}

// Esc is the Abort button's key; it never closes the window.
void convfiles::reject() { LinkAbortRequested = -1; }

// Returns once the window is closed; its destructor then resets the batch mode.
void Show_Batch_Conversion(QWidget* owner) {
  convfiles window(owner);
  window.exec();
}
