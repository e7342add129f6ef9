#pragma once
// The report window: shows ReportText in one editable box that writes every change back,
// copies it to the clipboard, clears it. The open windows are brought up to date at most
// once a turn of the event loop, a new block going in at the top and the oldest ones leaving
// at the bottom, so that a unit's flood of messages costs each window only what it adds.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct ReportChanges;

class ReportWindow : public QDialog {
 public:
  explicit ReportWindow(QWidget* owner);
  ~ReportWindow() override;

  void Command1_Click();  // Exit
  void Command2_Click();  // Copy to ClipBoard
  void Command3_Click();  // Clear

  QPlainTextEdit* Text1;  // the report's text
  QPushButton* Command1;  // Exit
  QPushButton* Command2;  // Copy to ClipBoard
  QPushButton* Command3;  // Clear

 protected:
  void reject() override { Command1_Click(); }

 private:
  friend void Refresh_Report_Windows();
  friend void Show_Report_Window(QWidget* owner, bool modal);
  void loadText();  // the whole of ReportText
  void showChanges(const ReportChanges& changes);
  void caretToFirstLine();
  void othersStale() const;

  bool loading_ = false;
  bool stale_ = false;  // ReportText was set in another window
};

// Modal for the menu entry and the calculation commands; modeless (one window, brought up
// to date at the next turn of the event loop when it is already open) for the tracker reports.
void Show_Report_Window(QWidget* owner, bool modal);
// The open modeless window, if any.
ReportWindow* Open_Report_Window();
// Brings every open report window up to date with ReportText now.
void Refresh_Report_Windows();
