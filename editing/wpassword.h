#pragma once
// The password dialog: a new numeric password typed twice, handed back only through
// DialogText (empty when cancelled); it is never logged or stored here.

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class PasswordModel {
 public:
  void Load();  // the required length from DialogValue2, clamped to 6..16 (the slot too)
  int length() const { return length_; }
  // The characters "0" to "9" of a text, in order.
  static QString Digits(const QString& text);
  enum class Answer { Accepted, TooShort, Differ };
  // Accepted leaves the password in DialogText; the others show message 49 or 50.
  Answer OK(const QString& password, const QString& confirmation);

 private:
  int length_ = 6;
};

class WPassword : public QDialog {
  Q_OBJECT
 public:
  explicit WPassword(QWidget* parent = nullptr);
  PasswordModel model;
  std::array<QLabel*, 2> Label1{};     // the captions of the two boxes
  std::array<QLineEdit*, 2> Text1{};  // the password and its confirmation
  QPushButton* Command2 = nullptr;  // OK
  QPushButton* Command1 = nullptr;  // Cancel
};

// Opens the dialog modally; the password (or "") is in DialogText afterwards.
void Show_Password_Dialog(QWidget* owner);
