// The image properties window: the current image's names and extent, and what to do with it.

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "images/images.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "render/map_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a modal window for CurrentImage whose buttons only record a choice, and carries that
// choice out once the window has closed. An index outside 1..ImageCount, or beyond ImagePicture,
// ends the call before anything is shown. Saving, removing and replacing are left to their own
// commands, which work on CurrentImage, while zooming sets the four view limits here from the
// image's box. Close leaves the choice at 0 and nothing is done.
void Show_Image_Properties() {
  const int i = CurrentImage;
  if (i < 1 || i > ImageCount || size_t(i) >= ImagePicture.size()) return;
  const size_t k = size_t(i);
  QDialog window;
  window.setWindowTitle(QStringLiteral("Image Properties"));
  auto* layout = new QVBoxLayout(&window);
  // An entry may hold a comment, a null character and then the name: the last section is the name
  // and the first the comment. Without a null character the whole entry is the name and the
  // comment stays empty.
  const QString name = ImageFileName[k].section(QChar(0), -1), comment = ImageFileName[k].contains(QChar(0)) ? ImageFileName[k].section(QChar(0), 0, 0) : QString();
  // Both come from the file the image came with: shown as they stand.
  const auto plain = [&window](const QString& text) {
    auto* label = new QLabel(&window);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
  };
  layout->addWidget(plain(name));
  if (!comment.isEmpty()) layout->addWidget(plain(comment));
  layout->addWidget(new QLabel(QStringLiteral("%1 x %2").arg(ImagePicture[k].width()).arg(ImagePicture[k].height()), &window));
  layout->addWidget(new QLabel(QStringLiteral("W %1  N %2  E %3  S %4")
                                   .arg(ImageWest[k], 0, 'f', 6).arg(ImageNorth[k], 0, 'f', 6)
                                   .arg(double(ImageWest[k]) + ImageWidth[k], 0, 'f', 6)
                                   .arg(double(ImageNorth[k]) - ImageHeight[k], 0, 'f', 6), &window));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
  int choice = 0;
  // value is captured by copy because add has returned by the time a button is clicked; choice and
  // window outlive the modal call and go by reference.
  auto add = [&](const QString& caption, int value) {
    QPushButton* b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
    QObject::connect(b, &QPushButton::clicked, &window, [&, value] { choice = value; window.accept(); });
  };
  add(QStringLiteral("Save As..."), 1);
  add(QStringLiteral("Remove"), 2);
  add(QStringLiteral("Zoom"), 3);
  add(QStringLiteral("Replace..."), 4);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  layout->addWidget(buttons);
  Current_Dialogs().Modal_Window(window);
  switch (choice) {
    case 1: Save_Image_As(); break;
    case 2: Remove_Image(); render::Map_View().Redraw(render::RedrawKind::Full); break;
    case 3:
      ViewLonMin = ImageWest[k];
      ViewLonMax = ImageWest[k] + ImageWidth[k];
      ViewLatMax = ImageNorth[k];
      ViewLatMin = ImageNorth[k] - ImageHeight[k];
      render::Map_View().Redraw(render::RedrawKind::Full);
      break;
    case 4: Replace_Image(); break;
    default: break;
  }
}
