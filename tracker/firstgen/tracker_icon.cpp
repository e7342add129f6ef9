#include "tracker/firstgen/tracker_icon.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include "platform/app/resource_picture.h"
#include <QVBoxLayout>

#include "core/dialog_slots.h"
#include "editing/novoway.h"
#include "render/layers.h"
#include "tracker/protocol/status.h"

namespace {

QString ui(int number, const char* english) {
  const QString t = Tracker_UIText(number);
  return t.isEmpty() ? QString::fromUtf8(english) : t;
}

bool validIcon(std::int32_t code) { return code >= 1 && code <= render::SymbolCount; }

}  // namespace

IconPicker Waypoint_Dialog_Icon_Picker() {
  return [](QWidget* owner, std::int32_t current) -> std::int32_t {
    // The waypoint dialog's symbol choice reads and answers through the shared slots.
    DialogReal[0] = DialogReal[1] = 0;
    DialogName.clear();
    DialogComment.clear();
    DialogValue = 0;
    DialogValue3 = 0;
    DialogStyle = 3;
    DialogText = QStringLiteral("0");
    DialogValue2 = current;
    DialogMode = 2;
    Run_Waypoint_Dialog(owner, ui(752, "Waypoint Default"));
    const std::int32_t chosen = DialogValue2;
    DialogValue2 = 99999;
    return chosen;
  };
}

tracker_icon::tracker_icon(QWidget* owner, IconPicker picker) : QDialog(owner), picker_(std::move(picker)) {
  setWindowTitle(ui(666, "Icon"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  auto* top = new QVBoxLayout(this);
  auto* frame0 = new QGroupBox(ui(1344, "Default Icon"), this);
  auto* frame1 = new QGroupBox(ui(1345, "Event Icon"), this);
  for (int i = 0; i < 2; ++i) {
    QGroupBox* frame = i == 0 ? frame0 : frame1;
    auto* grid = new QGridLayout(frame);
    Image1[i] = new QLabel(frame);
    Image1[i]->setFixedSize(36, 36);
    Image1[i]->setAlignment(Qt::AlignCenter);
    Image1[i]->setFrameShape(QFrame::Box);
    Command1[i] = new QPushButton(ui(1070, "Change") + QStringLiteral("..."), frame);
    grid->addWidget(Image1[i], 0, 0);
    grid->addWidget(Command1[i], 0, 1);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Change_Icon(i); });
    top->addWidget(frame);
  }
  auto* options = new QVBoxLayout;
  const struct {
    int index, text;
    const char* english;
  } rows[] = {{0, 1346, "Ignition activated"}, {2, 1359, "Sensor 1 activated"}, {3, 1347, "Sensor 2 activated"}};
  for (const auto& r : rows) {
    Option1[r.index] = new QRadioButton(ui(r.text, r.english), frame1);
    options->addWidget(Option1[r.index]);
    const int index = r.index;
    connect(Option1[index], &QRadioButton::toggled, this, [this, index](bool on) {
      if (on) Event = static_cast<std::int16_t>(1 << index);
    });
  }
  static_cast<QGridLayout*>(frame1->layout())->addLayout(options, 1, 0, 1, 2);
  Command2 = new QPushButton(ui(22, "OK"), this);
  Command2->setDefault(true);
  Command2->setIcon(Resource_Picture(2040));
  top->addWidget(Command2);
  connect(Command2, &QPushButton::clicked, this, [this] { OK(); });

  Icon[0] = DialogValue2;
  Icon[1] = DialogValue3;
  Event = static_cast<std::int16_t>(DialogValue);
  showIcon(0);
  showIcon(1);
  // Only the three events exist: anything else arrives as ignition.
  (Event == 4 ? Option1[2] : Event == 8 ? Option1[3] : Option1[0])->setChecked(true);
  Event = Option1[2]->isChecked() ? 4 : Option1[3]->isChecked() ? 8 : 1;
  DialogValue2 = 99999;
  setFixedSize(sizeHint());
}

void tracker_icon::showIcon(int index) {
  if (validIcon(Icon[index]))
    Image1[index]->setPixmap(QPixmap::fromImage(render::Symbol_Picture(Icon[index], 32)));
  else
    Image1[index]->clear();
}

void tracker_icon::Change_Icon(int index) {
  if (index < 0 || index > 1 || !picker_) return;
  const std::int32_t chosen = picker_(this, Icon[index]);
  if (chosen != 99999 && validIcon(chosen)) {
    Icon[index] = chosen;
    showIcon(index);
  }
  DialogValue2 = 99999;
}

void tracker_icon::OK() {
  DialogValue = Event;
  DialogValue2 = Icon[0];
  DialogValue3 = Icon[1];
  accept();
}

bool Choose_Vehicle_Icons(QWidget* owner, std::int16_t& icon, std::int16_t& eventIcon, std::int16_t& event,
                          IconPicker picker) {
  DialogValue2 = icon;
  DialogValue3 = eventIcon;
  DialogValue = event;
  tracker_icon window(owner, std::move(picker));
  window.exec();
  if (DialogValue2 == 99999) return false;
  event = static_cast<std::int16_t>(DialogValue);
  icon = static_cast<std::int16_t>(DialogValue2);
  eventIcon = static_cast<std::int16_t>(DialogValue3);
  return true;
}
