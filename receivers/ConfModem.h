#pragma once
// The modem settings window: the modem's port or automatic detection, the initialisation
// sentence and the connection switches. Every change goes straight into the settings.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class ConfModem : public QDialog {
  Q_OBJECT
 public:
  explicit ConfModem(QWidget* owner = nullptr);

  QCheckBox* Check1 = nullptr;  // automatic detection
  QCheckBox* Check2 = nullptr;  // send the initialisation sentence
  QCheckBox* Check3 = nullptr;  // test AT commands
  QCheckBox* Check4 = nullptr;  // DTR
  QCheckBox* Check5 = nullptr;  // tracker module as SMS modem
  QComboBox* Combo1 = nullptr;  // port 1..256
  QComboBox* Combo2 = nullptr;  // sentence
  QGroupBox* Frame1 = nullptr;  // "Comm Port": the detection and the port
  QPushButton* Command1 = nullptr;  // OK

  // A sentence goes to the modem as one command line: no line breaks or other control
  // characters.
  static bool Acceptable_Sentence(const QString& text);

 private:
  void Set_Bit(int bit, bool on);
};

// Opens the window modally over owner (the options dialog and the tracker window).
void Show_Modem_Settings(QWidget* owner);
