#pragma once
// The batch conversion window: every file of one format in one folder is opened as a new
// document and saved under its base name with another extension in another folder.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class convfiles : public QDialog {
  Q_OBJECT
 public:
  explicit convfiles(QWidget* owner = nullptr);
  ~convfiles() override;

  QString OriginFolder;     // with its final separator
  QString OriginExtension;  // without the dot
  QString TargetFolder;
  QString TargetExtension;
  bool Converting = false;

  void Command3_Click();  // choose the origin
  void Command4_Click();  // choose the target
  void Convert_Files();   // Command1
  void Command5_Click();  // abort
  void reject() override;  // Esc: abort, never close

  QToolButton* Command3 = nullptr;
  QToolButton* Command4 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command2 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The extension of a chosen name: the text after its last dot.
  static QString extensionOf(const QString& name);
};

// Abort, Esc and closing the window during a conversion set LinkAbortRequested: the loop
// stops after the open or save in progress.

// The main window's "Convert files..." after its new-document question: the window shown
// modally over owner.
void Show_Batch_Conversion(QWidget* owner);
