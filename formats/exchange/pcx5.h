#pragma once
// The PCX5 export options window: the format and version text of the file's I record.

#include <QDialog>

class QComboBox;
class QPushButton;

// The text OK leaves ("PCX5 2.06"); empty when the window was closed without OK.
extern QString Pcx5ExportVersion;

class pcx5 : public QDialog {
 public:
  explicit pcx5(QWidget* owner = nullptr);
  QComboBox* Combo1;
  QComboBox* Combo2;
  QPushButton* command1;
};
