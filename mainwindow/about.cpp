/*
 * Builds the fixed-size about box and paints its background. The constructor places a button and
 * three labels at positions given in twips, then fills the labels from the UI text table and the
 * program version. The labels are transparent, so the picture drawn by paintEvent shows behind
 * their text. Texts are read once, at construction, so a change of language shows only in a box
 * created afterwards.
 */
#include "mainwindow/about.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

#include "mainwindow/mainform.h"
#include "lang/texts.h"
#include "qlr_version.h"

// Fixed at build time by the QLR_REVISION macro; a build without it reports 0.
int Program_Revision() {
#ifdef QLR_REVISION
  return QLR_REVISION;
#else
  return 0;
#endif
}

about::about(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("about"));
  setWindowTitle(QStringLiteral("About GPS Quillorant"));
  setFixedSize(Twips_To_Pixels(6150), Twips_To_Pixels(4350));
  auto at = [](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(Twips_To_Pixels(x), Twips_To_Pixels(y), Twips_To_Pixels(width), Twips_To_Pixels(height));
  };
  Command1 = new QPushButton(UI_Text(22), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // As the default button it also answers the Enter key, which then closes the box like a click.
  Command1->setDefault(true);
  at(Command1, 4320, 3840, 1575, 375);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setStyleSheet(QStringLiteral("color: #FFFF00; font-weight: bold; background: transparent;"));
  at(Label3, 600, 3840, 3615, 255);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label2->setWordWrap(true);
  Label2->setStyleSheet(QStringLiteral("color: palette(highlighted-text); font-weight: bold; background: transparent;"));
  at(Label2, 3360, 0, 2775, 2535);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  at(Label1, 120, 2640, 5895, 950);

  const QString version = QStringLiteral(QLR_PROGRAM_VERSION);
  // The texts may come from a language file: shown as they stand, never as rich text.
  for (QLabel* label : {Label1, Label2, Label3}) label->setTextFormat(Qt::PlainText);
  // One entry per line of the title block. The name before the version is text 504, or text 20
  // where the language has no 504; the empty string leaves a blank line.
  const QStringList title = {
      QStringLiteral("GPS Quillorant\u00AE"),
      UI_Text(501),
      (UI_Text(504).isEmpty() ? UI_Text(20) : UI_Text(504)) + QLatin1Char(' ') + version,
      QStringLiteral("Quillorant GPS Software"),
      QStringLiteral("Free software for GPS data"),
      QStringLiteral("Built with Qt for Linux"),
      QStringLiteral("Licence: GNU GPL, version 3 or later"),
      QString(),
      UI_Text(502),
      QStringLiteral(QLR_ISSUES_ADDRESS),
  };
  Label2->setText(title.join(QLatin1Char('\n')));
  // The language's legal notice; without one, the licence's own.
  QString notice = UI_Text(1002) + QLatin1Char(' ') + UI_Text(1003) + QLatin1Char(' ') + UI_Text(1004);
  // The joining spaces are there even when all three texts are missing, so the string is trimmed
  // before the test: two spaces count as no notice.
  if (notice.trimmed().isEmpty())
    notice = QStringLiteral("Free software under the GNU General Public License, version 3 or later: you may share "
                            "and change it under its terms. It comes with ABSOLUTELY NO WARRANTY.");
  Label1->setText(notice);
  // The revision follows the version after a dot: version 1.2 with revision 5 reads 1.2.5.
  Label3->setText(UI_Text(503) + QLatin1Char(' ') + version + QLatin1Char('.') + QString::number(Program_Revision()));
}

void about::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QSvgRenderer background(QStringLiteral(":/pictures/about.svg"));
  // If the picture cannot be loaded, a plain dark blue takes its place, so the white and yellow
  // texts stay readable.
  if (background.isValid())
    background.render(&p, rect());
  else
    p.fillRect(rect(), QColor(0x1f, 0x4e, 0x79));
}
