#pragma once
// The about box of the Help menu.

#include <QDialog>

class QLabel;
class QPushButton;

class about : public QDialog {
  Q_OBJECT
 public:
  explicit about(QWidget* owner);

  QPushButton* Command1 = nullptr;
  QLabel* Label1 = nullptr;  // legal notice
  QLabel* Label2 = nullptr;  // title block
  QLabel* Label3 = nullptr;  // internal version line

 protected:
  void paintEvent(QPaintEvent*) override;
};

// Revision number of the program's version (the patch part of the project version).
int Program_Revision();
