#include "vectormaps/builder.h"

#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "geodesy/vectormap/map_format.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"
#include "vectormaps/projects.h"
#include "render/map_view.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>

QString Ensure_Project_Catalog(const QString& folder, QString* error) {
  const QDir dir(folder);
  for (const QString& f : dir.entryList(QDir::Files))
    if (f.compare(QLatin1String("index.pjc"), Qt::CaseInsensitive) == 0) return dir.filePath(f);
  using namespace mapformat;
  QByteArray out(kCatalogHeaderSize, '\0');
  int count = 0;
  for (const QString& name : dir.entryList({QStringLiteral("*.map"), QStringLiteral("*.MAP")}, QDir::Files, QDir::Name)) {
    const QString stem = QFileInfo(name).completeBaseName();
    const QByteArray stemBytes = stem.toLatin1();
    if (stemBytes.isEmpty() || stemBytes.size() > 39 || count == 65535) continue;
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray h = f.read(kMapHeaderSize);
    const auto* p = reinterpret_cast<const uchar*>(h.constData());
    if (h.size() < kMapHeaderSize || qFromLittleEndian<qint32>(p) != kMapSignature || p[hdr::version] != kMapVersion) continue;
    QByteArray e(kCatalogEntrySize, '\0');
    std::memcpy(e.data(), stemBytes.constData(), size_t(stemBytes.size()));
    std::memcpy(e.data() + entry::levelMask, p + hdr::levelMask, 2);
    e[entry::hideLevel] = char(p[hdr::hideLevel]);
    std::memcpy(e.data() + entry::west, p + hdr::west, 4);
    std::memcpy(e.data() + entry::south, p + hdr::south, 4);
    std::memcpy(e.data() + entry::east, p + hdr::east, 4);
    std::memcpy(e.data() + entry::north, p + hdr::north, 4);
    out += e;
    ++count;
  }
  if (count == 0) return QString();
  qToLittleEndian<qint16>(kCatalogSignature, out.data());
  out[2] = char(kCatalogMaxVersion);
  qToLittleEndian<quint16>(quint16(count), out.data() + kCatalogCountOffset);
  const QString path = dir.filePath(QStringLiteral("Index.pjc"));
  return Write_File_Atomically(path, out, error) ? path : QString();
}

void Show_bmapcreate() {
  const bool edit = DialogValue == 1 && CurrentMapProject >= 1 && CurrentMapProject <= MapProjectCount;
  QDialog d;
  d.setWindowTitle(QStringLiteral("Map Project"));
  auto* form = new QFormLayout(&d);
  auto* name = new QLineEdit(edit ? Project_Name(CurrentMapProject) : QString(), &d);
  auto* folder = new QLineEdit(edit ? QFileInfo(Project_Path(CurrentMapProject)).path() : QString(), &d);
  auto* browse = new QPushButton(QStringLiteral("..."), &d);
  form->addRow(QStringLiteral("Name"), name);
  form->addRow(QStringLiteral("Folder"), folder);
  form->addRow(QString(), browse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  form->addRow(buttons);
  QObject::connect(browse, &QPushButton::clicked, &d, [&] {
    const QString f = QFileDialog::getExistingDirectory(&d, QString(), folder->text());
    if (!f.isEmpty()) folder->setText(f);
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
    QString error;
    const QString catalog = Ensure_Project_Catalog(folder->text(), &error);
    if (catalog.isEmpty()) {
      if (!error.isEmpty()) Msg_Box(error, 48, QString());
      else Show_Message(10, QString());
      return;
    }
    if (edit) {
      Set_Project_Details(CurrentMapProject, name->text(), catalog);
      Activate_Map_Project();
      Vector_Map_Window().Fill_Project_List();
      render::Map_View().Redraw(render::RedrawKind::Full);
    } else if (!Register_Map_Catalog(catalog, false, true, true, name->text())) {
      return;
    }
    d.accept();
  });
  d.exec();
}

void Show_bmapprop() {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Map Attributes"));
  auto* form = new QFormLayout(&d);
  auto* name = new QLineEdit(VectorMapName, &d);
  name->setMaxLength(40);
  auto* show = new QSpinBox(&d);
  auto* hide = new QSpinBox(&d);
  show->setRange(0, 13);
  hide->setRange(0, 13);
  show->setValue(MapZoomToShow);
  hide->setValue(MapZoomToHide);
  auto* lock = new QCheckBox(QStringLiteral("Lock parameters"), &d);
  lock->setChecked(MapLockParameters != 0);
  form->addRow(QStringLiteral("Map name"), name);
  form->addRow(QStringLiteral("Show from zoom"), show);
  form->addRow(QStringLiteral("Hide after zoom"), hide);
  form->addRow(lock);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  if (d.exec() != QDialog::Accepted) return;
  VectorMapName = name->text().left(40);
  MapZoomToShow = std::uint8_t(show->value());
  MapZoomToHide = std::uint8_t(hide->value());
  MapLockParameters = lock->isChecked() ? 1 : 0;
}
