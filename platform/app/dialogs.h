#pragma once
// Message boxes, input boxes, the common dialogs (file, colour, font) and the program's own
// modal windows behind one seam: the program shows Qt's dialogs, tests install
// ScriptedDialogs that record and answer. Every modal question the program asks goes
// through Current_Dialogs().

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <typeindex>
#include <vector>

class QDialog;
class QPrinter;

// Message-box style values, summed as buttons + icon + default button.
namespace MsgStyle {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
}  // namespace MsgStyle

// The answer of each button.
namespace MsgAnswer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace MsgAnswer

enum class MsgIcon { None, Critical, Question, Warning, Information };

struct MessageBoxRequest {
  QString caption;
  QString text;               // as composed; CR, LF and CRLF all break lines
  std::vector<int> buttons;   // the answers of the buttons, in order (e.g. Yes, No, Cancel)
  MsgIcon icon = MsgIcon::None;
  int defaultButton = 0;      // index into buttons: the answer of Enter
  int escapeAnswer = 0;       // the answer of Esc or closing the box; 0 = the box cannot be dismissed

  // Decodes a style value; unknown button sets fall back to OK alone, a default past the
  // last button to the first.
  static MessageBoxRequest FromStyle(int style, const QString& caption, const QString& text);
  int Default_Answer() const { return buttons.empty() ? MsgAnswer::Ok : buttons[size_t(defaultButton)]; }
};

struct InputBoxRequest {
  QString caption;
  QString prompt;
  QString defaultText;
};

struct FileDialogRequest {
  enum class Mode { Open, OpenMultiple, Save };
  Mode mode = Mode::Open;
  QString title;
  QString folder;            // initial folder; empty = the dialog's own choice
  QString fileName;          // proposed name
  QString filter;            // "description|patterns|description|patterns..." (patterns split by ';')
  int filterIndex = 0;       // 1-based entry of filter preselected; 0 or out of range = the first
  bool overwritePrompt = false;
  bool fileMustExist = false;
};

struct FileDialogResult {
  bool accepted = false;
  QStringList files;         // full paths; one unless Mode::OpenMultiple
  int filterIndex = 0;       // 1-based entry of filter chosen
};

struct ColourDialogRequest {
  QString title;
  std::uint32_t colour = 0;  // COLORREF, red in the low byte
  bool fullOpen = false;     // custom-colour part shown at once
  bool preventFullOpen = false;
};

struct FontChoice {
  QString face;
  double pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint32_t colour = 0;  // COLORREF
};

struct FontDialogRequest {
  QString title;
  FontChoice initial;
  bool effects = false;      // underline, strike-out and colour offered
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Returns the answer of the button pressed (MsgAnswer).
  virtual int Message_Box(const MessageBoxRequest& request) = 0;
  // nullopt when cancelled.
  virtual std::optional<QString> Input_Box(const InputBoxRequest& request) = 0;
  virtual FileDialogResult File_Dialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::uint32_t> Colour_Dialog(const ColourDialogRequest& request) = 0;
  virtual std::optional<FontChoice> Font_Dialog(const FontDialogRequest& request) = 0;
  // Runs one of the program's own windows modally; its result (QDialog::DialogCode).
  virtual int Modal_Window(QDialog& window) = 0;
  // The printer set-up: edits the scratch printer; true when the user confirmed.
  virtual bool Printer_Setup(QPrinter& scratch) = 0;
};

// The dialogs in use: Qt's unless another implementation is installed.
Dialogs& Current_Dialogs();
// Installs d (not owned) in place of Qt's dialogs; nullptr goes back to them. Returns the
// implementation installed before (nullptr for Qt's).
Dialogs* Install_Dialogs(Dialogs* d);

// The Basic-style calls: MsgBox(text, style, caption) and InputBox (Cancel gives "").
int Msg_Box(const QString& text, int style, const QString& caption);
QString Input_Box(const QString& prompt, const QString& caption, const QString& defaultText = QString());

// A Windows-style filter as Qt name filters "description (pattern pattern)", one per entry;
// "*.*" becomes "*", which matches every file here as it does there.
QStringList Qt_Name_Filters(const QString& filter);
// The extension of entry index (1-based) of a filter: its first pattern "*.gpx" gives "gpx";
// empty for a pattern that matches any name and for an index outside the filter.
QString Filter_Extension(const QString& filter, int index);

// The real dialogs.
class QtDialogs : public Dialogs {
 public:
  int Message_Box(const MessageBoxRequest& request) override;
  std::optional<QString> Input_Box(const InputBoxRequest& request) override;
  FileDialogResult File_Dialog(const FileDialogRequest& request) override;
  std::optional<std::uint32_t> Colour_Dialog(const ColourDialogRequest& request) override;
  std::optional<FontChoice> Font_Dialog(const FontDialogRequest& request) override;
  int Modal_Window(QDialog& window) override;
  bool Printer_Setup(QPrinter& scratch) override;
};

// When nobody is at the screen to answer (the program ends with the session or on a
// signal): a message goes to the standard error and gets the answer of Esc (else of Enter),
// and every other dialog is cancelled without being shown.
class UnattendedDialogs : public Dialogs {
 public:
  int Message_Box(const MessageBoxRequest& request) override;
  std::optional<QString> Input_Box(const InputBoxRequest& request) override;
  FileDialogResult File_Dialog(const FileDialogRequest& request) override;
  std::optional<std::uint32_t> Colour_Dialog(const ColourDialogRequest& request) override;
  std::optional<FontChoice> Font_Dialog(const FontDialogRequest& request) override;
  int Modal_Window(QDialog& window) override;
  bool Printer_Setup(QPrinter& scratch) override;
};

// Records every dialog that would be shown and answers from scripts, in order. With no
// scripted answer left a message box answers with its default button and every other
// dialog is cancelled. An answer a box cannot give is noted in problems().
class ScriptedDialogs : public Dialogs {
 public:
  static constexpr int kEnter = -1;   // press Enter: the default button
  static constexpr int kEscape = -2;  // press Esc

  struct Shown {
    enum class Kind { Message, Input, File, Colour, Font } kind;
    MessageBoxRequest message;
    InputBoxRequest input;
    FileDialogRequest file;
    ColourDialogRequest colour;
    FontDialogRequest font;
  };

  void Answer_Message(int answer) { messageAnswers_.push_back(answer); }
  void Answer_Input(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
  void Answer_File(FileDialogResult result) { fileAnswers_.push_back(std::move(result)); }
  void Answer_Colour(std::optional<std::uint32_t> colour) { colourAnswers_.push_back(colour); }
  void Answer_Font(std::optional<FontChoice> font) { fontAnswers_.push_back(std::move(font)); }

  // Works each modal window of the program in place of a user (ticks its boxes, presses
  // its buttons); the window's result is the answer. Without a driver the window runs.
  void Drive_Modal_Windows(std::function<void(QDialog& window)> drive) { drive_ = std::move(drive); }
  // Works each modal window of class W with drive, ahead of the driver of every window;
  // an empty drive leaves windows of that class to it again.
  template <class W>
  void Drive_Windows_Of(std::function<void(W& window)> drive) {
    if (!drive) {
      driveOf_.erase(typeid(W));
      return;
    }
    driveOf_[typeid(W)] = [drive = std::move(drive)](QDialog& window) { drive(static_cast<W&>(window)); };
  }

  // Answers every printer set-up (the script edits the scratch printer; true = OK). Without
  // one the set-up is cancelled.
  void Answer_Printer_Setup(std::function<bool(QPrinter& scratch)> answer) { printerSetup_ = std::move(answer); }

  const std::vector<Shown>& shown() const { return shown_; }
  QStringList messageTexts() const;  // the texts of the message boxes shown, in order
  const QStringList& problems() const { return problems_; }
  void Clear();

  int Message_Box(const MessageBoxRequest& request) override;
  std::optional<QString> Input_Box(const InputBoxRequest& request) override;
  FileDialogResult File_Dialog(const FileDialogRequest& request) override;
  std::optional<std::uint32_t> Colour_Dialog(const ColourDialogRequest& request) override;
  std::optional<FontChoice> Font_Dialog(const FontDialogRequest& request) override;
  int Modal_Window(QDialog& window) override;
  bool Printer_Setup(QPrinter& scratch) override;

 private:
  template <class T>
  static T Take(std::deque<T>& queue, T whenEmpty);

  std::function<void(QDialog&)> drive_;
  std::map<std::type_index, std::function<void(QDialog&)>> driveOf_;  // by the window's own class
  std::function<bool(QPrinter&)> printerSetup_;
  std::vector<Shown> shown_;
  QStringList problems_;
  std::deque<int> messageAnswers_;
  std::deque<std::optional<QString>> inputAnswers_;
  std::deque<FileDialogResult> fileAnswers_;
  std::deque<std::optional<std::uint32_t>> colourAnswers_;
  std::deque<std::optional<FontChoice>> fontAnswers_;
};

// Installs a dialogs implementation for one scope (tests).
class ScopedDialogs {
 public:
  explicit ScopedDialogs(Dialogs& d) : previous_(Install_Dialogs(&d)) {}
  ~ScopedDialogs() { Install_Dialogs(previous_); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;

 private:
  Dialogs* previous_;
};
