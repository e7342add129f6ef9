/*
 * Gives tests a known starting state and a way to watch which format code gets called. SetUp fills
 * the global store, the library values and the folders, then hands the dialogs over to the
 * scripted ones; TearDown takes this back before the members are destroyed. A format call lands in
 * ScriptedFormats, which runs the test's own function if one is set and the program's code
 * otherwise. Recorder fills those slots with functions that log their call, and Snapshot turns the
 * global document into text for comparing before and after.
 */
#pragma once
// The open and save dispatchers over real files in a temporary folder, with scripted
// dialogs; the program's readers and writers, any of which a test may replace.

#include "core/library.h"
#include "core/store_fixture.h"
#include "core/styles.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "files/file_formats.h"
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

// googletest finds PrintTo by the namespace of its argument, so it has to stand in the namespace
// of QString, which a Qt build may have changed.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// Everything of the document a round trip keeps, as one text.
inline QString Snapshot() {
  QString s;
  QTextStream out(&s);
  // QTextStream prints 6 significant digits by default, which would turn 1.2345678 into 1.23457
  // and hide small losses in coordinates.
  out.setRealNumberPrecision(12);
  out << "W" << WaypointCount << " P" << PointCount << " T" << TrackCount << "\n";
  for (int i = 1; i <= WaypointCount; ++i)
    out << WaypointLat[i] << "," << WaypointLon[i] << "," << WaypointName[i] << "," << WaypointComment[i] << ","
        << WaypointIcon[i] << "," << WaypointAltitude[i] << "," << WaypointTime[i] << "\n";
  for (int i = 1; i <= PointCount; ++i)
    out << PointLat[i] << "," << PointLon[i] << "," << PointTime[i] << "," << PointAltitude[i] << "," << PointOwner[i]
        << "\n";
  for (int i = 1; i <= TrackCount; ++i) out << TrackName[i] << "," << TrackColour[i] << "," << TrackStyle[i] << "\n";
  // Points outside the tracks belong to routes, and each has a RouteStops record counted from 1.
  // For buildDocument that is 5 points less 3, so records 1 and 2 are printed.
  const int routePoints = PointCount - Track_Point_Count();
  // Stop names are compared without blanks at either end, so padding added by a format does not
  // count as a difference.
  for (int k = 1; k <= routePoints; ++k)
    out << RouteStops[k].RouteName << "|" << RouteStops[k].Name.trimmed() << "|" << RouteStops[k].Symbol << "\n";
  return s;
}

// The program's readers and writers, where a test may put its own in place of any of them.
struct ScriptedFormats : ProgramFileFormats {
  using Reader = std::function<bool(std::int32_t& lastTrack)>;
  using DocumentReader = std::function<bool(std::int32_t& lastTrack, bool newDocument)>;
  using Writer = std::function<bool()>;
  // Assigning a fresh object empties every function slot at once, so all calls go to
  // ProgramFileFormats again.
  void Reset() { *this = ScriptedFormats(); }

// Makes a slot and the override that consults it. Params and Args bring their own parentheses,
// which keeps their commas from splitting the macro's arguments and lets "member Args" become a
// call such as readNative(l, n). An empty slot falls through to the base class.
#define QLR_SCRIPTED(member, Method, Result, Params, Args) \
  std::function<Result Params> member;                    \
  Result Method Params override { return member ? member Args : ProgramFileFormats::Method Args; }
  // The last track is passed on by reference, so a test's function can set the caller's value just
  // as a real reader can.
  QLR_SCRIPTED(readNative, Read_Native, bool, (std::int32_t & l, bool n), (l, n))
  QLR_SCRIPTED(readNativeBytes, Read_Native_Bytes, bool, (const QByteArray& b, std::int32_t& l, bool n), (b, l, n))
  QLR_SCRIPTED(readText, Read_Text, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(readKML, Read_KML, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(registerMapCatalog, Register_Map_Catalog, bool, (), ())
  QLR_SCRIPTED(readShapefile, Read_Shapefile, bool, (std::int32_t & l, bool n), (l, n))
  QLR_SCRIPTED(readDXF, Read_DXF, bool, (std::int32_t & l, bool n), (l, n))
  QLR_SCRIPTED(openGeocodedImage, Open_Geocoded_Image, bool, (bool n), (n))
  QLR_SCRIPTED(isProgramMapFile, Is_Program_Map_File, bool, (), ())
  QLR_SCRIPTED(openVectorMapFile, Open_Vector_Map_File, bool, (), ())
  QLR_SCRIPTED(readWinAPRSMap, Read_WinAPRS_Map, bool, (std::int32_t l), (l))
  QLR_SCRIPTED(readMIF, Read_MIF, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(readE00, Read_E00, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(readVarnode, Read_Varnode, bool, (std::int32_t & l, bool add), (l, add))
  QLR_SCRIPTED(readGPX, Read_GPX, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(readOziExplorer, Read_OziExplorer, bool, (std::int32_t & l, bool& add), (l, add))
  QLR_SCRIPTED(readPCX5, Read_PCX5, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(readLowrance, Read_Lowrance, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(readMagellan, Read_Magellan, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(sniffWptRte, Sniff_WPT_RTE, bool, (std::int32_t & l), (l))
  QLR_SCRIPTED(writeNative, Write_Native, bool, (), ())
  QLR_SCRIPTED(writeText, Write_Text, bool, (), ())
  QLR_SCRIPTED(writeWaypointPlus, Write_Waypoint_Plus, bool, (), ())
  QLR_SCRIPTED(exportVectorMap, Export_Vector_Map, bool, (), ())
  QLR_SCRIPTED(writeWinAPRSMap, Write_WinAPRS_Map, bool, (), ())
  QLR_SCRIPTED(writeKML, Write_KML, bool, (), ())
  QLR_SCRIPTED(writeVarnode, Write_Varnode, bool, (), ())
  QLR_SCRIPTED(writeGPX, Write_GPX, bool, (), ())
  QLR_SCRIPTED(writePCX5, Write_PCX5, bool, (), ())
  QLR_SCRIPTED(writeDXF, Write_DXF, bool, (), ())
  QLR_SCRIPTED(writeShapefile, Write_Shapefile, bool, (), ())
  QLR_SCRIPTED(writeMIF, Write_MIF, bool, (), ())
  QLR_SCRIPTED(writeExcel, Write_Excel, bool, (), ())
  QLR_SCRIPTED(writeDBF, Write_DBF, bool, (), ())
  QLR_SCRIPTED(writeLowrance, Write_Lowrance, bool, (), ())
  QLR_SCRIPTED(exportOptions, Export_Options, std::int32_t, (std::int32_t format), (format))
  QLR_SCRIPTED(writeMagellan, Write_Magellan, bool, (std::int32_t options), (options))
  QLR_SCRIPTED(writeOziExplorer, Write_OziExplorer, bool, (std::int32_t options), (options))
#undef QLR_SCRIPTED
};

// The formats of the test under way, while the program is not assembled.
inline ScriptedFormats& Scripted_Formats() { return dynamic_cast<ScriptedFormats&>(File_Formats()); }

class DispatchTest : public testing::Test {
 protected:
  // The store and settings are globals shared by all tests of the process, so values left by an
  // earlier test are overwritten here. A failed assertion leaves SetUp at once; googletest then
  // skips the test body but still runs TearDown.
  void SetUp() override {
    Reset_Store();
    Load_English_Texts();
    ASSERT_TRUE(dir.isValid() && temp.isValid());
    qputenv("QLR_HOME", home.path().toUtf8());
    // QTemporaryDir::path() ends without a separator, so the slash is added here and for the open
    // and save folders below.
    TempFolder = temp.path() + "/";
    TempMapPath = temp.filePath("tmp_map");
    // Keep this the same number as the second argument of LoadSystemVars on the next line, so that
    // the document and the library call name one datum.
    CurrentDatum = 217;
    qlrlib::LoadSystemVars(0, 217);
    MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
    MaxGridIndex = qlrlib::GetNumMaxParameters(2);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
    CoordinateFormat = "dd.ddddd";
    CurrentGrid = 0;
    BatchConversionMode = 0;
    BatchConversionAnswer = 0;
    MapLockParameters = 0;
    RecycleBinBackup = 0;
    SaveNativeByDefault = 0;
    SaveFilterIndex = 1;
    OpenFilterIndex = 1;
    OpenFolder = SaveFolder = dir.path() + "/";
    CurrentFileName.clear();
    // 0 stands for an unchanged document; tests set or expect -1 for a changed one.
    DataModified = 0;
    formats.Reset();
    scope = std::make_unique<ScopedDialogs>(dialogs);
  }
  void TearDown() override {
    // An empty pointer is fine here, which matters when SetUp stopped before creating the scope.
    scope.reset();
    // The slots may hold functions that point to a Recorder local to the test body, already gone
    // by now, so they are dropped before anything else can call them.
    formats.Reset();
    BatchConversionMode = 0;
    qunsetenv("QLR_HOME");
  }

  QString path(const QString& name) const { return dir.filePath(name); }
  // A file that cannot be opened gives "<missing>", which keeps it apart from an empty file in a
  // comparison.
  static QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // The ASSERT macro needs a function returning void, and on failure it leaves only this helper,
  // not the calling test. The bytes are complete on disk once f closes at the end of the scope.
  static void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Two waypoints, a track of 3 points and a route of 2.
 public:
  // Adds to the global store without clearing it, so the counts hold only when the store was empty
  // before.
  static void buildDocument() {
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
    // The comparison counts as 0 or 1, so the sum is the number of file dialogs among all dialogs
    // shown.
    for (const auto& s : dialogs.shown()) n += s.kind == ScriptedDialogs::Shown::Kind::File;
    return n;
  }
  // Builds the answer of a user who accepts the dialog. It has to be queued before the code that
  // opens the dialog runs.
  static FileDialogResult chosen(const QStringList& files, int filterIndex = 1) {
    FileDialogResult r;
    r.accepted = true;
    r.files = files;
    r.filterIndex = filterIndex;
    return r;
  }

  QTemporaryDir dir, temp, home;
  ScriptedDialogs dialogs;
  // Declared after dialogs, which it refers to: members are destroyed in reverse order, so the
  // scope ends first.
  std::unique_ptr<ScopedDialogs> scope;
  AbsentWindow window;  // replaced by the real ones where a test assembles the program
  AbsentMap map;
  FakeDispatchLink link;
  ScriptedFormats formats;
  // Takes formats in its initializer, so it must stay declared below it; it is then built later
  // and destroyed earlier.
  InstalledFormats installedFormats{formats};
};

// A table whose every entry records its name and the file; readers answer `answer`.
struct Recorder {
  // One entry for each logged call, in order, such as "gpx a.gpx", "native a.qlr merge" or
  // "w-gpx".
  QStringList calls;
  bool answer = true;
  QString programMap;  // the name of a ".map" file that is the program's own vector map

  // The functions installed here keep a pointer to this object. It must stay alive and in place
  // while they can be called, and a copy made later would not receive the log. They read answer,
  // programMap and exportChoice at the time of the call, so a test may change these after
  // installing.
  void Install() {
    // The cast to a reference throws std::bad_cast when some other format object is in force, so
    // this stops at once instead of recording nothing.
    ScriptedFormats& t = Scripted_Formats();
    auto note = [this](const char* name) { calls << QString::fromLatin1(name) + " " + QFileInfo(CurrentFileName).fileName(); };
    auto reader = [this, note](const char* name) {
      // Only the pointer to the name is captured, which is enough because the names passed in are
      // string literals.
      return [this, note, name](std::int32_t&) {
        note(name);
        return answer;
      };
    };
    auto docReader = [this, note](const char* name) {
      return [this, note, name](std::int32_t&, bool newDocument) {
        note(name);
        // Extends the entry that note has just appended, so note must come first.
        calls.back() += newDocument ? " new" : " merge";
        return answer;
      };
    };
    // Writers note their name and write one line to their file.
    auto writer = [this](const char* name) {
      return [this, name] {
        calls << QString::fromLatin1(name);
        QFile f(CurrentFileName);
        // Writes the name as the content, so the file for "w-gpx" holds that word and a line end.
        // With answer false the file is not even opened, and an existing one keeps its bytes.
        if (answer && f.open(QIODevice::WriteOnly)) f.write(QByteArray(name) + "\n");
        return answer;
      };
    };
    t.readNative = docReader("native");
    // The bytes are ignored and the entry is "native" as for a read from the file, so the log does
    // not tell the two ways apart.
    t.readNativeBytes = [docReader](const QByteArray&, std::int32_t& lastTrack, bool newDocument) {
      return docReader("native")(lastTrack, newDocument);
    };
    t.readText = reader("text");
    t.readKML = reader("kml");
    t.registerMapCatalog = [this, note] {
      note("catalog");
      return answer;
    };
    t.readShapefile = docReader("shapefile");
    t.readDXF = docReader("dxf");
    t.openGeocodedImage = [this, note](bool) {
      note("image");
      return answer;
    };
    // Compares the name without its folder, with upper and lower case distinct. This question
    // leaves no entry in calls.
    t.isProgramMapFile = [this] { return QFileInfo(CurrentFileName).fileName() == programMap; };
    t.openVectorMapFile = [this, note] {
      note("vectormap");
      return answer;
    };
    t.readWinAPRSMap = [this, note](std::int32_t) {
      note("winaprs");
      return answer;
    };
    t.readMIF = reader("mif");
    t.readE00 = reader("e00");
    t.readVarnode = [this, note](std::int32_t&, bool add) {
      note("varnode");
      calls.back() += add ? " add" : " plain";
      return answer;
    };
    t.readGPX = reader("gpx");
    // Here add is a reference that a real reader could change; the recorder only reports the value
    // it came in with.
    t.readOziExplorer = [this, note](std::int32_t&, bool& add) {
      note("ozi");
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
      // Logs the format number asked about, so a request for 3 leaves "options 3", and then
      // answers with exportChoice.
      calls << QString("options %1").arg(format);
      return exportChoice;
    };
    // Unlike the functions made by writer, this one and the next log the file name too and create
    // no file.
    t.writeMagellan = [this, note](std::int32_t) {
      note("w-magellan");
      return answer;
    };
    t.writeOziExplorer = [this, note](std::int32_t) {
      note("w-ozi");
      return answer;
    };
    (void)writer;
  }
  std::int32_t exportChoice = 1;
};
