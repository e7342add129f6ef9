/*
 * Keeps a 1-based list of pictures stored inside native data files and loads the ones the view
 * touches. An entry holds a file path, a byte range in that file and a box in degrees; entries
 * come from a folder scan or from a saved tab-separated text file. AutoLoad compares the boxes
 * with the view, copies the matching byte ranges into working files and adds them as background
 * images. The loadedFrom table ties an image slot to its entry number, so it has to shift when
 * slots shift and be emptied when the entries are. The dialog at the end edits the list, and its
 * caller then matches the panel, menus and map to what is left.
 */
#include "images/catalog.h"

#include "core/data.h"
#include "core/file_filters.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/status_panels.h"
#include "core/main_window.h"
#include "core/extents.h"
#include "core/image_values.h"
#include "formats/common/background_image.h"
#include "files/native_format.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/app/dialogs.h"
#include "platform/app/picture.h"
#include "platform/atomic_file.h"
#include "render/map_view.h"
#include "core/variables.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

std::int32_t AutoLoadPassCount = 0;
std::int16_t AutoLoadFirstImage = 0;

namespace {

constexpr const char* kCatalogSignature = "QLR image catalog 1";
// Files above 2147483648 bytes are skipped, so the start of a picture inside an accepted file fits
// the 32-bit offset of an entry.
constexpr qint64 kMaxNativeFile = qint64(1) << 31;

size_t at(int i) { return size_t(i); }

// The catalog entry that each loaded image came from (0: not from the catalog).
std::vector<std::int32_t>& loadedFrom() {
  // Indexed by image slot, so element 0 stays unused.
  static std::vector<std::int32_t> v;
  return v;
}

void addEntry(const QString& file, const QString& name, std::int32_t offset, std::int32_t length, std::int16_t index,
              float west, float north, float width, float height) {
  // The count goes up first and then serves as the index: the first entry lands at 1.
  CatalogCount += 1;
  Grow_Catalog_Arrays();
  const size_t k = at(CatalogCount);
  CatalogFilePath[k] = file;
  CatalogImageName[k] = name;
  CatalogImageOffset[k] = offset;
  CatalogImageLength[k] = length;
  CatalogImageIndex[k] = index;
  CatalogWest[k] = west;
  CatalogNorth[k] = north;
  CatalogWidth[k] = width;
  CatalogHeight[k] = height;
}

// Refuses separators, a drive colon and the dot names, so that a name read from a catalog file,
// joined to the folder, names an entry directly in that folder.
bool plainName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

bool meetsView(int k) {
  // North is the top edge, so the south edge is north minus height. Touching edges count as
  // meeting: west 10 with width 2 meets a view that starts at 12.
  const double w = CatalogWest[at(k)], n = CatalogNorth[at(k)];
  return w <= ViewLonMax && w + CatalogWidth[at(k)] >= ViewLonMin && n - CatalogHeight[at(k)] <= ViewLatMax && n >= ViewLatMin;
}

void moveFile(const QString& from, const QString& to) {
  // QFile::rename does not overwrite an existing file, so the target has to go first.
  QFile::remove(to);
  QFile::rename(from, to);
}

// Closes the gap left by image i. Slots are copied in rising order so that none is overwritten
// before it is read: with 4 images and i = 2, 3 goes to 2, then 4 to 3, and slot 4 is emptied.
void dropImage(int i) {
  for (int n = i; n < ImageCount; ++n) {
    ImageWest[at(n)] = ImageWest[at(n + 1)];
    ImageNorth[at(n)] = ImageNorth[at(n + 1)];
    ImageWidth[at(n)] = ImageWidth[at(n + 1)];
    ImageHeight[at(n)] = ImageHeight[at(n + 1)];
    ImagePicture[at(n)] = ImagePicture[at(n + 1)];
    ImageFileName[at(n)] = ImageFileName[at(n + 1)];
    moveFile(Image_Working_Copy(n + 1), Image_Working_Copy(n));
  }
  // Matters when i is the last image: the loop has not run then, and its working copy is still
  // there.
  QFile::remove(Image_Working_Copy(ImageCount));
  ImagePicture[at(ImageCount)] = QImage();
  ImageCount = std::int16_t(ImageCount - 1);
  auto& from = loadedFrom();
  // Erasing the element moves the entry numbers of the later images down together with their
  // pictures.
  if (at(i) < from.size()) from.erase(from.begin() + i);
}

}  // namespace

void Clear_Catalog() {
  CatalogCount = 0;
  // The table holds entry numbers, which would point at unrelated entries once the list is filled
  // again. Images already loaded stay on the map and count as not from the catalog from then on.
  loadedFrom().clear();
}

// Appends to the entries already listed. A file that can't be opened, is too large, does not parse
// or has no images is passed over and the scan goes on.
int Build_Catalog_From_Folder(const QString& folder) {
  const QDir dir(folder);
  int added = 0;
  for (const QString& name : dir.entryList({QStringLiteral("*.qlr"), QStringLiteral("*.QLR")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxNativeFile) continue;
    const QByteArray bytes = f.readAll();
    NativeDocument doc;
    if (Parse_Native_File(bytes, doc) != NativeParse::Ok || doc.images.empty()) continue;
    // The start of the first picture is found backwards from the end: in a 1000-byte file with
    // pictures of 300 and 200 bytes the total is 500, so they start at 500 and 800.
    qint64 total = 0;
    for (const NativeImage& im : doc.images) total += im.byteCount;
    // The picture bytes close the file, in image order; each range is checked against it.
    qint64 offset = bytes.size() - total;
    for (size_t i = 0; i < doc.images.size(); ++i) {
      const NativeImage& im = doc.images[i];
      // The range must hold exactly the bytes the parser returned. The first mismatch ends this
      // file, since later offsets build on the earlier ones; entries already added stay. Written
      // as !(x > 0), the size test also refuses NaN.
      if (offset < 0 || offset + im.byteCount > bytes.size() ||
          bytes.mid(offset, im.byteCount) != im.bytes || im.byteCount == 0 || !(im.width > 0) || !(im.height > 0))
        break;
      addEntry(dir.filePath(name), ansi::toUnicode(im.extra.isEmpty() ? im.name : im.extra), std::int32_t(offset), im.byteCount, std::int16_t(i + 1),
               im.west, im.north, im.width, im.height);
      offset += im.byteCount;
      ++added;
    }
  }
  return added;
}

bool Save_Catalog(const QString& path, QString* error) {
  const QDir folder = QFileInfo(path).absoluteDir();
  QByteArray out = QByteArray(kCatalogSignature) + "\r\n";
  for (int k = 1; k <= CatalogCount; ++k) {
    const QFileInfo file(CatalogFilePath[at(k)]);
    // Files beside the catalog by name; others by their path relative to it.
    const QString name = file.absoluteDir() == folder ? file.fileName() : folder.relativeFilePath(file.absoluteFilePath());
    // Nine fields separated by tabs, which Load_Catalog reads back in this order. Nine significant
    // digits are enough to restore a float exactly. Tabs and line breaks are taken out of the
    // image name, as they would split the line.
    QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
                       .arg(name)
                       .arg(CatalogImageIndex[at(k)])
                       .arg(CatalogImageOffset[at(k)])
                       .arg(CatalogImageLength[at(k)])
                       .arg(double(CatalogWest[at(k)]), 0, 'g', 9)
                       .arg(double(CatalogNorth[at(k)]), 0, 'g', 9)
                       .arg(double(CatalogWidth[at(k)]), 0, 'g', 9)
                       .arg(double(CatalogHeight[at(k)]), 0, 'g', 9)
                       .arg(QString(CatalogImageName[at(k)]).remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    out += line.toUtf8() + "\r\n";
  }
  return Write_File_Atomically(path, out, error);
}

bool Load_Catalog(const QString& path, int* refused) {
  if (refused) *refused = 0;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(64) << 20)) return false;
  const QList<QByteArray> lines = f.readAll().split('\n');
  // Checked before anything is cleared, so a file that is not a catalog leaves the current entries
  // alone. Trimming drops the carriage return that Save_Catalog writes.
  if (lines.isEmpty() || lines[0].trimmed() != kCatalogSignature) return false;
  const QDir folder = QFileInfo(path).absoluteDir();
  Clear_Catalog();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString line = QString::fromUtf8(lines[i]).remove(QLatin1Char('\r'));
    // The text after the last line end is an empty line, which is not counted as refused.
    if (line.isEmpty()) continue;
    const QStringList f = line.split(QLatin1Char('\t'));
    bool ok = f.size() == 9 && plainName(f[0]);
    // The flags start false and the conversions run only after the field count has passed, so a
    // short line is refused without reading missing fields.
    bool good[7] = {};
    const int index = ok ? f[1].toInt(&good[0]) : 0;
    const qint64 offset = ok ? f[2].toLongLong(&good[1]) : 0, length = ok ? f[3].toLongLong(&good[2]) : 0;
    const double w = ok ? f[4].toDouble(&good[3]) : 0, n = ok ? f[5].toDouble(&good[4]) : 0;
    const double wd = ok ? f[6].toDouble(&good[5]) : 0, ht = ok ? f[7].toDouble(&good[6]) : 0;
    for (bool g : good) ok = ok && g;
    const QString file = ok ? folder.filePath(f[0]) : QString();
    // The byte range must lie inside the file as it is now: for 1000 bytes, offset 800 with length
    // 200 passes and length 201 does not. The upper limits keep the casts to 32 and 16 bits below
    // from cutting values.
    ok = ok && QFileInfo(file).isFile() && offset >= 0 && length > 0 && offset + length <= QFileInfo(file).size() &&
         offset <= INT32_MAX && length <= INT32_MAX && index >= 1 && index <= 32767 && wd > 0 && ht > 0 &&
         std::isfinite(w) && std::isfinite(n);
    if (!ok) {
      if (refused) ++*refused;
      continue;
    }
    addEntry(file, f[8], std::int32_t(offset), std::int32_t(length), std::int16_t(index), float(w), float(n), float(wd), float(ht));
  }
  return true;
}

void AutoLoad() {
  AutoLoadPassCount += 1;
  auto& from = loadedFrom();
  // Brings the table to the present number of images; slots it did not cover yet get 0, meaning
  // not from the catalog.
  from.resize(at(ImageCount) + 1, 0);
  // Runs from the last slot down because dropImage shifts the slots above i, and those have been
  // tested by then.
  if (AutoLoadFirstImage > 0)
    for (int i = ImageCount; i >= AutoLoadFirstImage && i >= 1; --i) {
      // An image with entry number 0 fails this test, so pictures added by other means are kept.
      const std::int32_t k = from[at(i)];
      if (k >= 1 && k <= CatalogCount && !meetsView(k)) dropImage(i);
    }
  bool changed = false;
  for (int k = 1; k <= CatalogCount; ++k) {
    // An entry that already has a slot is skipped, so repeated passes do not load it twice.
    if (!meetsView(k) || std::find(from.begin(), from.end(), k) != from.end()) continue;
    QFile f(CatalogFilePath[at(k)]);
    // The file may have changed since it was listed, so the range is checked again, in 64 bits to
    // keep the sum from overflowing.
    if (!f.open(QIODevice::ReadOnly) || qint64(CatalogImageOffset[at(k)]) + CatalogImageLength[at(k)] > f.size()) continue;
    f.seek(CatalogImageOffset[at(k)]);
    const QByteArray bytes = f.read(CatalogImageLength[at(k)]);
    const int n = ImageCount + 1;
    Grow_Image_Arrays_To(n);
    const QString work = Image_Working_Copy(n);
    // Up to here the image count is untouched, so a short read or a failed write just moves on to
    // the next entry.
    if (bytes.size() != CatalogImageLength[at(k)] || !Write_File_Atomically(work, bytes, nullptr, OldFile::Drop)) continue;
    // Add_Background_Image is given no slot number, so the count is raised before the call and put
    // back, with the working copy removed, when it fails.
    ImageCount = std::int16_t(n);
    const double w = CatalogWest[at(k)], no = CatalogNorth[at(k)];
    if (!Add_Background_Image(w, no, w + CatalogWidth[at(k)], no - CatalogHeight[at(k)], work, QString(), true)) {
      ImageCount = std::int16_t(n - 1);
      QFile::remove(work);
      continue;
    }
    // The zero character separates a comment from the file name; here the comment part is empty.
    ImageFileName[at(n)] = QString(QChar(0)) + CatalogImageName[at(k)];
    from.resize(at(n) + 1, 0);
    from[at(n)] = k;
    changed = true;
  }
  if (changed) {
    // The slots have changed, so a saved image undo would no longer match them.
    Clear_Undo();
    Main_Window().Enable_Image_Tools(true);
    ShowMapImages = -1;
  }
}

void Show_diretorio() {
  QDialog window;
  window.setWindowTitle(QStringLiteral("Image Catalog"));
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QListWidget(&window);
  layout->addWidget(list);
  auto fill = [list] {
    list->clear();
    for (int k = 1; k <= CatalogCount; ++k)
      list->addItem(QFileInfo(CatalogFilePath[at(k)]).fileName() + QStringLiteral(" - ") + CatalogImageName[at(k)]);
  };
  fill();
  // Adds a button that runs its action and then refills the list. Both functions are captured by
  // value because the click comes after this lambda has returned.
  auto button = [&](const QString& caption, std::function<void()> run) {
    auto* b = new QPushButton(caption, &window);
    layout->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, &window, [run, fill] { run(); fill(); });
  };
  button(QStringLiteral("Add Folder..."), [&window] {
    const QString folder = QFileDialog::getExistingDirectory(&window, QString(), OpenFolder);
    if (!folder.isEmpty()) Build_Catalog_From_Folder(folder);
  });
  button(QStringLiteral("Open Catalog..."), [] {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Open;
    r.filter = QStringLiteral("Image Catalog (*.ctg)|*.ctg");
    r.folder = OpenFolder;
    r.fileMustExist = true;
    const FileDialogResult a = Current_Dialogs().File_Dialog(r);
    if (a.accepted && !a.files.isEmpty() && !Load_Catalog(a.files.first())) Show_Message(10, QString());
  });
  button(QStringLiteral("Save Catalog..."), [] {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Save;
    r.filter = QStringLiteral("Image Catalog (*.ctg)|*.ctg");
    r.folder = SaveFolder;
    r.overwritePrompt = true;
    const FileDialogResult a = Current_Dialogs().File_Dialog(r);
    QString error;
    if (a.accepted && !a.files.isEmpty() && !Save_Catalog(a.files.first(), &error)) Msg_Box(error, 48, QString());
  });
  button(QStringLiteral("Clear"), [] { Clear_Catalog(); });
  auto* close = new QPushButton(QStringLiteral("Close"), &window);
  layout->addWidget(close);
  QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);
  Current_Dialogs().Modal_Window(window);
}

void Show_Catalog_Directory() {
  Show_diretorio();
  // Judged by the number of entries after the window closes, whichever buttons were used in it.
  if (CatalogCount <= 0) {
    Status_Panels().Set_Panel_Visible(3, false);
    Status_Panels().Set_Panel_Tip(3, QString());
    Main_Window().Set_Catalog_Menus(false, false);
    CatalogShowImages = false;
  } else {
    Status_Panels().Set_Panel_Visible(3, true);
    Status_Panels().Set_Panel_Tip(3, QString::number(CatalogCount) + QLatin1Char(' ') + UI_Text(335));
    Main_Window().Set_Catalog_Menus(true, true);
    CatalogShowImages = true;
    // A failure to fit the view is ignored so that the redraw below still takes place.
    try {
      Fit_View_To_Data();
    } catch (const std::exception&) {
    }
  }
  render::Map_View().Redraw(render::RedrawKind::Full);
}
