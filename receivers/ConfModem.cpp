/*
 * Edits the modem settings kept in shared program variables. The constructor first loads the
 * controls from those variables and only then connects the signals, so that loading writes nothing
 * back. From then on a change is stored at once, with the four switches packed as bits of
 * ModemSettings. Closing the window therefore neither applies nor undoes anything.
 */
#include "receivers/ConfModem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include "core/variables.h"
#include "lang/texts.h"

namespace {

// Answers Invalid rather than Intermediate for a bad text, so the line edit refuses the typing or
// pasting that would produce it and keeps what it had.
class SentenceValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return ConfModem::Acceptable_Sentence(input) ? Acceptable : Invalid;
  }
};

}  // namespace

bool ConfModem::Acceptable_Sentence(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
        c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
      return false;
  // An empty text passes, since the loop finds nothing to refuse.
  return true;
}

// Changes one switch and leaves the others. From 5, switching bit 1 on gives 5 | 2 = 7, and
// switching bit 0 off gives 5 & ~1 = 4. The operators work in int, hence the cast back to 16 bits.
void ConfModem::Set_Bit(int bit, bool on) {
  if (on)
    ModemSettings = std::int16_t(ModemSettings | (1 << bit));
  else
    ModemSettings = std::int16_t(ModemSettings & ~(1 << bit));
}

ConfModem::ConfModem(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ConfModem"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setWindowTitle(UI_Text(1080));
  Check3 = new QCheckBox(UI_Text(1166), this);
  Check4 = new QCheckBox(UI_Text(1187), this);
  Check2 = new QCheckBox(UI_Text(1167), this);
  Check5 = new QCheckBox(UI_Text(1459), this);
  Combo2 = new QComboBox(this);
  Combo2->setEditable(true);
  Combo2->addItem(QStringLiteral("AT&F &C1 &D2 E1 X3"));
  Combo2->lineEdit()->setValidator(new SentenceValidator(Combo2));
  Frame1 = new QGroupBox(UI_Text(444), this);
  Check1 = new QCheckBox(UI_Text(460), Frame1);
  Combo1 = new QComboBox(Frame1);
  for (int i = 1; i <= 256; ++i) Combo1->addItem(QString::number(i));
  auto* fl = new QHBoxLayout(Frame1);
  fl->addWidget(Check1);
  fl->addWidget(Combo1);
  Command1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), UI_Text(22), this);
  Command1->setDefault(true);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Frame1, 1);
  bottom->addWidget(Command1, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : {static_cast<QWidget*>(Check3), static_cast<QWidget*>(Check4), static_cast<QWidget*>(Check2),
                     static_cast<QWidget*>(Check5), static_cast<QWidget*>(Combo2)})
    layout->addWidget(w);
  layout->addLayout(bottom);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2->setObjectName(QStringLiteral("Check2"));
  Check3->setObjectName(QStringLiteral("Check3"));
  Check4->setObjectName(QStringLiteral("Check4"));
  Check5->setObjectName(QStringLiteral("Check5"));
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo2->setObjectName(QStringLiteral("Combo2"));

  // Loading.
  Check1->setChecked(ModemAutoDetect == -1);
  Combo1->setEnabled(ModemAutoDetect == 0);
  // The list index is the port less one, so port 0 would give index -1 and an empty selection.
  if (ModemPort == 0) ModemPort = 1;
  Combo1->setCurrentIndex(ModemPort - 1);
  // The bits do not follow the numbers of the boxes: Check2 is bit 0, Check3 bit 1, Check4 bit 2
  // and Check5 bit 3. The Set_Bit calls below must use the same pairs.
  Check3->setChecked(ModemSettings & 2);
  Check2->setChecked(ModemSettings & 1);
  Check4->setChecked(ModemSettings & 4);
  Check5->setChecked(ModemSettings & 8);
  Combo2->setEnabled(ModemSettings & 1);
  // A stored sentence that fails the test is shown as empty, but the variable itself keeps it
  // until the text is edited.
  Combo2->setEditText(Acceptable_Sentence(ModemInitSentence) ? ModemInitSentence : QString());

  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    ModemAutoDetect = on ? -1 : 0;
    Combo1->setEnabled(!on);
  });
  connect(Combo1, &QComboBox::activated, this, [this](int index) { ModemPort = std::uint8_t(index + 1); });
  connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
    Set_Bit(0, on);
    Combo2->setEnabled(on);
  });
  connect(Check3, &QCheckBox::toggled, this, [this](bool on) { Set_Bit(1, on); });
  connect(Check4, &QCheckBox::toggled, this, [this](bool on) { Set_Bit(2, on); });
  connect(Check5, &QCheckBox::toggled, this, [this](bool on) { Set_Bit(3, on); });
  // The text is tested again before it is stored, so a refused one leaves the last good sentence
  // in place.
  connect(Combo2, &QComboBox::editTextChanged, this, [](const QString& text) {
    if (Acceptable_Sentence(text)) ModemInitSentence = text;
  });
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void Show_Modem_Settings(QWidget* owner) {
  ConfModem window(owner);
  // The result of exec is not needed, because the changes have been stored by the time the window
  // closes.
  window.exec();
}
