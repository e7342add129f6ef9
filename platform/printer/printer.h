#pragma once
// The program's printer: the current print device with the properties the print commands
// set and read (orientation, paper, copies, quality ...), its printable page in twips, and
// one print job at a time. A job to a PDF file is written to a scratch file and reaches its
// file only when the job is sent, so a discarded or failed job leaves an older file intact.
// The set-up dialog is a seam: the program shows QPrintDialog, tests script the answer.

#include <QFont>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QTemporaryFile;

namespace printer {

// Orientation codes of the print commands.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
// Colour mode codes.
inline constexpr int kMonochrome = 1;
inline constexpr int kColour = 2;
// Duplex codes: one side, long edge, short edge.
inline constexpr int kSimplex = 1;
inline constexpr int kDuplexLong = 2;
inline constexpr int kDuplexShort = 3;

class PrinterObject {
 public:
  PrinterObject();
  ~PrinterObject();

  QPrinter& device() { return *device_; }
  const QPrinter& device() const { return *device_; }

  // Printers of the machine's print system; empty without a queue (the device then
  // prints to a PDF file).
  static QStringList PrinterNames();
  QString DeviceName() const;
  // Makes the named printer current; false (nothing changed) for a name no queue has.
  bool SetDeviceName(const QString& name);
  // Where a job goes when the device prints to a file.
  QString OutputFile() const;
  void SetOutputFile(const QString& path);  // also switches the device to PDF output

  int Orientation() const;
  void SetOrientation(int code);
  // The settings the set-up copies back, by step: 0 copies, 1 orientation, 2 colour mode,
  // 3 duplex, 4 paper bin, 5 paper size, 6 print quality. Takes the value of `from`; false
  // when this device refuses it (it keeps its own value then).
  bool CopySetting(const QPrinter& from, int step);
  // Scratch device carrying this one's choices, for the set-up dialog to edit.
  std::unique_ptr<QPrinter> Scratch_Copy() const;

  // Printable area in twips (1440 an inch); 0 when the device reports no page.
  double Width() const;
  double Height() const;
  bool ReportsPage() const { return !noPage_ && Width() > 0 && Height() > 0; }
  // Acts as a printer whose driver reports no page size (tests of that branch).
  void Forget_Page() { noPage_ = true; }
  int Resolution() const { return device_->resolution(); }

  // ---- the job
  // Opens the job (a scratch file for PDF output); true when one is open.
  bool BeginJob();
  bool InJob() const { return inJob_; }
  // A painter of the job's own for text output, begun on first use; null when the device
  // cannot be painted on (error in LastError()).
  QPainter* Painter();
  // A new page; only once something was drawn on the current one.
  void NewPage();
  void MarkDrawn() { pageDrawn_ = true; }
  bool PageDrawn() const { return pageDrawn_; }
  // Sends the job: the painter ends and a PDF reaches its file. False, with LastError(),
  // when the file could not be written. Without an open job nothing happens (true).
  bool EndDoc();
  // Throws the job away: nothing is printed, no file is written.
  void KillDoc();
  QString LastError() const { return error_; }
  // Pages begun in the last job sent (for callers reporting what was printed).
  int PagesSent() const { return pagesSent_; }

  // ---- text lines, the classic Print statement. Positions are twips from the top-left
  // of the printable area. A TAB moves to the next print zone (14 columns); a column is
  // the font's average character width; CR returns to the left edge. A line that would
  // pass the bottom goes to the top of a new page. Each returns false when the job failed.
  void SetFont(const QString& family, double points);
  QString FontName() const { return fontName_; }
  double FontSize() const { return fontSize_; }
  double CurrentX = 0, CurrentY = 0;
  bool Print(const QString& text);      // the text and a line break
  bool PrintPart(const QString& text);  // the text; the position stays behind it
  // To column n (1 is the left edge); from beyond it, to column n of the next line.
  bool Tab(int column);
  // Ends the page of text: the break comes with the next text, so a last NewPage
  // leaves no empty page.
  void NewTextPage() { pendingPage_ = true; }
  double ColumnWidth();  // twips
  double LineHeight();   // twips

 private:
  std::unique_ptr<QPrinter> device_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QTemporaryFile> scratch_;
  QString outputFile_;
  QString error_;
  QString fontName_;
  double fontSize_ = 9;
  bool pendingPage_ = false;
  bool textStart();
  void lineBreak();
  QFont textFont() const;
  bool inJob_ = false, pageDrawn_ = false, noPage_ = false;
  int pages_ = 0, pagesSent_ = 0;
};

// Where a job to a file goes by default: qlr-print.pdf in the documents folder when it
// exists, else in the home folder.
QString Default_Print_File();

// The current printer (made on first use; needs a GUI application).
PrinterObject& Printer();
// Replaces the current printer by a fresh one (tests start from the defaults).
void Reset_Printer();

// The set-up dialog of the dialogs in use: edits the scratch device, true when the user
// confirmed.
bool Run_Setup_Dialog(QPrinter& scratch);

}  // namespace printer
