#include "tools/topographic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "settings/coordinate_fields.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

constexpr double kFoot = 0.3048;
constexpr double kLowest = -1000, kHighest = 10000;  // metres

// The box's number in the user's locale or with a point; false for anything else.
bool number(const QString& text, double& value) {
  bool ok = false;
  const QString t = text.trimmed();
  value = QLocale().toDouble(t, &ok);
  if (!ok) value = QLocale::c().toDouble(t, &ok);
  return ok;
}

class FocusOut : public QObject {
 public:
  FocusOut(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};

}  // namespace

TopographicDialog::TopographicDialog(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("topographic"));
  setModal(true);
  DialogValue2 = 0;
  setWindowTitle(txt(847));
  const bool full = DialogValue == 0;

  Frame1 = new QGroupBox(txt(851), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Label1 = new QLabel(txt(49), Frame1);
  Text4 = new QLineEdit(Frame1);
  Text4->setMaxLength(4);
  Label3 = new QLabel(Frame1);
  Text2 = new QLineEdit(Frame1);
  Label2 = new QLabel(Frame1);
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2->setObjectName(QStringLiteral("Text2"));
  Text4->setObjectName(QStringLiteral("Text4"));
  Check1 = new QCheckBox(Frame1);
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  auto* g1 = new QGridLayout(Frame1);
  const bool grid = Set_Coordinate_Captions(Label2, Label3);
  Label1->setVisible(grid);
  Text4->setVisible(grid);
  g1->addWidget(Label1, 0, 0);
  g1->addWidget(Text4, 0, 1);
  // The latitude (northing) row first in every format but UTM, where the easting leads.
  const bool eastingFirst = CoordinateFormat == QLatin1String("UTM");
  g1->addWidget(eastingFirst ? Label3 : Label2, 1, 0);
  g1->addWidget(eastingFirst ? Text2 : Text1, 1, 1);
  g1->addWidget(eastingFirst ? Label2 : Label3, 2, 0);
  g1->addWidget(eastingFirst ? Text1 : Text2, 2, 1);
  g1->addWidget(Check1, 3, 0);
  g1->addWidget(Combo1, 3, 1);

  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* g2 = new QGridLayout(Frame2);
  Option1[0] = new QRadioButton(txt(848), Frame2);
  Option1[1] = new QRadioButton(txt(849), Frame2);
  Option1[0]->setChecked(true);
  Label4 = new QLabel(txt(850), Frame2);
  Text3 = new QLineEdit(Frame2);
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setMaxLength(9);
  Label5 = new QLabel(AltitudeUnitName, Frame2);
  for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Text3), static_cast<QWidget*>(Label5)})
    w->setEnabled(false);
  g2->addWidget(Option1[0], 0, 0, 1, 3);
  g2->addWidget(Option1[1], 1, 0, 1, 3);
  g2->addWidget(Label4, 2, 0);
  g2->addWidget(Text3, 2, 1);
  g2->addWidget(Label5, 2, 2);

  command1 = new QPushButton(txt(22), this);
  Command2 = new QPushButton(txt(23), this);
  command1->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command1);
  buttons->addWidget(Command2);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Frame1);
  v->addWidget(Frame2);
  v->addLayout(buttons);
  setTabOrder(eastingFirst ? Text2 : Text1, eastingFirst ? Text1 : Text2);

  // From here the altitude slot holds the value in the shown unit until OK converts it back.
  feet_ = AltitudeUnitName != txt(60);
  if (feet_) DialogSingle = float(double(DialogSingle) / kFoot);
  Text3->setText(vb::CStr(double(DialogSingle)));
  connect(Text3, &QLineEdit::textChanged, this, [](const QString& t) {
    double value = 0;
    if (number(t, value)) DialogSingle = float(value);
  });
  for (int k = 0; k < 2; ++k)
    connect(Option1[k], &QRadioButton::toggled, this, [this] {
      const bool on = Option1[1]->isChecked();
      Label4->setEnabled(on);
      Label5->setEnabled(on);
      Text3->setEnabled(on);
    });

  if (!full) {
    Frame1->hide();
  } else {
    Fill_Waypoint_Combo(2, this, Combo1, Check1, Text4, Text1, Text2, DialogReal);
    QString mode = QStringLiteral("2"), zone, east, north;
    Format_Coordinates(DialogReal[1], DialogReal[0], mode, zone, east, north);
    Text4->setText(zone);
    Text2->setText(east);
    Text1->setText(north);
    if (SelectedWaypointCount == 0) {
      Check1->setEnabled(false);
      Combo1->setEnabled(false);
    }
    connect(Check1, &QCheckBox::clicked, this, [this] { Fill_Waypoint_Combo(2, this, Combo1, Check1, Text4, Text1, Text2, DialogReal); });
    connect(Combo1, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { Fill_Waypoint_Combo(1, this, Combo1, Check1, Text4, Text1, Text2, DialogReal); });
    Text1->installEventFilter(new FocusOut(Text1, [this] { parseOrigin(true, false); }));
    Text2->installEventFilter(new FocusOut(Text2, [this] { parseOrigin(false, true); }));
    Text4->installEventFilter(new FocusOut(Text4, [this] { parseOrigin(true, true); }));
    Fill_Waypoint_Combo(0, this, Combo1, Check1, Text4, Text1, Text2, DialogReal);
  }
  connect(command1, &QPushButton::clicked, this, [this] { command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  adjustSize();
  setFixedSize(sizeHint());
}

void TopographicDialog::parseOrigin(bool latitude, bool longitude) {
  double lat = 0, lon = 0;
  if (!Parse_Coordinates(Text4->text(), Text1->text(), Text2->text(), lat, lon)) return;
  if (latitude) DialogReal[0] = lat;
  if (longitude) DialogReal[1] = lon;
}

void TopographicDialog::command1_Click() {
  if (Option1[1]->isChecked()) {
    // Checked in metres whatever the unit shown, so 32808 ft passes as 10000 m does.
    const double shown = double(DialogSingle);
    const double metres = feet_ ? shown * kFoot : shown;
    if (metres < kLowest || metres > kHighest) {
      const QString range = feet_ ? QStringLiteral("%1 - %2 ").arg(-3280).arg(32808) + AltitudeUnitName
                                  : QStringLiteral("%1 - %2 ").arg(-1000).arg(10000) + AltitudeUnitName;
      Show_Message(19, range);
      Text3->setFocus();
      return;
    }
    DialogValue = 0;
    DialogSingle = float(metres);
  } else {
    DialogValue = 1;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  hide();
  QApplication::restoreOverrideCursor();
  done(QDialog::Accepted);
}

void TopographicDialog::Command2_Click() {
  DialogValue = 999;
  done(QDialog::Rejected);
}

void Show_Topographic_Dialog() {
  TopographicDialog dialog(QApplication::activeWindow());
  dialog.exec();
}
