#include "formats/importfile.h"

#include "core/library.h"
#include "editing/dialog_slots.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "settings/variables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>

namespace {

QString text(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

QString datumName(std::int16_t n) {
  char buffer[201];
  std::memset(buffer, ' ', 200);
  buffer[200] = 0;
  std::int16_t length = 0;
  const QByteArray mean = ansi::fromUnicode(text(40)), meanFor = ansi::fromUnicode(text(41));
  qlrlib::GetDatumName(n, buffer, mean.constData(), meanFor.constData(), &length);
  length = std::int16_t(std::clamp<int>(length, 0, 200));
  return ansi::toUnicode(QByteArray(buffer, length)).section(QLatin1Char('|'), 0, 0).trimmed();
}

// Bits of the grid mask in the order the list shows them, with their grid numbers.
constexpr int kGridOrder[16][2] = {{0, -1}, {1, 0},  {2, 1},  {10, 9}, {11, 10}, {12, 11}, {3, 2},   {4, 3},
                                   {5, 4},  {6, 5},  {7, 6},  {8, 7},  {9, 8},   {13, 12}, {14, 13}, {15, 14}};

QString zoneOf(int grid) {
  if (grid < 0) return QString();
  char zone[9];
  std::memset(zone, ' ', 8);
  zone[8] = 0;
  double lon = 0, lat = 0;
  qlrlib::CentralPoint(std::int16_t(grid), &lon, &lat, zone);
  return QString::fromLatin1(zone, 8).trimmed();
}

ImportWindowRunner& runner() {
  static ImportWindowRunner r;
  return r;
}

}  // namespace

importfile::importfile(QWidget* parent) : QDialog(parent) {
  setWindowTitle(text(634));
  auto* grid = new QGridLayout(this);
  const bool datumOnly = DialogShort == 3;
  auto* label1 = new QLabel(datumOnly ? text(643) : text(643) + QLatin1Char(' ') + text(644), this);
  Label12 = new QLabel(DialogText, this);
  Combo1 = new QComboBox(this);
  List2 = new QListWidget(this);
  Text3 = new QLineEdit(this);
  Text3->setMaxLength(5);
  Command1 = new QPushButton(text(22), this);
  Command3 = new QPushButton(text(23), this);
  Command1->setDefault(true);
  grid->addWidget(label1, 0, 0, 1, 2);
  grid->addWidget(Label12, 1, 0, 1, 2);
  grid->addWidget(Combo1, 2, 0, 1, 2);
  grid->addWidget(List2, 3, 0, 1, 2);
  grid->addWidget(new QLabel(text(49), this), 4, 0);
  grid->addWidget(Text3, 4, 1);
  grid->addWidget(Command1, 5, 0);
  grid->addWidget(Command3, 5, 1);
  if (datumOnly) {
    List2->hide();
    Text3->hide();
  }
  // This build has no local grid: "9999" only asks for that, so it is simply emptied.
  if (DialogShort == 2) DialogText3.clear();
  if (!datumOnly) {
    const auto mask = std::uint32_t(std::int32_t(DialogSingle));
    for (const auto& [bit, number] : kGridOrder)
      if (mask & (1u << bit)) {
        const int entry = number < 0 ? 1 : 2 * number + 3;
        const QString name = size_t(entry) < GridNames.size() ? GridNames[size_t(entry)] : QString::number(number);
        auto* item = new QListWidgetItem(name, List2);
        item->setData(Qt::UserRole, number);
      }
  }
  for (std::int16_t d = 1; d < MaxDatumIndex; ++d) {
    const QString name = datumName(d);
    if (!name.isEmpty()) Combo1->addItem(name, int(d));
  }
  Combo1->model()->sort(0);
  Combo1->setCurrentIndex(Combo1->findData(int(CurrentDatum)));
  DialogValue2 = CurrentDatum;
  DialogShort = -1;
  QObject::connect(Text3, &QLineEdit::textChanged, this, [](const QString& t) { DialogText = t; });
  QObject::connect(List2, &QListWidget::currentRowChanged, this, [this] { gridChosen(); });
  QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  QObject::connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  if (List2->count() > 0) List2->setCurrentRow(0);
}

void importfile::gridChosen() {
  QListWidgetItem* item = List2->currentItem();
  if (!item) return;
  Text3->setText(zoneOf(item->data(Qt::UserRole).toInt()));
}

void importfile::Command1_Click() {
  const int d = Combo1->currentData().toInt();
  DialogValue2 = d > 0 ? d : CurrentDatum;
  QListWidgetItem* item = List2->currentItem();
  DialogShort = std::int16_t(item ? item->data(Qt::UserRole).toInt() : -1);
  DialogText = Text3->text().trimmed();
  accept();
}

void importfile::Command3_Click() {
  DialogValue2 = 99999;
  reject();
}

void Set_Import_Window_Runner(ImportWindowRunner r) { runner() = std::move(r); }

void Show_Import_Window() {
  importfile window;
  // Closing the window any other way is a Cancel.
  DialogValue2 = 99999;
  QObject::connect(&window, &QDialog::rejected, &window, [] { DialogValue2 = 99999; });
  if (runner()) {
    runner()(window);
    return;
  }
  window.exec();
}
