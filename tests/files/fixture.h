#pragma once
// The open and save dispatchers over real files in a temporary folder, with scripted
// dialogs; the program's readers and writers, any of which a test may replace.

#include "file_state.h"

#include "core/library.h"
#include "core/store_fixture.h"
#include "core/styles.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "files/format_table.h"
#include "files/save_dispatch.h"
#include "support/absent_map.h"
#include "support/absent_window.h"
#include "support/fake_dispatch_link.h"
#include "support/installed_formats.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// googletest finds PrintTo through the namespace of its argument, so it has to sit in QString's
// own, which is not the global one when Qt is built with a namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// Everything of the document a round trip keeps, as one text.
inline QString Snapshot() {
  QString s;
  QTextStream out(&s);
  // The stream's default of 6 significant digits would print -46.123456 as -46.1235 and hide small
  // shifts in a coordinate.
  out.setRealNumberPrecision(12);
  out << "W" << WaypointCount << " P" << PointCount << " T" << TrackCount << "\n";
  // The store's arrays are read from index 1 up to and including the count.
  for (int i = 1; i <= WaypointCount; ++i)
    out << WaypointLat[i] << "," << WaypointLon[i] << "," << WaypointName[i] << "," << WaypointComment[i] << ","
        << WaypointIcon[i] << "," << WaypointAltitude[i] << "," << WaypointTime[i] << "\n";
  for (int i = 1; i <= PointCount; ++i)
    out << PointLat[i] << "," << PointLon[i] << "," << PointTime[i] << "," << PointAltitude[i] << "," << PointOwner[i]
        << "\n";
  for (int i = 1; i <= TrackCount; ++i) out << TrackName[i] << "," << TrackColour[i] << "," << TrackStyle[i] << "\n";
  // PointCount covers route points as well as track points. With a track of 3 points and a route
  // of 2, 5 - 3 leaves 2 stops to print.
  const int routePoints = PointCount - Track_Point_Count();
  // Names are trimmed so that padding at their ends does not count as a difference.
  for (int k = 1; k <= routePoints; ++k)
    out << RouteStops[k].RouteName << "|" << RouteStops[k].Name.trimmed() << "|" << RouteStops[k].Symbol << "\n";
  return s;
}

// The program's table of formats, where a test may put its own reader or writer in place of
// any of the program's.
struct ScriptedFormats : FormatTable {
  // The rows are copied, so a test can change or add rows without touching the program's table.
  // Wrapping happens once, here: a row pushed later keeps its functions as given and has no
  // override.
  ScriptedFormats() {
    rows = Program_Format_Table().rows;
    for (FileFormat& f : rows) script(f);
  }
  // The wrapped rows hold this object's address. A copy's rows would go on consulting the
  // overrides of the original.
  ScriptedFormats(const ScriptedFormats&) = delete;
  ScriptedFormats& operator=(const ScriptedFormats&) = delete;

  // Clears the overrides only. The wrappers look them up on each call, so every wrapped row falls
  // back to the program's function at once, while rows a test added or removed stay as they are.
  void Reset() {
    readNative = {};
    readNativeBytes = {};
    readText = readKML = readMIF = readE00 = readGPX = readPCX5 = readLowrance = readMagellan = sniffWptRte = {};
    registerMapCatalog = isProgramMapFile = openVectorMapFile = {};
    readShapefile = readDXF = {};
    openGeocodedImage = {};
    readWinAPRSMap = {};
    readVarnode = {};
    readOziExplorer = {};
    writeNative = writeText = writeWaypointPlus = exportVectorMap = writeWinAPRSMap = writeKML = writeVarnode = writeGPX =
        writePCX5 = writeDXF = writeShapefile = writeMIF = writeExcel = writeDBF = writeLowrance = {};
    exportOptions = {};
    writeMagellan = writeOziExplorer = {};
  }

  // Each is given the path the row was given.
  using Reader = std::function<bool(const QString& path, std::int32_t& lastTrack)>;
  using DocumentReader = std::function<bool(const QString& path, std::int32_t& lastTrack, bool newDocument)>;
  using Writer = std::function<bool(const QString& path)>;
  DocumentReader readNative;
  // Used in place of readNative when the read carries an expansion; the byte array is that
  // expansion.
  std::function<bool(const QString& path, const QByteArray&, std::int32_t&, bool)> readNativeBytes;
  Reader readText, readKML, readMIF, readE00, readGPX, readPCX5, readLowrance, readMagellan, sniffWptRte;
  DocumentReader readShapefile, readDXF;  // told whether the read opens a new document
  std::function<bool(const QString& path)> registerMapCatalog, isProgramMapFile, openVectorMapFile, openGeocodedImage;
  std::function<bool(const QString& path, std::int32_t lastTrack)> readWinAPRSMap;
  std::function<bool(const QString& path, std::int32_t& lastTrack, bool answer)> readVarnode;
  // The flag is a reference to the read's answer, so an override can change what the caller sees
  // afterwards; readVarnode gets only a copy.
  std::function<bool(const QString& path, std::int32_t& lastTrack, bool& addFileName)> readOziExplorer;
  Writer writeNative, writeText, writeWaypointPlus, exportVectorMap, writeWinAPRSMap, writeKML, writeVarnode, writeGPX,
      writePCX5, writeDXF, writeShapefile, writeMIF, writeExcel, writeDBF, writeLowrance;
  std::function<std::int32_t(std::int32_t format)> exportOptions;
  std::function<bool(const QString& path, std::int32_t options)> writeMagellan, writeOziExplorer;

 private:
  // Each row's reader, writer, claim and options go to the scripted one when it is set.
  void script(FileFormat& f) {
    // Copies taken before the row's functions are replaced. The fallback has to reach the
    // original, and going through f would call the wrapper itself without end.
    const auto read = f.read;
    const auto write = f.write;
    const auto claims = f.claims;
    const auto options = f.options;
    // pick returns an empty optional when no override is set. The test is for presence, not for
    // the value: an override that returns false yields a filled optional, so the read fails and
    // the program's reader is not tried after it.
    auto reader = [read](auto pick) {
      return [read, pick](const QString& path, FormatRead& r) {
        const auto own = pick(path, r);
        return own ? *own : read(path, r);
      };
    };
    // Takes a pointer to the member instead of its present value, so an override assigned after
    // construction still takes effect. The override does not see the export options.
    auto writer = [write](Writer ScriptedFormats::*member, ScriptedFormats* self) {
      return [write, member, self](const QString& path, const ExportOptions& options) {
        return self->*member ? (self->*member)(path) : write(path, options);
      };
    };
    using Own = std::optional<bool>;
    const QString& n = f.name;
    // For overrides that need only the path and the last track; lastTrack goes by reference, so
    // what the override stores there reaches the caller.
    auto plain = [this](Reader ScriptedFormats::*member) {
      return [this, member](const QString& path, FormatRead& r) {
        return this->*member ? Own((this->*member)(path, r.lastTrack)) : Own();
      };
    };
    if (n == "native") {
      f.read = reader([this](const QString& path, FormatRead& r) {
        // With an expansion only readNativeBytes is consulted. A test that sets just readNative
        // still gets the program's reader for such a file.
        if (r.expansion) return readNativeBytes ? Own(readNativeBytes(path, *r.expansion, r.lastTrack, r.newDocument)) : Own();
        return readNative ? Own(readNative(path, r.lastTrack, r.newDocument)) : Own();
      });
      f.write = writer(&ScriptedFormats::writeNative, this);
    } else if (n == "text") {
      f.read = reader(plain(&ScriptedFormats::readText));
      f.write = writer(&ScriptedFormats::writeText, this);
    } else if (n == "waypointplus") {
      f.write = writer(&ScriptedFormats::writeWaypointPlus, this);
    } else if (n == "kml") {
      f.read = reader(plain(&ScriptedFormats::readKML));
      f.write = writer(&ScriptedFormats::writeKML, this);
    } else if (n == "catalog") {
      f.read = reader([this](const QString& path, FormatRead&) { return registerMapCatalog ? Own(registerMapCatalog(path)) : Own(); });
    } else if (n == "shapefile" || n == "dxf") {
      // Both formats need the newDocument flag and so share a branch. The member is picked now and
      // captured by value, because n refers to the row and is not kept by the wrappers.
      DocumentReader ScriptedFormats::*member = n == "dxf" ? &ScriptedFormats::readDXF : &ScriptedFormats::readShapefile;
      f.read = reader([this, member](const QString& path, FormatRead& r) {
        return this->*member ? Own((this->*member)(path, r.lastTrack, r.newDocument)) : Own();
      });
      f.write = writer(n == "dxf" ? &ScriptedFormats::writeDXF : &ScriptedFormats::writeShapefile, this);
    } else if (n == "image") {
      f.read = reader([this](const QString& path, FormatRead&) { return openGeocodedImage ? Own(openGeocodedImage(path)) : Own(); });
    } else if (n == "vectormap") {
      // A set override decides the claim alone; the program's own check is then not asked.
      f.claims = [this, claims](const QString& path) { return isProgramMapFile ? isProgramMapFile(path) : claims(path); };
      f.read = reader([this](const QString& path, FormatRead&) { return openVectorMapFile ? Own(openVectorMapFile(path)) : Own(); });
      f.write = writer(&ScriptedFormats::exportVectorMap, this);
    } else if (n == "winaprs") {
      f.read = reader([this](const QString& path, FormatRead& r) { return readWinAPRSMap ? Own(readWinAPRSMap(path, r.lastTrack)) : Own(); });
      f.write = writer(&ScriptedFormats::writeWinAPRSMap, this);
    } else if (n == "mif") {
      f.read = reader(plain(&ScriptedFormats::readMIF));
      f.write = writer(&ScriptedFormats::writeMIF, this);
    } else if (n == "e00") {
      f.read = reader(plain(&ScriptedFormats::readE00));
    } else if (n == "varnode") {
      f.read = reader([this](const QString& path, FormatRead& r) { return readVarnode ? Own(readVarnode(path, r.lastTrack, r.answer)) : Own(); });
      f.write = writer(&ScriptedFormats::writeVarnode, this);
    } else if (n == "gpx") {
      f.read = reader(plain(&ScriptedFormats::readGPX));
      f.write = writer(&ScriptedFormats::writeGPX, this);
    } else if (n == "ozi" || n == "magellan") {
      const bool ozi = n == "ozi";
      if (ozi)
        f.read = reader([this](const QString& path, FormatRead& r) {
          return readOziExplorer ? Own(readOziExplorer(path, r.lastTrack, r.answer)) : Own();
        });
      else
        f.read = reader(plain(&ScriptedFormats::readMagellan));
      // One override serves both formats and tells them apart by its argument, 0 for ozi and 1 for
      // magellan.
      f.options = [this, options, ozi]() -> std::optional<ExportOptions> {
        if (!exportOptions) return options();
        ExportOptions chosen;
        chosen.kinds = exportOptions(ozi ? 0 : 1);
        // Zero or a negative number becomes no options at all; 1 comes back as kinds = 1 with the
        // other options at their defaults.
        if (chosen.kinds <= 0) return std::nullopt;
        return chosen;
      };
      auto member = ozi ? &ScriptedFormats::writeOziExplorer : &ScriptedFormats::writeMagellan;
      // The common writer wrapper does not fit here, since these two overrides also take the kinds
      // chosen.
      f.write = [this, write, member](const QString& path, const ExportOptions& o) {
        return this->*member ? (this->*member)(path, o.kinds) : write(path, o);
      };
    } else if (n == "pcx5") {
      f.read = reader(plain(&ScriptedFormats::readPCX5));
      f.write = writer(&ScriptedFormats::writePCX5, this);
    } else if (n == "lowrance") {
      f.read = reader(plain(&ScriptedFormats::readLowrance));
      f.write = writer(&ScriptedFormats::writeLowrance, this);
    } else if (n == "wptrte") {
      f.read = reader(plain(&ScriptedFormats::sniffWptRte));
    } else if (n == "excel") {
      f.write = writer(&ScriptedFormats::writeExcel, this);
    } else if (n == "dbf") {
      f.write = writer(&ScriptedFormats::writeDBF, this);
    }
  }
};

// The formats of the test under way, while the program is not assembled.
inline ScriptedFormats& Scripted_Formats() { return dynamic_cast<ScriptedFormats&>(Format_Table()); }

class DispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, though TearDown still runs;
    // scope is then null and resetting it does nothing.
    ASSERT_TRUE(dir.isValid() && temp.isValid());
    Reset_File_State(home.path(), temp.filePath("tmp_map"));
    // QTemporaryDir gives its path without a final slash, which these folder variables carry.
    TempFolder = temp.path() + "/";
    RecycleBinBackup = 0;
    SaveNativeByDefault = 0;
    SaveFilterIndex = 1;
    OpenFilterIndex = 1;
    OpenFolder = SaveFolder = dir.path() + "/";
    CurrentFileName.clear();
    DataModified = 0;
    formats.Reset();
    // Held by pointer so that it begins here and can end in TearDown, ahead of the fixture's
    // destruction.
    scope = std::make_unique<ScopedDialogs>(dialogs);
  }
  void TearDown() override {
    scope.reset();
    // Overrides may refer to local variables of the test body, which are gone by now, so they are
    // dropped before anything can call them.
    formats.Reset();
    BatchConversionMode = 0;
    // The folder it names is deleted together with the fixture.
    qunsetenv("QLR_HOME");
  }

  QString path(const QString& name) const { return dir.filePath(name); }
  static QByteArray bytesOf(const QString& file) {
    QFile f(file);
    // The marker lets a comparison tell a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  static void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    // ASSERT_TRUE needs a function returning void. A failure leaves only this helper, and the
    // calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Two waypoints, a track of 3 points and a route of 2.
 public:
  static void buildDocument() {
    // Adds to whatever the store holds, so it must start empty: a second call would double the
    // data, and TrackName[1] would still name the first track. The coordinates are exact in binary
    // (46.625 is 46 + 5/8), so rounding does not blur comparisons.
    Add_Waypoint("Alpha", -23.5, -46.625);
    Add_Waypoint("Beta", 10, 179.5);
    Add_Track(3, -20);
    TrackName[1] = "Walk";
    Add_Route(2, "To camp");
  }

  // The texts of the message boxes shown.
  QStringList messages() const {
    QStringList texts;
    for (const auto& s : dialogs.shown())
      if (s.kind == ScriptedDialogs::Shown::Kind::Message) texts << s.message.text;
    return texts;
  }
  int fileDialogs() const {
    int n = 0;
    // Each comparison adds 0 or 1. A cancelled dialog counts too.
    for (const auto& s : dialogs.shown()) n += s.kind == ScriptedDialogs::Shown::Kind::File;
    return n;
  }
  static FileDialogResult chosen(const QStringList& files, int filterIndex = 1) {
    FileDialogResult r;
    r.accepted = true;
    r.files = files;
    r.filterIndex = filterIndex;
    return r;
  }

  // Members are destroyed in reverse order, which matters below: scope goes before the dialogs it
  // was given, and installedFormats before formats.
  QTemporaryDir dir, temp, home;
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scope;
  AbsentWindow window;  // replaced by the real ones where a test assembles the program
  AbsentMap map;
  FakeDispatchLink link;
  ScriptedFormats formats;
  InstalledFormats installedFormats{formats};
};

// A table whose every entry records its name and the file; readers answer `answer`.
struct Recorder {
  QStringList calls;
  // Read at each call, so a test can change it after Install.
  bool answer = true;
  QString programMap;  // the name of a ".map" file that is the program's own vector map

  void Install() {
    // The table in force must be a ScriptedFormats, or the reference cast throws std::bad_cast.
    // The functions set below keep this recorder's address, so it must stay in place for as long
    // as they can be called.
    ScriptedFormats& t = Scripted_Formats();
    // Logs the name without its folder, which differs on each run: "kml" with a path ending in
    // /a.kml gives "kml a.kml".
    auto note = [this](const char* name, const QString& path) { calls << QString::fromLatin1(name) + " " + QFileInfo(path).fileName(); };
    auto reader = [this, note](const char* name) {
      return [this, note, name](const QString& path, std::int32_t&) {
        note(name, path);
        return answer;
      };
    };
    auto docReader = [this, note](const char* name) {
      return [this, note, name](const QString& path, std::int32_t&, bool newDocument) {
        note(name, path);
        // Extends the entry that note has just appended, as in "dxf a.dxf new".
        calls.back() += newDocument ? " new" : " merge";
        return answer;
      };
    };
    // Writers note their name and write one line to their file.
    auto writer = [this](const char* name) {
      return [this, name](const QString& path) {
        // The path is left out because a save may hand the writer a temporary name beside the
        // target.
        calls << QString::fromLatin1(name);
        QFile f(path);
        // With answer false no file is created, which imitates a writer that fails before its
        // first byte.
        if (answer && f.open(QIODevice::WriteOnly)) f.write(QByteArray(name) + "\n");
        return answer;
      };
    };
    t.readNative = docReader("native");
    // Logged as "native" as well, so the log does not show whether the bytes came from an
    // expansion.
    t.readNativeBytes = [docReader](const QString& path, const QByteArray&, std::int32_t& lastTrack, bool newDocument) {
      return docReader("native")(path, lastTrack, newDocument);
    };
    t.readText = reader("text");
    t.readKML = reader("kml");
    t.registerMapCatalog = [this, note](const QString& path) {
      note("catalog", path);
      return answer;
    };
    t.readShapefile = docReader("shapefile");
    t.readDXF = docReader("dxf");
    t.openGeocodedImage = [this, note](const QString& path) {
      note("image", path);
      return answer;
    };
    // Claims just the file whose bare name equals programMap; other .map files are not claimed.
    t.isProgramMapFile = [this](const QString& path) { return QFileInfo(path).fileName() == programMap; };
    t.openVectorMapFile = [this, note](const QString& path) {
      note("vectormap", path);
      return answer;
    };
    t.readWinAPRSMap = [this, note](const QString& path, std::int32_t) {
      note("winaprs", path);
      return answer;
    };
    t.readMIF = reader("mif");
    t.readE00 = reader("e00");
    t.readVarnode = [this, note](const QString& path, std::int32_t&, bool add) {
      note("varnode", path);
      calls.back() += add ? " add" : " plain";
      return answer;
    };
    t.readGPX = reader("gpx");
    t.readOziExplorer = [this, note](const QString& path, std::int32_t&, bool& add) {
      note("ozi", path);
      // Records the flag as it came and leaves it unchanged.
      calls.back() += add ? " add" : " plain";
      return answer;
    };
    t.readPCX5 = reader("pcx5");
    t.readLowrance = reader("lowrance");
    t.readMagellan = reader("magellan");
    t.sniffWptRte = reader("sniff");
    t.writeNative = writer("w-native");
    t.writeText = writer("w-text");
    t.writeWaypointPlus = writer("w-waypointplus");
    t.exportVectorMap = writer("w-vectormap");
    t.writeWinAPRSMap = writer("w-winaprs");
    t.writeKML = writer("w-kml");
    t.writeVarnode = writer("w-varnode");
    t.writeGPX = writer("w-gpx");
    t.writePCX5 = writer("w-pcx5");
    t.writeDXF = writer("w-dxf");
    t.writeShapefile = writer("w-shapefile");
    t.writeMIF = writer("w-mif");
    t.writeExcel = writer("w-excel");
    t.writeDBF = writer("w-dbf");
    t.writeLowrance = writer("w-lowrance");
    t.exportOptions = [this](std::int32_t format) {
      // Gives "options 0" for ozi and "options 1" for magellan.
      calls << QString("options %1").arg(format);
      return exportChoice;
    };
    // This writer and the ozi one log the file name, unlike those above, and create no file even
    // when they answer true.
    t.writeMagellan = [this, note](const QString& path, std::int32_t) {
      note("w-magellan", path);
      return answer;
    };
    t.writeOziExplorer = [this, note](const QString& path, std::int32_t) {
      note("w-ozi", path);
      return answer;
    };
    (void)writer;
  }
  // Any positive number lets the export go on to the writer; 0 or less makes the row return no
  // options.
  std::int32_t exportChoice = 1;
};
