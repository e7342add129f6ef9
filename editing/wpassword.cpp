/*
 * Asks for a new numeric password twice and hands it back in DialogText. The window filters both
 * boxes to digits and passes them to PasswordModel::OK, whose answer decides whether it closes or
 * which box gets the focus again. Load must run before the boxes are built, because it sets the
 * length that limits them.
 */
#include "editing/wpassword.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "core/dialog_slots.h"
#include "lang/messages.h"
#include "lang/texts.h"

void PasswordModel::Load() {
  // The clamped value is written back too: 0 becomes 6 and 40 becomes 16.
  DialogValue2 = std::clamp(DialogValue2, 6, 16);
  length_ = DialogValue2;
  DialogText.clear();
}

QString PasswordModel::Digits(const QString& text) {
  QString d;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') d += c;
  return d;
}

// Equality is tested first, so two different short entries report the difference and not the
// length. DialogText changes only on acceptance.
PasswordModel::Answer PasswordModel::OK(const QString& password, const QString& confirmation) {
  if (password != confirmation) {
    Show_Message(50, QString());
    return Answer::Differ;
  }
  if (password.size() >= length_) {
    DialogText = password;
    return Answer::Accepted;
  }
  Show_Message(49, QString::number(length_));
  return Answer::TooShort;
}

WPassword::WPassword(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WPassword"));
  setWindowTitle(UI_Text(871));
  model.Load();
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 2; ++i) {
    Label1[size_t(i)] = new QLabel(UI_Text(869 + i), this);
    QLineEdit* e = new QLineEdit(this);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(model.length());
    Text1[size_t(i)] = e;
    grid->addWidget(Label1[size_t(i)], i, 0);
    grid->addWidget(e, i, 1);
    connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
      const QString digits = PasswordModel::Digits(t);
      // setText fires textChanged again; the second pass finds only digits and stops there.
      if (digits != t) e->setText(digits);
    });
  }
  Command2 = new QPushButton(UI_Text(22), this);
  Command2->setDefault(true);
  Command1 = new QPushButton(UI_Text(23), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  grid->addLayout(buttons, 2, 0, 1, 2);
  connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
  connect(Command2, &QPushButton::clicked, this, [this] {
    switch (model.OK(Text1[0]->text(), Text1[1]->text())) {
      case PasswordModel::Answer::Accepted:
        accept();
        return;
      case PasswordModel::Answer::Differ:
        Text1[1]->setFocus();
        Text1[1]->selectAll();
        return;
      case PasswordModel::Answer::TooShort:
        Text1[0]->setFocus();
        Text1[0]->selectAll();
        return;
    }
  });
  // Cancel, Esc and closing the window all arrive here, so none of them leaves a password behind.
  connect(this, &QDialog::rejected, this, [] { DialogText.clear(); });
}

void Show_Password_Dialog(QWidget* owner) {
  WPassword dialog(owner);
  dialog.exec();
}
