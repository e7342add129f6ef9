#include "vectormaps/clipform.h"

#include "core/dialog_slots.h"
#include "core/map_values.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

QString number(double v) { return QString::number(v, 'f', 6); }

}  // namespace

Clipform::Clipform(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Clipping Tool"));
  auto* g = new QGridLayout(this);
  auto field = [&](const QString& caption, int row, int column, const QString& value) {
    auto* edit = new QLineEdit(value, this);
    g->addWidget(new QLabel(caption, this), row, column * 2);
    g->addWidget(edit, row, column * 2 + 1);
    return edit;
  };
  Text1 = field(QStringLiteral("West"), 0, 0, number(ClipRectangle[2]));
  Text2 = field(QStringLiteral("South"), 1, 0, number(ClipRectangle[3]));
  Text3 = field(QStringLiteral("East"), 0, 1, number(ClipRectangle[0]));
  Text4 = field(QStringLiteral("North"), 1, 1, number(ClipRectangle[1]));
  Text5 = field(QStringLiteral("Horizontal subdivisions"), 2, 0, QStringLiteral("1"));
  Text6 = field(QStringLiteral("Vertical subdivisions"), 2, 1, QStringLiteral("1"));
  Check1 = new QCheckBox(QStringLiteral("Create Yellow Background Maps"), this);
  Check2 = new QCheckBox(QStringLiteral("Create Green Map Borders"), this);
  Check3 = new QCheckBox(QStringLiteral("Clip only selected data"), this);
  g->addWidget(Check1, 3, 0, 1, 4);
  g->addWidget(Check2, 4, 0, 1, 4);
  g->addWidget(Check3, 5, 0, 1, 4);
  Command1 = new QPushButton(QStringLiteral("Clip Map"), this);
  Command2 = new QPushButton(QStringLiteral("Exit"), this);
  g->addWidget(Command1, 6, 0, 1, 2);
  g->addWidget(Command2, 6, 2, 1, 2);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Clipform::Command1_Click() {
  // Whole numbers of subdivisions; 0 (or nothing typed) counts as 1.
  auto count = [](QLineEdit* e) {
    const double v = std::floor(vb::Val(e->text()));
    return v < 1 ? 1.0 : v;
  };
  const double rows = count(Text5), columns = count(Text6);
  if (columns > 100 || rows > 100) {
    Show_Message(46, QString());
    return;
  }
  std::int16_t style = 0;
  if (Check1->isChecked()) style |= 1;
  if (Check2->isChecked()) style |= 2;
  if (Check3->isChecked()) style |= 8;
  if (!Check3->isChecked()) {
    double w = vb::Val(Text1->text()), s = vb::Val(Text2->text()), e = vb::Val(Text3->text()), n = vb::Val(Text4->text());
    if (e < w) std::swap(e, w);
    if (n < s) std::swap(n, s);
    if ((e - w) / columns < 0.0001 || (n - s) / rows < 0.0001) {
      Show_Message(45, QString());
      return;
    }
    ClipRectangle = {e, n, w, s};
  }
  DialogStyle = style;
  DialogReal = {rows, columns};
  DialogValue2 = 1;
  accept();
}

void Clipform::Command2_Click() {
  DialogValue2 = 0;
  reject();
}

void Show_Clipform() {
  DialogValue2 = 0;
  Clipform window;
  Current_Dialogs().Modal_Window(window);
}
