#include "tracker/transfers/adc_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringList>

#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "platform/vb.h"
#include "tracker/protocol/status.h"

QString Adc_Invariant_Number(double value) { return vb::Str(value).trimmed(); }

tracker2_adc::tracker2_adc(QWidget* parent) : QDialog(parent) {
  input = DialogValue == 0 ? 0 : 1;
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Tracker_UIText(1471) + (input == 0 ? QStringLiteral("1") : QStringLiteral("2")));
  auto* grid = new QGridLayout(this);
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < 5; ++i) {
    Text1[size_t(i)] = new QLineEdit(this);
    Text1[size_t(i)]->setFont(bold);
  }
  for (int row = 0; row < 2; ++row) {
    Label1[size_t(row)] = new QLabel(Tracker_UIText(1468) + QStringLiteral("..."), this);
    Label2[size_t(row)] = new QLabel(Tracker_UIText(1469) + QStringLiteral("..."), this);
    grid->addWidget(Label1[size_t(row)], row, 0);
    grid->addWidget(Text1[size_t(2 * row)], row, 1);
    grid->addWidget(Label2[size_t(row)], row, 2);
    grid->addWidget(Text1[size_t(2 * row + 1)], row, 3);
  }
  Label3 = new QLabel(Tracker_UIText(1470), this);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Text1[4], 2, 1);
  Command1 = new QPushButton(Tracker_UIText(22), this);
  Command2 = new QPushButton(Tracker_UIText(428), this);
  Command3 = new QPushButton(Tracker_UIText(23), this);
  Command1->setDefault(true);
  grid->addWidget(Command1, 3, 1);
  grid->addWidget(Command2, 3, 2);
  grid->addWidget(Command3, 3, 3);
  connect(Command1, &QPushButton::clicked, this, [this] { Register_Values(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Fill_Default_Values(); });
  connect(Command3, &QPushButton::clicked, this, &QDialog::reject);

  const QStringList parts = AdcParameters[input].split(u',');
  if (parts.size() != 5) {
    Fill_Default_Values();
    return;
  }
  for (int i = 0; i < 4; ++i) Text1[size_t(i)]->setText(vb::Format(vb::Val(parts[i]), QStringLiteral("0.00")));
  Text1[4]->setText(parts[4]);
}

void tracker2_adc::Fill_Default_Values() {
  const char* defaults[] = {"0", "0", "24.00", "24.00", "Volts"};
  for (int i = 0; i < 5; ++i) Text1[size_t(i)]->setText(QString::fromLatin1(defaults[i]));
}

bool tracker2_adc::Register_Values() {
  std::array<double, 4> v{};
  const QLocale locale;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[size_t(i)] = locale.toDouble(Text1[size_t(i)]->text().trimmed(), &ok);
    if (!ok) {
      // The user's own form failed: a point typed in a comma locale still reads.
      v[size_t(i)] = QLocale::c().toDouble(Text1[size_t(i)]->text().trimmed(), &ok);
      if (!ok) {
        Show_Message(7, QString());
        return false;
      }
    }
  }
  QString unit = Text1[4]->text();
  unit.remove(u',');
  Text1[4]->setText(unit);
  QStringList out;
  for (double x : v) out << Adc_Invariant_Number(x);
  out << unit;
  AdcParameters[input] = out.join(u',');
  AdcParametersChanged = -1;
  accept();
  return true;
}
