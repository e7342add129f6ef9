/*
 * Keeps the list of map projects in the settings, loads the chosen one into the library and draws
 * the loaded maps on the current surface. Projects are numbered from 1 without gaps, and each has
 * a name, a path and a lock stored under its number; CurrentMapProject is 0 when none is chosen.
 * Loading a project or a single file sets LoadedMapCount, and while that is 0 drawing returns at
 * once. Code that changes the current project must set the number before calling
 * Activate_Map_Project, which reads it, loads the catalog and stores the choice.
 */
#include "vectormaps/projects.h"

#include "platform/installed.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "geodesy/vectormap/map_format.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/app/desktop.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/gdi/gdi.h"
#include "render/gdi_surface.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "settings/store.h"
#include "render/map_view.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>
#include <cstring>

namespace {

const QString kMaps = QStringLiteral("Maps");
QString app() { return settings::kApplication; }
QString get(const QString& key, const QString& def = QString()) { return GetSetting(app(), kMaps, key, def); }
void put(const QString& key, const QString& value) { SaveSetting(app(), kMaps, key, value); }
// Set once a drawing error has been shown and cleared by the next load; otherwise every redraw
// would bring up the message again.
bool g_errorShown = false;

// The library keeps the buffer it is given as its own folder text: room for a long path.
QByteArray pathBuffer(const QString& path) {
  QByteArray b = ansi::fromUnicode(path);
  b.append('\0');
  b.reserve(b.size() + 260);
  return b;
}

// The library draws the maps' point symbols from our own symbol pictures, as 16 x 16
// indexed bitmaps whose white is see-through. It keeps the handles (and makes its grey
// copies from them), so they are made once and live as long as the program.
void Hand_Over_Map_Symbols() {
  static bool handed = false;
  if (handed) return;
  // Symbol codes start at 1, so entry 0 stays zero.
  static std::int32_t bitmaps[mapformat::kSymbolCount + 1] = {};
  for (int code = 1; code <= mapformat::kSymbolCount; ++code) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
      // The painter lives in its own block so that it has finished with the picture before the
      // conversion below.
      QPainter p(&picture);
      p.drawImage(0, 0, render::Symbol_Picture(code, 16));
    }
    bitmaps[code] = gdi::CreateBitmapFromImage(picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
  }
  qlrlib::LoadMetaIcons(bitmaps);
  // Set only after the library has taken the symbols, so an exception leaves the next drawing to
  // try again.
  handed = true;
}

}  // namespace

VectorMapWindow* Install_Vector_Map_Window(VectorMapWindow* window) { return Installed<VectorMapWindow>::Install(window); }
VectorMapWindow* Installed_Vector_Map_Window() { return Installed<VectorMapWindow>::Get(); }
VectorMapWindow& Vector_Map_Window() { return Installed<VectorMapWindow>::Required("vector map window"); }

// The number is padded to three digits: project 7 with "_Name" gives "007_Name".
QString Project_Key(int project, const char* suffix) {
  return QStringLiteral("%1").arg(project, 3, 10, QLatin1Char('0')) + QLatin1String(suffix);
}
QString Project_Name(int project) { return get(Project_Key(project, "_Name")); }
QString Project_Path(int project) { return get(Project_Key(project, "_Path")); }
// A missing entry counts as unlocked.
bool Project_Locked(int project) { return get(Project_Key(project, "_Lock"), QStringLiteral("0")).trimmed() == QLatin1String("1"); }
void Set_Project_Lock(int project, bool locked) { put(Project_Key(project, "_Lock"), locked ? QStringLiteral("1") : QStringLiteral("0")); }

// Appends a project and returns its number. It neither selects nor loads it; that is left to the
// caller.
int Map_Project_Add(const QString& name, const QString& catalogPath) {
  if (UIText.size() > 115 && UIText[115].isEmpty()) UIText[115] = QStringLiteral("Project");
  const int n = MapProjectCount + 1;
  const QString base = UIText.size() > 115 ? UIText[115] : QStringLiteral("Project");
  // A blank name is replaced by the base text and the number, for example "Project 4".
  put(Project_Key(n, "_Name"), name.trimmed().isEmpty() ? base + QLatin1Char(' ') + QString::number(n) : name.trimmed());
  put(Project_Key(n, "_Path"), catalogPath);
  put(Project_Key(n, "_Lock"), QStringLiteral("0"));
  MapProjectCount = std::int16_t(n);
  put(QStringLiteral("000NumProjects"), QString::number(n));
  return n;
}

// Closes the gap that a removed project leaves, so numbers held elsewhere may be out of date
// afterwards.
void Remove_Map_Project(int project) {
  if (project < 1 || project > MapProjectCount) return;
  // Must run upwards, as each entry is read before it is overwritten. Removing 2 of 4 copies 3 to
  // 2 and 4 to 3, then deletes the keys of 4.
  for (int n = project; n < MapProjectCount; ++n)
    for (const char* s : {"_Name", "_Path", "_Lock"}) put(Project_Key(n, s), get(Project_Key(n + 1, s)));
  for (const char* s : {"_Name", "_Path", "_Lock"}) DeleteSetting(app(), kMaps, Project_Key(MapProjectCount, s));
  // Lowered before activation, which checks the current number against it.
  MapProjectCount = std::int16_t(MapProjectCount - 1);
  put(QStringLiteral("000NumProjects"), QString::number(MapProjectCount));
  if (CurrentMapProject == project) {
    CurrentMapProject = 0;
    Activate_Map_Project();
  } else if (CurrentMapProject > project) {
    // Still the same project under its new number, so nothing is reloaded: with 4 current,
    // removing 2 makes it 3.
    CurrentMapProject = std::int16_t(CurrentMapProject - 1);
  }
  put(QStringLiteral("000CurrentIndex"), QString::number(CurrentMapProject));
}

namespace {

// Checks the header only: signature, version, at least one entry, and a file long enough for the
// entries it announces. The entries themselves are not read.
bool isCatalog(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray h = f.read(mapformat::kCatalogHeaderSize);
  if (h.size() < mapformat::kCatalogHeaderSize) return false;
  const auto* p = reinterpret_cast<const uchar*>(h.constData());
  const int count = qFromLittleEndian<quint16>(p + mapformat::kCatalogCountOffset);
  return qFromLittleEndian<qint16>(p) == mapformat::kCatalogSignature && p[2] <= mapformat::kCatalogMaxVersion && count > 0 &&
         f.size() >= qint64(mapformat::kCatalogHeaderSize) + qint64(mapformat::kCatalogEntrySize) * count;
}

}  // namespace

// A blank name keeps the old one, while the path is replaced in any case. The project is not
// loaded again.
void Set_Project_Details(int project, const QString& name, const QString& catalogPath) {
  if (project < 1 || project > MapProjectCount) return;
  if (!name.trimmed().isEmpty()) put(Project_Key(project, "_Name"), name.trimmed());
  put(Project_Key(project, "_Path"), catalogPath);
}

bool Register_Map_Catalog(const QString& path, bool ask, bool addToList, bool refresh, const QString& given) {
  if (!isCatalog(path)) {
    Show_Message(10, QString());
    return false;
  }
  // Without a given name the folder that holds the catalog supplies it.
  QString name = given.trimmed().isEmpty() ? QFileInfo(path).dir().dirName() : given.trimmed();
  if (ask) {
    const std::optional<QString> answer = Current_Dialogs().Input_Box({UIText.size() > 115 ? UIText[115] : QString(), QString(), name});
    // Cancelling ends here without a message and before anything has been stored.
    if (!answer) return false;
    name = *answer;
  }
  // The absolute path keeps the entry valid when the working directory changes.
  const int n = Map_Project_Add(name, QFileInfo(path).absoluteFilePath());
  if (refresh) {
    CurrentMapProject = std::int16_t(n);
    Activate_Map_Project();
  }
  if (addToList) Vector_Map_Window().Fill_Project_List();
  if (refresh) render::Map_View().Redraw(render::RedrawKind::Full);
  return true;
}

// Adds a project for each listed folder that holds a catalog and makes the first one current.
// Nothing is loaded yet: that takes a call of Activate_Map_Project. False when no folder
// qualified.
bool Migrate_Map_Folders(const QString& list) {
  QStringList names = list.split(QLatin1Char('|'));
  // "Alps|Coast|" splits into three parts, the last one empty.
  names.removeLast();  // the text after the last bar is not a name
  if (names.size() > 20) names = names.mid(0, 20);
  const QDir maps(Program_Folder() + QStringLiteral("/maps"));
  int first = 0;
  for (const QString& raw : names) {
    const QString name = raw.trimmed();
    // Only plain folder names under "maps".
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
      continue;
    const QDir folder(maps.filePath(name));
    QString catalog;
    // Compared without regard to case, and the path keeps the spelling found, which matters on
    // file systems that tell cases apart.
    for (const QString& f : folder.entryList(QDir::Files))
      if (f.compare(QLatin1String("index.pjc"), Qt::CaseInsensitive) == 0) catalog = folder.filePath(f);
    if (catalog.isEmpty()) continue;
    const int n = Map_Project_Add(name, catalog);
    if (!first) first = n;
  }
  if (!first) return false;
  CurrentMapProject = std::int16_t(first);
  put(QStringLiteral("000CurrentIndex"), QString::number(first));
  return true;
}

void Activate_Map_Project() {
  g_errorShown = false;
  QString path;
  // A number outside the list, such as an outdated stored one, is treated as no project.
  if (CurrentMapProject < 0 || CurrentMapProject > MapProjectCount) CurrentMapProject = 0;
  // Without a project the path stays empty, and the library is still called with it.
  if (CurrentMapProject > 0) path = Project_Path(CurrentMapProject);
  QByteArray buffer = pathBuffer(path);
  std::int32_t r = 0;
  try {
    r = qlrlib::LoadBackMapCatalog(buffer.data());
  } catch (const std::exception&) {
    r = 0;
  }
  // The count is in the low 16 bits of the result.
  LoadedMapCount = std::int16_t(r & 0xFFFF);
  // No maps is an error only if a project was chosen.
  if (CurrentMapProject > 0 && LoadedMapCount == 0) Show_Message(10, QString());
  put(QStringLiteral("000CurrentIndex"), QString::number(CurrentMapProject));
  Main_Window().Set_Back_Colour(MapBackColor);
}

// Loads one map file outside the project list; CurrentMapProject stays as it is. On failure the
// count, name and zoom levels keep their values.
bool Open_Vector_Map_File(const QString& path) {
  QByteArray buffer = pathBuffer(QFileInfo(path).absoluteFilePath());
  char name[41];
  // Blanks and a closing zero make a valid text whatever part the library fills; the blanks are
  // trimmed off below.
  std::memset(name, ' ', 40);
  name[40] = 0;
  std::uint8_t reserved = 0, show = 0, hide = 0;
  std::int32_t r = 0;
  try {
    r = qlrlib::LoadSingleMetaMap(buffer.data(), name, &reserved, &show, &hide);
  } catch (const std::exception&) {
    r = 0;
  }
  if (r <= 0) return false;
  g_errorShown = false;
  LoadedMapCount = std::int16_t(r & 0xFFFF);
  VectorMapName = ansi::toUnicode(QByteArray(name, 40)).trimmed();
  // Locked parameters keep the present zoom levels instead of the file's.
  if (!MapLockParameters) {
    MapZoomToShow = show;
    MapZoomToHide = hide;
  }
  return true;
}

void Fill_Map_Project_List(QComboBox& combo) {
  // Keeps the combo's change handlers from running while it is emptied and refilled.
  const QSignalBlocker block(&combo);
  combo.clear();
  combo.addItem(QStringLiteral("---"), 0);
  for (int n = 1; n <= MapProjectCount; ++n) combo.addItem(Project_Name(n), n);
  const int at = combo.findData(int(CurrentMapProject));
  // A current number that is not in the list selects the "---" row.
  combo.setCurrentIndex(at < 0 ? 0 : at);
}

void Draw_Vector_Maps() {
  using namespace render;
  if (!MapSurface || LoadedMapCount == 0) return;
  Surface& s = *MapSurface;
  gdi::Handle dc = 0;
  bool own = false;
  if (auto* g = dynamic_cast<GdiSurface*>(&s)) {
    dc = g->dc();
  } else if (auto* p = dynamic_cast<PainterSurface*>(&s)) {
    // Pending painter output must reach the image before GDI draws on it.
    p->flush();
    dc = gdi::CreateImageDC(p->image());
    own = true;
  }
  // Reached without a context for any other kind of surface, which then gets no maps.
  if (!dc) return;
  double factor = 1;
  if (PreviewDrawing)
    factor = PrinterAvailable && PrinterPageWidth > 0 ? PreviewPictureWidth / PrinterPageWidth
                                                             : PreviewPictureWidth / 11904;
  else if (PrintingInProgress)
    factor = double(PrinterDpiY) / (Current_Desktop().Screen_Dpi_Y());
  // Written with a negation so that it also catches a factor that is not a number.
  if (!(factor > 0) || factor > 1000) factor = 1;
  try {
    qlrlib::LoadSystemVars(9, PrinterLineWidth);
    qlrlib::LoadSystemVars(6, dc);
    qlrlib::LoadSystemVars(8, MapGrayScale ? 1 : 0);
    // Passed in hundredths: a 600 dpi printer and a 96 dpi screen give 6.25, so 625.
    qlrlib::LoadSystemVars(12, std::int32_t(std::lround(factor * 100)));
    Hand_Over_Map_Symbols();
    double view[4] = {ViewLonMax, ViewLatMax, ViewLonMin, ViewLatMin};
    const double u = mapformat::kUnitsPerDegree;
    // The lower limit keeps an empty view from causing a division by zero.
    const double lonSpan = std::max(1e-12, double(ViewLonMax) - ViewLonMin), latSpan = std::max(1e-12, double(ViewLatMax) - ViewLatMin);
    // Pixels per map unit in each direction.
    const double xs = s.pixelWidth() / (lonSpan * u), ys = s.pixelHeight() / (latSpan * u);
    const double gx = GridMode ? s.pixelWidth() / std::max(1e-9, std::fabs(s.scale.width)) : 0;
    const double gy = GridMode ? s.pixelHeight() / std::max(1e-9, std::fabs(s.scale.height)) : 0;
    // A full redraw on the window keeps a copy for the quick redraws.
    gdi::Handle copy = 0;
    if (RecordingMetafile && !PrintingInProgress && !PreviewDrawing && render::Metafile(RecordingMetafile)) {
      copy = gdi::CreateMetaFileDC();
      qlrlib::LoadSystemVars(13, copy);
    }
    // The map's labels start on their points: written opaque, their boxes would cover
    // the right half of the symbols (the window's own texts are written transparent too).
    const int backMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    // The vertical scale goes before the horizontal one in both pairs.
    const std::int32_t r = qlrlib::DrawMetaRegions(ScaleLevel, ys, xs, gy, gx, view);
    // SetBkMode returns 0 on failure, and then there is no earlier mode to restore.
    if (backMode) gdi::SetBkMode(dc, backMode);
    gdi::GdiFlush();
    if (copy) {
      // Takes the recording context away from the library before it is closed.
      qlrlib::LoadSystemVars(13, 0);
      const gdi::Handle metafile = gdi::CloseMetaFile(copy);
      QImage layer(s.pixelWidth(), s.pixelHeight(), QImage::Format_ARGB32_Premultiplied);
      // Starts transparent, so that only what the maps draw covers the recorded picture.
      layer.fill(Qt::transparent);
      const gdi::Handle target = metafile ? gdi::CreateImageDC(&layer) : 0;
      if (target) {
        gdi::PlayMetaFile(target, metafile);
        gdi::GdiFlush();
        gdi::DeleteDC(target);
        const QRectF all(0, 0, layer.width(), layer.height());
        render::Metafile(RecordingMetafile)->drawImage(all, layer, all, false);
      }
      // Released even when no target context could be made.
      if (metafile) gdi::DeleteMetaFile(metafile);
    }
    if (r != 0 && !g_errorShown) {
      g_errorShown = true;
      char buffer[9] = "        ";
      const std::int32_t code = qlrlib::GetLastMetaError(buffer);
      Show_Message(10, QStringLiteral(" (%1)").arg(code));
    }
  } catch (const std::exception&) {
  }
  // Stands after the catch so that it also runs when the library throws. A context lent by
  // GdiSurface is not deleted here.
  if (own) gdi::DeleteDC(dc);
}
