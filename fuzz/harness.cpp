/*
 * Sets up a headless Qt process in which file readers can be run repeatedly on arbitrary bytes.
 * Init builds a private folder tree and installs the objects that answer dialogs, windows and
 * links; Start_Data_Set then resets the program's global data to a small known document.
 * Split_Parts and Write_Input turn one byte string into sibling files for a reader, and
 * Check_Store aborts the process if the data no longer holds together. Written_By goes the other
 * way, from a writer's files to one byte string. Folders and installed objects live in the single
 * object behind state(), so Init has to run before they are used.
 */
#include "fuzz/harness.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/data.h"
#include "core/library.h"
#include "core/new_project.h"
#include "core/program_state.h"
#include "core/store_check.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "receivers/install.h"
#include "support/absent_map.h"
#include "support/absent_window.h"
#include "support/fake_dispatch_link.h"
#include "support/installed_formats.h"
#include "support/recording_calls.h"
#include "support/scripted_navigation.h"

namespace fuzz {
namespace {

// Message boxes take their default button; an open dialog answers with the input file;
// every other dialog is cancelled. Nothing is recorded, so a long run stays flat.
class AnsweringDialogs : public Dialogs {
 public:
  // Good for one File_Dialog call: that call clears it, even a Save request that did not use it,
  // so a second open dialog is cancelled.
  QString nextFile;
  int Message_Box(const MessageBoxRequest& request) override { return request.Default_Answer(); }
  std::optional<QString> Input_Box(const InputBoxRequest&) override { return std::nullopt; }
  FileDialogResult File_Dialog(const FileDialogRequest& request) override {
    FileDialogResult r;
    if (request.mode != FileDialogRequest::Mode::Save && !nextFile.isEmpty()) {
      r.accepted = true;
      r.files = {nextFile};
      r.filterIndex = 1;
    }
    nextFile.clear();
    return r;
  }
  std::optional<std::uint32_t> Colour_Dialog(const ColourDialogRequest&) override { return std::nullopt; }
  std::optional<FontChoice> Font_Dialog(const FontDialogRequest&) override { return std::nullopt; }
  // Runs the window's real event loop, which ends because the timer started in Init closes the
  // active modal widget.
  int Modal_Window(QDialog& window) override { return window.exec(); }
  bool Printer_Setup(QPrinter&) override { return false; }
};

// Members are destroyed in reverse order, so root stays first: its folder is deleted only after
// the objects below are gone.
struct State {
  std::unique_ptr<QTemporaryDir> root;
  QString input, home, temp;
  AnsweringDialogs dialogs;
  // Paths from the latest Write_Input, kept so the next call can remove them.
  QStringList written;
  // A reader or link that would open another subsystem's window or run its routine (the
  // report, the profile) does nothing there: only the code under the input runs.
  std::unique_ptr<RecordingCalls> elsewhere;
  // No main window: a long read's progress and the dispatcher's caption go nowhere.
  std::unique_ptr<AbsentWindow> window;
  std::unique_ptr<AbsentMap> map;
  std::unique_ptr<FakeDispatchLink> link;
  std::unique_ptr<InstalledFormats> formats;
  std::unique_ptr<ScriptedNavigation> navigation;
};

State& state() {
  static State s;
  return s;
}

void addWaypoint(const char* name, double lat, double lon) {
  WaypointCount += 1;
  Grow_Data_Arrays();
  // Slots count from 1 and the newest is the count itself: starting from 0, the first call fills
  // slot 1 with time 100.
  const std::size_t i = std::size_t(WaypointCount);
  WaypointName[i] = QString::fromLatin1(name);
  WaypointComment[i] = QStringLiteral("comment");
  WaypointLat[i] = lat;
  WaypointLon[i] = lon;
  WaypointTime[i] = std::int32_t(i) * 100;
  WaypointIcon[i] = 18;
  WaypointAltitude[i] = 12.5f;
  WaypointStyleIndex[i] = 1;
}

// Points with one owner appended at the end (tracks are added before any route).
void addPoints(int n, std::int32_t owner, double lat0) {
  // The old count is the offset for the new points: with 3 present and n = 2, slots 4 and 5 are
  // filled.
  const std::int32_t old = PointCount;
  Grow_Data_Arrays_To(WaypointCount, old + n);
  PointCount = old + n;
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = std::size_t(old + k);
    PointLat[i] = lat0 + k * 0.001;
    PointLon[i] = -46.6 + k * 0.001;
    PointTime[i] = 1000 * k;
    PointAltitude[i] = float(10 * k);
    PointOwner[i] = owner;
  }
  // Owner 0 marks the end of the list. This is one slot past the count, so the arrays need room
  // for it; a following call overwrites it with its first point.
  PointOwner[std::size_t(PointCount) + 1] = 0;
}

}  // namespace

QString Input_Folder() { return state().input; }
QString Home_Folder() { return state().home; }

void Init() {
  State& s = state();
  // root doubles as the "already set up" flag, which makes repeated calls harmless.
  if (s.root) return;
  // Qt reads this while the application object is constructed, so it has to be set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  s.root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qlr-fuzz-XXXXXX"));
  const QString base = s.root->path();
  for (const char* sub : {"input", "home", "config", "temp", "cache", "runtime"}) QDir(base).mkpath(QString::fromLatin1(sub));
  s.input = base + QStringLiteral("/input");
  s.home = base + QStringLiteral("/home");
  s.temp = base + QStringLiteral("/temp");
  QFile::setPermissions(base + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Never the user's own folders.
  qputenv("QLR_HOME", s.home.toUtf8());
  qputenv("QLR_CONFIG_DIR", (base + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_DATA_HOME", s.home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_CACHE_HOME", (base + QStringLiteral("/cache")).toUtf8());
  qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toUtf8());
  if (!QCoreApplication::instance()) {
    // QApplication keeps references to argc and argv, so they must live as long as it does; locals
    // would dangle once Init returns.
    static int argc = 1;
    static char name[] = "qlr-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  Install_Dialogs(&s.dialogs);
  s.elsewhere = std::make_unique<RecordingCalls>([](const QString&, const QVariantList&) { return 0; });
  s.window = std::make_unique<AbsentWindow>();
  s.map = std::make_unique<AbsentMap>();
  Install_Receiver_Notices(&Program_Receiver_Notices());
  s.link = std::make_unique<FakeDispatchLink>();
  s.formats = std::make_unique<InstalledFormats>();
  s.navigation = std::make_unique<ScriptedNavigation>();
  // A window of the program's own shown modally (a writer's options, a datum question) is
  // cancelled as soon as its event loop runs: nothing waits for a person.
  auto* closer = new QTimer(QCoreApplication::instance());
  QObject::connect(closer, &QTimer::timeout, [] {
    // Each tick closes only the topmost modal window, so nested ones go one after another. For a
    // plain QDialog, close() counts as a rejection.
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  closer->start(5);
  Load_English_Texts();
  CurrentLanguage = 1;
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  MaxGridIndex = qlrlib::GetNumMaxParameters(2);
  CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  CoordinateFormat = QStringLiteral("dd.ddddd");
  CurrentGrid = 0;
  DefaultFontName = QStringLiteral("DejaVu Sans");
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  // Unlike s.temp, this ends in a slash, so a file name can be appended directly.
  TempFolder = s.temp + QStringLiteral("/");
  TempMapPath = s.temp + QStringLiteral("/tmp_map");
}

void Start_Data_Set() {
  Clear_All_Data();
  Clear_Undo();
  Create_Default_Styles();
  addWaypoint("Alpha", -23.5, -46.625);
  addWaypoint("Beta", 10, 179.5);
  std::int32_t position = 0;
  Add_Track_Header(position);
  TrackName[std::size_t(TrackCount)] = QStringLiteral("Walk");
  addPoints(3, TrackCount, -20);
  // Tracks and routes share one owner array; routes are told apart by the base added to their
  // number, here route 1, the same index as in RouteStops.
  addPoints(2, RouteOwnerBase + 1, -21);
  RouteStops[1].RouteName = QStringLiteral("To camp");
  CurrentFileName = state().input + QStringLiteral("/document.qlr");
  // Comes last, so a modified mark left by the steps above does not survive.
  DataModified = 0;
}

void Check_Store(const char* target) {
  const QString broken = Store_Check();
  if (broken.isEmpty()) return;
  std::fprintf(stderr, "%s: data store broken after the input: %s\n", target, broken.toLocal8Bit().constData());
  std::fprintf(stderr, "waypoints %d, tracks %d, points %d; owners:", WaypointCount, TrackCount, PointCount);
  // Lists at most 200 owners, which keeps the report readable for a large store.
  for (std::int32_t i = 1; i <= PointCount && i <= 200; ++i) std::fprintf(stderr, " %d", PointOwner[std::size_t(i)]);
  std::fprintf(stderr, "\n");
  std::abort();
}

// Gives one part more than there are markers, so empty input still yields one empty part. For "A",
// marker, "B", the marker is found at 1, the search resumes at 10, and the parts are "A" and "B".
std::vector<QByteArray> Split_Parts(const std::uint8_t* data, std::size_t size) {
  static const QByteArray marker("\n--qlr--\n");
  const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
  std::vector<QByteArray> parts;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = all.indexOf(marker, from);
    if (at < 0) break;
    parts.push_back(all.mid(from, at - from));
    from = at + marker.size();
  }
  parts.push_back(all.mid(from));
  return parts;
}

// Parts and extensions pair up by position, and the files share the base name "in". Surplus parts
// are dropped and surplus extensions get no file. The result is empty if the first file could not
// be opened.
QString Write_Input(const std::vector<QByteArray>& parts, const std::vector<QString>& extensions) {
  State& s = state();
  // Otherwise a companion file from the previous input could be read along with this one.
  for (const QString& f : s.written) QFile::remove(f);
  s.written.clear();
  QString first;
  for (std::size_t i = 0; i < parts.size() && i < extensions.size(); ++i) {
    const QString path = s.input + QStringLiteral("/in") + extensions[i];
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
    f.write(parts[i]);
    f.close();
    s.written << path;
    if (i == 0) first = path;
  }
  return first;
}

// Needs at least one extension, since front() on an empty vector is undefined. Returns an empty
// array if the writer reports failure.
QByteArray Written_By(bool (*write)(const QString& path), const std::vector<QString>& extensions) {
  Init();
  Start_Data_Set();
  const QString stem = state().input + QStringLiteral("/seed");
  for (const QString& e : extensions) QFile::remove(stem + e);
  if (!write(stem + extensions.front())) return {};
  QByteArray joined;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    QFile f(stem + extensions[i]);
    // Stops rather than skips: parts are matched by position, so a third file joined after a
    // missing second would be taken for the second.
    if (!f.open(QIODevice::ReadOnly)) break;
    // Must stay identical to the marker in Split_Parts.
    if (i > 0) joined += "\n--qlr--\n";
    joined += f.readAll();
    f.close();
    f.remove();
  }
  return joined;
}

bool Open_Through_Dispatcher(const QString& path) {
  // The path is not in the request but waits as the answer to the next open dialog.
  state().dialogs.nextFile = path;
  return Open_Data_File(OpenRequest{{}, false}, false);
}

}  // namespace fuzz

// The match is exact and case-sensitive, and null means no such target. The pointer refers to an
// element of what Fuzz_Targets() returns, so that container must outlive its use.
const FuzzTarget* Find_Fuzz_Target(const QString& name) {
  for (const FuzzTarget& t : Fuzz_Targets())
    if (name == QLatin1String(t.name)) return &t;
  return nullptr;
}
