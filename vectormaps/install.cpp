// The project list window and the label font.

#include "core/program_state.h"
#include "core/dialog_slots.h"
#include "geodesy/vectormap/map_format.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/gdi/gdi.h"
#include "core/library.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "vectormaps/builder.h"
#include "vectormaps/clipform.h"
#include "vectormaps/clipping.h"
#include "vectormaps/export.h"
#include "vectormaps/projects.h"
#include "render/map_view.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

// Passes the current label settings to the library; an exception from it is swallowed, so callers
// get no sign of failure.
void Set_Map_Label_Font() {
  gdi::LOGFONT lf;
  // A negative height asks GDI for the character height instead of the cell height.
  lf.lfHeight = -LabelFontSize;
  lf.lfWidth = LabelColor;  // the library takes the label colour in this field
  // GDI counts this angle in tenths of a degree: 45 becomes 450.
  lf.lfEscapement = ProfileTextAngle * 10;
  lf.lfWeight = LabelBold ? 700 : 400;
  lf.lfItalic = LabelItalic ? 1 : 0;
  const QByteArray face = ansi::fromUnicode(LabelFontName).left(31);
  std::memcpy(lf.lfFaceName, face.constData(), size_t(face.size()));
  try {
    qlrlib::LoadLabelFont(reinterpret_cast<const std::uint8_t*>(&lf));
  } catch (const std::exception&) {
  }
}

// DialogValue must be set before the call, as it picks the behaviour: 0 toggles locks, 1 activates
// the clicked project and closes, 3 adds a button that removes the current one.
void Show_ConfProject() {
  const int mode = DialogValue;
  QDialog window;
  window.setWindowTitle(QStringLiteral("Maps"));
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QListWidget(&window);
  layout->addWidget(list);
  // Each row carries its project number, which the handlers read back instead of relying on the
  // row.
  auto fill = [list, mode] {
    list->clear();
    for (int n = 1; n <= MapProjectCount; ++n) {
      auto* item = new QListWidgetItem(Project_Name(n), list);
      item->setData(Qt::UserRole, n);
      if (mode == 0) item->setCheckState(Project_Locked(n) ? Qt::Checked : Qt::Unchecked);
      if (n == CurrentMapProject) list->setCurrentItem(item);
    }
  };
  fill();
  QObject::connect(list, &QListWidget::itemClicked, &window, [&window, mode](QListWidgetItem* item) {
    const int n = item->data(Qt::UserRole).toInt();
    if (mode == 0) {
      Set_Project_Lock(n, !Project_Locked(n));
      // The tick is set from the stored lock, so a click on the box, which Qt toggles itself, ends
      // the same as one on the name.
      item->setCheckState(Project_Locked(n) ? Qt::Checked : Qt::Unchecked);
    } else if (mode == 1) {
      // Activate_Map_Project reads this number, so it has to be set first.
      CurrentMapProject = std::int16_t(n);
      Activate_Map_Project();
      Vector_Map_Window().Show_Chosen_Project();
      window.accept();
    }
  });
  if (mode == 3) {
    auto* remove = new QPushButton(UIText.size() > 8 ? QStringLiteral("Remove") : QString(), &window);
    layout->addWidget(remove);
    QObject::connect(remove, &QPushButton::clicked, &window, [list, fill] {
      QListWidgetItem* item = list->currentItem();
      if (!item) return;
      Remove_Map_Project(item->data(Qt::UserRole).toInt());
      Vector_Map_Window().Fill_Project_List();
      // Removal moves later projects down by one, so the numbers held by the old rows no longer
      // fit and the list is rebuilt.
      fill();
    });
  }
  auto* close = new QPushButton(UIText.size() > 23 ? UIText[23] : QStringLiteral("Cancel"), &window);
  layout->addWidget(close);
  QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
  window.setObjectName(QStringLiteral("ConfProject"));
  window.exec();
}
