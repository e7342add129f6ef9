#pragma once
// The report window: shows ReportText in one editable box that writes every change back,
// copies it to the clipboard, clears it.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class ReportWindow : public QDialog {
 public:
  explicit ReportWindow(QWidget* owner);

  // Shows ReportText again, for a caller that changed it while the window is open.
  void Load_Text();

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
  bool loading_ = false;
};

// Modal for the menu entry and the calculation commands; modeless (one window, refreshed
// when it is already open) for the tracker reports.
void Show_Report_Window(QWidget* owner, bool modal);
// The open modeless window, if any.
ReportWindow* Open_Report_Window();
