/*
 * Holds the shared ground for tests that write a document to disk, read it back and compare. The
 * document lives in global variables and in the library's loaded settings, so SetUp puts both into
 * one fixed state before a test, and TearDown sets the locale, datum, grid and display format back
 * for the next one. A test fills the store, names its files through path(), and afterwards asks
 * messages() what the user would have been shown.
 */
#pragma once
// The text-format tests: a data store, WGS 84 over the real library, English texts, a
// temporary folder holding the files, and every message box recorded.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/app/dialogs.h"
#include "core/variables.h"
#include "core/store_fixture.h"
#include "support/absent_window.h"
#include "support/fake_dispatch_link.h"
#include "support/installed_formats.h"
#include "png_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

// GoogleTest finds these overloads by argument type, so a failed comparison prints the text
// itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    Reset_Store();
    Load_English_Texts();
    QLocale::setDefault(QLocale::c());
    MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
    useDatum(217);
    CoordinateFormat = QStringLiteral("dd.ddddd");
    CurrentGrid = 0;
    qlrlib::LoadSystemVars(10, 0);
    SaveImagesInText = 0;
    ShowMapImages = -1;
    UserGridOrigin = -45;
    UserGridFalseEasting = 500000;
    UserGridFalseNorthing = 10000000;
    UserGridScale = 0.9996;
    TrueGridOption = 0;
    ASSERT_TRUE(dir_.isValid());
    TempFolder = dir_.path() + QStringLiteral("/temp/");
    QDir().mkpath(TempFolder);
    TempMapPath = TempFolder + QStringLiteral("tmp_map");
    file_ = path("data.txt");
    scoped_ = std::make_unique<ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    scoped_.reset();
    QLocale::setDefault(QLocale::c());
    // Tests may end under a decimal-comma locale, and the C locale belongs to the whole process.
    std::setlocale(LC_ALL, "C.UTF-8");
    useDatum(217);
    qlrlib::LoadSystemVars(10, 0);
    CurrentGrid = 0;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    TempFolder.clear();
    TempMapPath.clear();
  }

  // Keeps the datum number, the library's loaded datum and the ellipsoid values in step; assigning
  // CurrentDatum alone would leave the other two at the former datum.
  static void useDatum(std::int16_t datum) {
    CurrentDatum = datum;
    qlrlib::LoadSystemVars(0, datum);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  }

  QString path(const QString& name) const { return dir_.filePath(name); }

  // A file that cannot be opened gives the same empty array as an empty file.
  static QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Lines joined with CR LF, each ended by one.
  static QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out;
  }

  // The texts of the message boxes shown since the last call.
  QStringList messages() {
    QStringList texts;
    for (const auto& s : dialogs_.shown())
      if (s.kind == ScriptedDialogs::Shown::Kind::Message) texts << s.message.text;
    // Cleared after reading, so a call before an action discards what came earlier.
    dialogs_.Clear();
    return texts;
  }

  // Image n with its working copy holding the bytes.
  void addImage(const QString& name, const QString& fileName, const QByteArray& bytes, float west, float north,
                float width, float height) {
    ImageCount = std::int16_t(ImageCount + 1);
    Grow_Image_Arrays();
    const size_t k = size_t(ImageCount);
    ImageWest[k] = west;
    ImageNorth[k] = north;
    ImageWidth[k] = width;
    ImageHeight[k] = height;
    // The display name and the file name share one string, split by a null character.
    ImageFileName[k] = name + QChar(0) + fileName;
    ImagePicture[k].loadFromData(bytes);
    writeFile(Image_Working_Copy(ImageCount), bytes);
  }

  // The example document: one waypoint, one track of two points, a route of one point.
  static void exampleDocument() {
    Add_Waypoint(QStringLiteral("Spring"), -23.5, -46.625);
    WaypointComment[1] = QStringLiteral("Water");
    WaypointTime[1] = 479831400;
    WaypointAltitude[1] = 812.5f;
    WaypointIcon[1] = 18;
    WaypointTextAngle[1] = 0;
    WaypointStyleIndex[1] = 1;
    Add_Track(2, 0);
    TrackName[1] = QStringLiteral("Morning walk");
    TrackColour[1] = 255;
    TrackStyle[1] = 1;
    TrackDisplayLimit[1] = 0;
    const double lat[] = {-23.51, -23.512345}, lon[] = {-46.63, -46.631};
    // These are 310 and 340 seconds after the waypoint's 14:30:00, so 14:35:10 and 14:35:40.
    const std::int32_t time[] = {479831710, 479831740};
    const float alt[] = {820, 821.5f};
    for (int k = 0; k < 2; ++k) {
      PointLat[size_t(k + 1)] = lat[k];
      PointLon[size_t(k + 1)] = lon[k];
      PointTime[size_t(k + 1)] = time[k];
      PointAltitude[size_t(k + 1)] = alt[k];
    }
    Add_Route(1, QStringLiteral("To camp"));
    // The track took points 1 and 2, so the route's point is number 3, while its stop is number 1.
    PointLat[3] = -23.5;
    PointLon[3] = -46.625;
    PointAltitude[3] = 0;
    RouteStops[1] = RouteStopInfo{QStringLiteral("To camp"), QStringLiteral("Spring"), QString(), 18, 3};
  }

  QString file_;  // the file the test writes and reads
  ScriptedDialogs dialogs_;
  // Declared after dialogs_, so it is destroyed before the recorder it was built on.
  std::unique_ptr<ScopedDialogs> scoped_;
  QTemporaryDir dir_;
  AbsentWindow window_;  // no main window: progress goes nowhere
  FakeDispatchLink link_;
  InstalledFormats formats_;
};
