/*
 * Builds a small options window and hands its answer back through Pcx5ExportVersion: the
 * constructor empties it, and OK joins the two combo texts with a blank and accepts.
 */
#include "formats/exchange/pcx5.h"

#include "lang/texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

QString Pcx5ExportVersion;

namespace {
// A negative n turns into a huge size_t, so it yields the empty text just as a number past the end
// does.
QString ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
}  // namespace

pcx5::pcx5(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(ui(373));
  Pcx5ExportVersion.clear();
  Combo1 = new QComboBox(this);
  Combo1->addItems({QStringLiteral("PCX5"), QStringLiteral("PCX5AVD")});
  Combo2 = new QComboBox(this);
  for (int v = 0; v <= 10; ++v) Combo2->addItem(QStringLiteral("2.%1").arg(v, 2, 10, QLatin1Char('0')));
  Combo2->setCurrentIndex(6);
  command1 = new QPushButton(ui(22), this);
  command1->setDefault(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Combo1, 0, 0);
  grid->addWidget(Combo2, 1, 0);
  grid->addWidget(command1, 0, 1, 2, 1);
  setFixedSize(sizeHint());
  connect(command1, &QPushButton::clicked, this, [this] {
    Pcx5ExportVersion = Combo1->currentText() + u' ' + Combo2->currentText();
    accept();
  });
}
