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
  QComboBox* Combo1;      // the format: PCX5 or PCX5AVD
  QComboBox* Combo2;      // the version, 2.00 to 2.10
  QPushButton* command1;  // OK
};
