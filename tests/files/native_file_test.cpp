// The native data file: a document built in code goes through the writer, an independent
// parser of the byte layout, the reader, and the writer again.

#include "native_fixture.h"
#include "png_bytes.h"

#include "formats/common/binary_io.h"
#include "files/file_hooks.h"
#include "files/native_format.h"
#include "platform/gdi/gdi.h"

#include <limits>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>

namespace {

// Everything of the document that a round trip must keep, as one text.
QString snapshot() {
  QString s;
  QTextStream out(&s);
  out.setRealNumberPrecision(17);
  out << "W" << WaypointCount << " P" << PointCount << " T" << TrackCount << " I" << ImageCount << " S"
      << WaypointStyleCount << "\n";
  for (int i = 1; i <= WaypointCount; ++i)
    out << WaypointLat[i] << "," << WaypointLon[i] << "," << WaypointName[i] << "," << WaypointComment[i] << ","
        << WaypointIcon[i] << "," << WaypointTextAngle[i] << "," << WaypointStyleIndex[i] << "," << WaypointAltitude[i]
        << "," << WaypointTime[i] << "\n";
  for (int i = 1; i <= PointCount; ++i)
    out << PointLat[i] << "," << PointLon[i] << "," << PointTime[i] << "," << PointAltitude[i] << "," << PointOwner[i]
        << "\n";
  for (int i = 1; i <= TrackCount; ++i)
    out << TrackName[i] << "," << TrackColour[i] << "," << TrackStyle[i] << "," << TrackDisplayLimit[i] << "\n";
  const int routePoints = PointCount - Track_Point_Count();
  for (int k = 1; k <= routePoints; ++k)
    out << RouteStops[k].RouteName << "|" << RouteStops[k].Name << "|" << RouteStops[k].Comment << "|"
        << RouteStops[k].Symbol << "|" << RouteStops[k].Display << "\n";
  for (int i = 1; i <= WaypointStyleCount; ++i) {
    const WaypointStyle& st = WaypointStyles[i];
    out << st.FontHeight << "," << st.FaceName.data() << "," << st.DisplayMode << "," << st.TextColour << ","
        << st.FontWeight << "," << st.DisplayLimit << "," << st.BoxFlags << "," << st.BoxOpaque << "," << st.BoxColour
        << "," << st.Italic << st.Underline << st.StrikeOut << st.BoxShape << "\n";
  }
  for (int i = 1; i <= ImageCount; ++i)
    out << QString(ImageFileName[i]).replace(QChar(0), "<0>") << "," << ImageWest[i] << "," << ImageNorth[i] << ","
        << ImageWidth[i] << "," << ImageHeight[i] << "\n";
  return s;
}

class NativeFile : public NativeTest {
 protected:
  void buildDocument() {
    Add_Waypoint("Twelve chars", -23.5, -46.625);
    WaypointComment[1] = "first line\r\nsecond line";
    WaypointTime[1] = 479831400;
    WaypointTextAngle[1] = -450;
    Add_Waypoint("boxed", 10, 179.999);
    WaypointStyle box;
    Default_Text_Style(3, box);
    box.DisplayMode = 3;
    box.BoxFlags = 0x9B;
    box.BoxOpaque = -1;
    box.Italic = 1;
    box.BoxShape = 1;
    box.TextColour = 0x0000FF;
    WaypointStyles.resize(std::max<size_t>(WaypointStyles.size(), 8));
    WaypointStyles[5] = box;
    WaypointStyleCount = 5;
    WaypointStyleIndex[2] = 5;
    Add_Waypoint("nowhere", -9999, -9999);
    WaypointStyleIndex[3] = 2;

    Add_Tracks_Route_And_Sheet();
    image = pngBytes(Qt::red);
    QFile copy(TempMapPath + "1.tmp");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(image);
    copy.close();

    Set_Own_Header_Look();
    GridColor = 0x0000FF;
    GridFontSize = 9;
  }

  QByteArray writeTo(const QString& name) {
    const QString file = dir.filePath(name);
    EXPECT_TRUE(Write_Native_File(file));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  bool readFrom(const QString& name, bool newDocument, const std::function<void()>& betweenPasses = {}) {
    std::int32_t last = Track_Point_Count() > 0 ? PointOwner[size_t(Track_Point_Count())] : 0;
    return Read_Native_File(dir.filePath(name), last, newDocument, betweenPasses);
  }

  void put(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QByteArray image;
};

// An independent walk over the bytes, from the record tables: every count and length must
// add up to exactly the file.
qsizetype walkStructure(const QByteArray& f) {
  binio::Reader in(f);
  EXPECT_EQ(in.i16(), 211);
  EXPECT_EQ(in.bytes(10), QByteArray("Quillorant"));
  auto at = [&](int off) {
    binio::Reader r(f);
    r.skip(off);
    return r;
  };
  const std::int32_t styles = at(27).i32(), waypoints = at(35).i32(), trackPoints = at(39).i32(),
                     routePoints = at(43).i32(), images = at(63).i32(), tracks = at(67).i32();
  const float longNames = at(71).f32();
  const bool imagesFlag = at(95).boolean();
  in.skip(99 - 12);
  for (int s = 0; s < 4; ++s) in.string();
  in.skip(58);
  std::vector<std::int32_t> imageSizes;
  for (int i = 0; i < images; ++i) {
    in.string();
    in.string();
    in.skip(16);
    imageSizes.push_back(in.i32());
    in.skip(10);
  }
  for (int i = 0; i < waypoints; ++i) {
    in.skip(26);
    in.string();
    in.skip(15);
  }
  if (waypoints > 0)
    for (int i = 0; i < styles; ++i) {
      in.skip(4);
      in.string();
      in.skip(24);
    }
  in.skip(qsizetype(trackPoints) * 25);
  if (trackPoints > 0)
    for (int i = 0; i < tracks; ++i) {
      in.string();
      in.skip(12);
    }
  for (int i = 0; i < routePoints; ++i) {
    in.skip(26);
    in.string();
    in.string();
    in.skip(16);
  }
  for (int i = 0; i < int(longNames); ++i) {
    in.skip(2);
    in.string();
    in.skip(9);
  }
  if (imagesFlag)
    for (std::int32_t n : imageSizes) in.skip(n);
  EXPECT_TRUE(in.atEnd()) << "bytes left: " << in.remaining();
  return in.pos();
}

TEST_F(NativeFile, EmptyDocumentIsHeaderAndDatumBlock) {
  GridFontName = "A";
  LabelFontName = "BC";
  VectorMapName.clear();
  const QByteArray a = writeTo("empty.qlr");
  EXPECT_EQ(a.size(), 99 + (2 + 1) + (2 + 2) + 2 + 2 + 58);
  EXPECT_EQ(walkStructure(a), a.size());
}

TEST_F(NativeFile, RoundTripKeepsEveryFieldAndWritesTheSameBytes) {
  buildDocument();
  const QString before = snapshot();
  const QByteArray a = writeTo("doc.qlr");
  EXPECT_EQ(walkStructure(a), a.size());
  {
    binio::Reader r(a);
    r.skip(71);
    EXPECT_EQ(r.f32(), 2.0f);  // the waypoint's and the route point's long names
  }

  Reset_Store();
  GridFontName.clear();
  ASSERT_TRUE(readFrom("doc.qlr", true));
  EXPECT_STORE_OK();
  QString after = snapshot();
  // What the format keeps differently: a route point's display mode 300 comes back as 2 and
  // its short name blank-padded to 10 characters; track names come back trimmed.
  QString expected = before;
  expected.replace("|To camp-2|end, of route|2|300", "|To camp-2 |end, of route|2|2");
  expected.replace(" padded ,", "padded,");
  EXPECT_EQ(after, expected);
  EXPECT_EQ(WaypointLat[3], -9999.0);  // "no position" survives
  EXPECT_EQ(GridFontName, "DejaVu Sans");
  EXPECT_EQ(MapBackColor, 0x123456);
  EXPECT_EQ(VectorMapName, "Blue River");
  QFile copy(TempMapPath + "1.tmp");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), image);
  EXPECT_FALSE(ImagePicture[1].isNull());

  const QByteArray b = writeTo("again.qlr");
  EXPECT_EQ(a, b);
  EXPECT_TRUE(dialogs.shown().empty());
}

// The file is encoded through a small buffer; the one-buffer encoder of the same document
// gives the same bytes, whatever the buffer's size.
TEST_F(NativeFile, StreamedAndWholeEncodingGiveTheSameBytes) {
  buildDocument();
  Add_Track(3000, 4);
  const QByteArray a = writeTo("doc.qlr");
  NativeDocument doc;
  ASSERT_EQ(Parse_Native_File(a, doc), NativeParse::Ok);
  EXPECT_EQ(Encode_Native_File(doc), a);
  for (qsizetype buffer : {1, 64, 100, 4096, 1 << 20}) {
    QByteArray streamed;
    QBuffer out(&streamed);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(Encode_Native_File(out, doc, nullptr, buffer)) << buffer;
    EXPECT_EQ(streamed, a) << buffer;
  }
}

// The face names are made into bytes as they are written: a name that crosses the edge of a
// buffer is copied into the stream, never left to be written after it is gone.
TEST_F(NativeFile, StreamedFaceNamesAcrossBufferEdgesAreWrittenWhole) {
  const char* faces[] = {"DejaVu Sans", "DejaVu Serif Condensed", "Liberation Mono", "Noto Sans Mono CJK SC",
                         "Nimbus Roman", "URW Bookman", "Cantarell"};
  WaypointStyles.resize(std::max(WaypointStyles.size(), std::size(faces) + 1));
  for (size_t s = 0; s < std::size(faces); ++s) {
    Default_Text_Style(3, WaypointStyles[s + 1]);
    Set_Face_Name(WaypointStyles[s + 1], faces[s]);
  }
  WaypointStyleCount = std::int16_t(std::size(faces));
  for (std::int16_t s = 1; s <= WaypointStyleCount; ++s) WaypointStyleIndex[size_t(Add_Waypoint("w", s, s))] = s;
  const QByteArray a = writeTo("faces.qlr");
  NativeDocument doc;
  ASSERT_EQ(Parse_Native_File(a, doc), NativeParse::Ok);
  ASSERT_EQ(doc.styles.size(), std::size(faces));
  for (qsizetype buffer = 64; buffer <= 200; ++buffer) {
    QByteArray streamed;
    QBuffer out(&streamed);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(Encode_Native_File(out, doc, nullptr, buffer)) << buffer;
    ASSERT_EQ(streamed, a) << buffer;
  }
}

TEST_F(NativeFile, MergeNumbersTracksAfterTheCurrentOnesAndReusesStyles) {
  buildDocument();
  writeTo("doc.qlr");
  Reset_Store();
  Add_Waypoint("mine", 1, 1);
  Add_Track(2, 5);
  Add_Track(1, 6);
  Add_Track(1, 7);
  // The dispatcher takes route points off before a read; there are none here.
  ASSERT_TRUE(readFrom("doc.qlr", false));
  EXPECT_STORE_OK();
  EXPECT_EQ(TrackCount, 5);
  EXPECT_EQ(TrackName[4], "Morning walk");
  EXPECT_EQ(PointOwner[Track_Point_Count()], 5);
  EXPECT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointName[2], "Twelve chars");
  // The file's style 5 is new here; its other styles equal the defaults and are reused.
  EXPECT_EQ(WaypointStyleCount, 5);
  EXPECT_EQ(WaypointStyleIndex[3], 5);
  EXPECT_EQ(WaypointStyles[5].BoxFlags, 0x9B);
}

TEST_F(NativeFile, DamagedFilesAreRefusedAndChangeNothing) {
  buildDocument();
  const QByteArray a = writeTo("doc.qlr");
  Reset_Store();
  Add_Waypoint("kept", 2, 2);
  Add_Track(2, 3);
  const QString before = snapshot();

  struct Case { const char* what; QByteArray bytes; const char* message; };
  std::vector<Case> cases;
  QByteArray sig = a;
  sig[5] = 'x';
  cases.push_back({"signature", sig, "Invalid Quillorant File!"});
  QByteArray newer = a;
  newer[0] = char(212);
  cases.push_back({"version 212", newer, "Current version doesn't support this file!"});
  cases.push_back({"empty", QByteArray(), "Invalid Quillorant File!"});
  QByteArray huge = a;
  for (int off : {35, 39, 43, 63}) {
    QByteArray h = a;
    h[off] = char(0xFF);
    h[off + 1] = char(0xFF);
    h[off + 2] = char(0xFF);
    h[off + 3] = char(0x7F);
    cases.push_back({"huge count", h, "Invalid File!"});
  }
  for (qsizetype cut = 12; cut < a.size(); cut += 1) cases.push_back({"truncated", a.left(cut), "Invalid File!"});
  QRandomGenerator rng(42);
  for (int n = 0; n < 300; ++n) {
    QByteArray m = a;
    for (int k = 0; k < 8; ++k) m[qsizetype(rng.bounded(int(m.size() - 12))) + 12] = char(rng.bounded(256));
    cases.push_back({"random bytes", m, nullptr});
  }

  for (const Case& c : cases) {
    put("bad.qlr", c.bytes);
    dialogs.Clear();
    const bool ok = readFrom("bad.qlr", true);
    if (!c.message) {
      // Random bytes may still make a valid file; either way nothing breaks.
      if (!ok) {
        EXPECT_EQ(snapshot(), before) << c.what;
      }
      Reset_Store();
      Add_Waypoint("kept", 2, 2);
      Add_Track(2, 3);
      continue;
    }
    EXPECT_FALSE(ok) << c.what << " " << c.bytes.size();
    EXPECT_EQ(snapshot(), before) << c.what << " " << c.bytes.size();
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
    EXPECT_TRUE(dialogs.shown()[0].message.text.contains(c.message)) << c.what << ": "
                                                                       << dialogs.shown()[0].message.text.toStdString();
  }
}

// A value that is not a finite number (which only damage or another writer can put there) is
// repaired as an out-of-range value of its field is: the file opens, with one message saying
// how many values were repaired, in one slice of track points or in several.
TEST_F(NativeFile, NotNumbersAreRepairedAndTheFileOpens) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(float)> spoil;
    std::function<void()> check;
    int repaired = 1;
  };
  const std::vector<Case> cases = {
      {"waypoint latitude", [](float v) { WaypointLat[1] = double(v); },
       [] {
         EXPECT_EQ(WaypointLat[1], -9999.0);
         EXPECT_EQ(WaypointLon[1], -9999.0);
         EXPECT_EQ(WaypointName[1], "Twelve chars");
       }},
      {"waypoint longitude", [](float v) { WaypointLon[2] = double(v); },
       [] {
         EXPECT_EQ(WaypointLat[2], -9999.0);
         EXPECT_EQ(WaypointLon[2], -9999.0);
         EXPECT_EQ(WaypointLat[1], -23.5);
       }},
      {"waypoint altitude", [](float v) { WaypointAltitude[1] = v; }, [] { EXPECT_EQ(WaypointAltitude[1], 0.0f); }},
      {"style size", [](float v) { WaypointStyles[5].DisplayLimit = v; },
       [] {
         const WaypointStyle& st = WaypointStyles[size_t(WaypointStyleIndex[2])];
         EXPECT_EQ(st.BoxFlags, 0x9B);
         EXPECT_EQ(st.DisplayLimit, 0.0f);
       }},
      // The first point of track 2 goes; the track keeps its other point and its header.
      {"track point latitude", [](float v) { PointLat[4] = double(v); },
       [] {
         EXPECT_EQ(PointCount, 6);
         EXPECT_EQ(Track_Point_Count(), 4);
         EXPECT_EQ(PointOwner[3], 1);
         EXPECT_EQ(PointOwner[4], 2);
         EXPECT_EQ(TrackCount, 2);
         EXPECT_EQ(TrackName[2], "padded");
       }},
      {"track point longitude", [](float v) { PointLon[1] = double(v); },
       [] {
         EXPECT_EQ(Track_Point_Count(), 4);
         EXPECT_EQ(PointOwner[1], 1);
         EXPECT_EQ(PointOwner[3], 2);
         EXPECT_EQ(TrackName[1], "Morning walk");
       }},
      {"track point altitude", [](float v) { PointAltitude[2] = v; },
       [] {
         EXPECT_EQ(PointCount, 7);
         EXPECT_EQ(PointAltitude[2], 0.0f);
       }},
      {"track display limit", [](float v) { TrackDisplayLimit[1] = v; },
       [] {
         EXPECT_EQ(TrackDisplayLimit[1], 0.0f);
         EXPECT_EQ(TrackStyle[1], 18);
       }},
      // The route's first point goes, and its long name with it.
      {"route point latitude", [](float v) { PointLat[6] = double(v); },
       [] {
         EXPECT_EQ(PointCount, 6);
         EXPECT_EQ(PointOwner[6], RouteOwnerBase + 1);
         EXPECT_EQ(RouteStops[1].Name, "To camp-2 ");
         EXPECT_EQ(RouteStops[1].Comment, "end, of route");
       }},
      {"route point altitude", [](float v) { PointAltitude[7] = v; },
       [] {
         EXPECT_EQ(PointAltitude[7], 0.0f);
         EXPECT_EQ(RouteStops[1].Name, "Fourteen chars");
       }},
      {"one of each at once",
       [](float v) {
         WaypointLat[1] = double(v);
         WaypointAltitude[2] = v;
         WaypointStyles[5].DisplayLimit = v;
         PointAltitude[2] = v;
         PointLat[4] = double(v);
         PointLon[4] = double(v);
         TrackDisplayLimit[2] = v;
         PointLon[7] = double(v);
       },
       [] {
         EXPECT_EQ(WaypointLat[1], -9999.0);
         EXPECT_EQ(PointCount, 5);
         EXPECT_EQ(TrackDisplayLimit[2], 0.0f);
       },
       8},
  };
  const std::int32_t usual = File_Hooks().nativeSlicePoints;
  for (const Case& c : cases)
    for (float v : {nan, inf, -inf})
      for (std::int32_t slice : {1000000, 2}) {
        const std::string what = std::string(c.what) + " " + std::to_string(v) + " slices of " + std::to_string(slice);
        Reset_Store();
        buildDocument();
        c.spoil(v);
        writeTo("spoilt.qlr");
        Reset_Store();
        dialogs.Clear();
        File_Hooks().nativeSlicePoints = slice;
        ASSERT_TRUE(readFrom("spoilt.qlr", true)) << what;
        File_Hooks().nativeSlicePoints = usual;
        EXPECT_STORE_OK() << what;
        {
          SCOPED_TRACE(what);
          c.check();
        }
        for (std::int32_t i = 1; i <= WaypointCount; ++i)
          ASSERT_TRUE(std::isfinite(WaypointLat[size_t(i)]) && std::isfinite(WaypointAltitude[size_t(i)])) << what;
        for (std::int32_t i = 1; i <= PointCount; ++i)
          ASSERT_TRUE(std::isfinite(PointLat[size_t(i)]) && std::isfinite(PointLon[size_t(i)]) &&
                      std::isfinite(PointAltitude[size_t(i)]))
              << what;
        ASSERT_EQ(dialogs.shown().size(), 1u) << what;
        const QString text = dialogs.shown()[0].message.text;
        EXPECT_TRUE(text.contains("were not numbers")) << what << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString("Values repaired: %1").arg(c.repaired))) << what << ": " << text.toStdString();
      }
}

// The waypoints' names and comments, converted side by side in slices of a large file, read
// as in one slice: trimmed names, comments as stored, characters beyond ASCII alike.
TEST_F(NativeFile, WaypointTextsReadAlikeInAnySlices) {
  const std::int32_t n = 37;
  WaypointCount = n;
  WaypointGrowBound = n - 1;
  Grow_Data_Arrays();
  for (std::int32_t i = 1; i <= n; ++i) {
    WaypointLat[size_t(i)] = -23 + i * 0.01;
    WaypointLon[size_t(i)] = -46;
    WaypointName[size_t(i)] = QStringLiteral(u" S\u00E3o %1 ").arg(i);
    WaypointComment[size_t(i)] = QStringLiteral(u" caf\u00E9 \u20AC %1 ").arg(i);
    WaypointStyleIndex[size_t(i)] = 1;
  }
  writeTo("texts.qlr");
  const std::int32_t usual = File_Hooks().nativeTextSlice;
  for (std::int32_t slice : {1000000, 5, 1}) {
    SCOPED_TRACE(slice);
    File_Hooks().nativeTextSlice = slice;
    Reset_Store();
    ASSERT_TRUE(readFrom("texts.qlr", true));
    ASSERT_EQ(WaypointCount, n);
    for (std::int32_t i = 1; i <= n; ++i) {
      EXPECT_EQ(WaypointName[size_t(i)], QStringLiteral(u"S\u00E3o %1").arg(i)) << i;
      EXPECT_EQ(WaypointComment[size_t(i)], QStringLiteral(u" caf\u00E9 \u20AC %1 ").arg(i)) << i;
    }
    EXPECT_STORE_OK();
  }
  File_Hooks().nativeTextSlice = usual;
}

// Points dropped at the start of the block, in a slice of their own: their increments still
// count, so the points after them belong to the tracks they did in the file.
TEST_F(NativeFile, DroppedPointsKeepTheTrackNumbersInAnySlices) {
  Add_Track(6, 1);
  QByteArray bytes = writeTo("incs.qlr");
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(bytes, parsed, true), NativeParse::Ok);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<int> increments;
    std::vector<std::int32_t> owners;
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 1, 0}, {1, 1, 2, 2}},  // the first track's first points go
      {{0, 0, 1, 0, 0, 1}, {1, 1, 1, 2}},  // from a block starting at increment 0
      {{0, 0, 0, 0, 0, 1}, {1, 1, 1, 2}},
  };
  const std::int32_t usual = File_Hooks().nativeSlicePoints;
  for (const Case& c : cases) {
    for (int i = 0; i < 6; ++i) bytes[parsed.trackPointOffset + i * NativeTrackPointSize + 20] = char(c.increments[size_t(i)]);
    for (int i = 0; i < 2; ++i) std::memcpy(bytes.data() + parsed.trackPointOffset + i * NativeTrackPointSize, &nan, 8);
    put("incs.qlr", bytes);
    for (std::int32_t slice : {1000000, 2, 1}) {
      File_Hooks().nativeSlicePoints = slice;
      Reset_Store();
      dialogs.Clear();
      std::int32_t last = 0;
      ASSERT_TRUE(Read_Native_File(dir.filePath("incs.qlr"), last, true)) << slice;
      std::vector<std::int32_t> owners(PointOwner.begin() + 1, PointOwner.begin() + 1 + PointCount);
      EXPECT_EQ(owners, c.owners) << slice;
      EXPECT_EQ(last, c.owners.back()) << slice;
      EXPECT_EQ(TrackCount, last) << slice;
      EXPECT_EQ(PointOwner[size_t(PointCount) + 1], 0) << slice;
      EXPECT_STORE_OK();
      EXPECT_EQ(dialogs.shown().size(), 1u);
    }
  }
  File_Hooks().nativeSlicePoints = usual;
}

// What nothing repairs refuses the file: a value of the datum block, an image's extent, a
// count that is not a number.
TEST_F(NativeFile, NotNumbersWhereNothingRepairsThemAreRefused) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void()> spoil;
    int headerOffset = 0;  // or a Single of the header
  };
  const Case cases[] = {
      {"datum semi-major axis", [nan] { SemiMajorAxis = double(nan); }},
      {"image west", [inf] { ImageWest[1] = inf; }},
      {"image height", [nan] { ImageHeight[1] = nan; }},
      {"long-name count", [] {}, 71},
      {"skipped-block count", [] {}, 75},
  };
  for (const Case& c : cases) {
    Reset_Store();
    buildDocument();
    const double axis = SemiMajorAxis;
    c.spoil();
    QByteArray bytes = writeTo("spoilt.qlr");
    SemiMajorAxis = axis;
    if (c.headerOffset) std::memcpy(bytes.data() + c.headerOffset, &nan, 4);
    put("spoilt.qlr", bytes);
    Reset_Store();
    Add_Waypoint("kept", 2, 2);
    Add_Track(2, 3);
    const QString before = snapshot();
    dialogs.Clear();
    EXPECT_FALSE(readFrom("spoilt.qlr", true)) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
    EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Invalid File!")) << c.what;
  }
}

TEST_F(NativeFile, FailedWriteKeepsTheOldFile) {
  buildDocument();
  const QByteArray a = writeTo("doc.qlr");
  QFile::remove(TempMapPath + "1.tmp");  // the image's working copy has gone
  EXPECT_FALSE(Write_Native_File(dir.filePath("doc.qlr")));
  QFile f(dir.filePath("doc.qlr"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), a);
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(NativeFile, ImageNamesFromTheFileAreOnlyNames) {
  buildDocument();
  ImageFileName[1] = QString("evil") + QChar(0) + "../../x/.bashrc";
  writeTo("doc.qlr");
  Reset_Store();
  ASSERT_TRUE(readFrom("doc.qlr", true));
  EXPECT_EQ(ImageFileName[1], QString("evil") + QChar(0) + ".bashrc");
}

TEST_F(NativeFile, OneTrackPointIncrementPerTrackAndOnePointRoutesDropped) {
  // Three routes of 2, 1 and 2 points: the lone point goes, the last route becomes route 2.
  Add_Track(2, 1);
  Add_Route(2, "A");
  Add_Route(1, "B");
  Add_Route(2, "C");
  RouteStops[5].Name = "Long route point";
  writeTo("routes.qlr");
  Reset_Store();
  ASSERT_TRUE(readFrom("routes.qlr", true));
  EXPECT_STORE_OK();
  EXPECT_EQ(PointCount, 6);
  EXPECT_EQ(PointOwner[5], RouteOwnerBase + 2);
  EXPECT_EQ(RouteStops[3].RouteName, "C");
  EXPECT_EQ(RouteStops[4].Name, "Long route point");  // its long name follows it
}

// The reader streams the file through one buffer; fields and strings that straddle the
// buffer's edge must read as they do in one piece.
TEST_F(NativeFile, AnyBufferSizeReadsTheSameData) {
  buildDocument();
  for (int t = 0; t < 3; ++t) Add_Track(40 + t, double(t));
  const QByteArray a = writeTo("doc.qlr");
  Reset_Store();
  ASSERT_TRUE(readFrom("doc.qlr", true));
  const QString reference = snapshot();
  const qsizetype usual = File_Hooks().nativeReadBuffer;
  const std::int32_t slices = File_Hooks().nativeSlicePoints;
  for (qsizetype buffer : {16, 17, 25, 26, 63, 100, 4096}) {
    File_Hooks().nativeReadBuffer = buffer;
    // Also in slices decoded side by side, with tracks running across their edges.
    for (std::int32_t slice : {1000000, 40, 7}) {
      File_Hooks().nativeSlicePoints = slice;
      Reset_Store();
      ASSERT_TRUE(readFrom("doc.qlr", true)) << buffer;
      EXPECT_STORE_OK();
      EXPECT_EQ(snapshot(), reference) << buffer << " " << slice;
    }
  }
  File_Hooks().nativeReadBuffer = usual;
  File_Hooks().nativeSlicePoints = slices;
  EXPECT_EQ(writeTo("again.qlr"), a);
  // A merge numbers the file's tracks after the current ones in every slice.
  Reset_Store();
  Add_Track(2, 3);
  ASSERT_TRUE(readFrom("doc.qlr", false));
  const QString merged = snapshot();
  File_Hooks().nativeSlicePoints = 9;
  Reset_Store();
  Add_Track(2, 3);
  ASSERT_TRUE(readFrom("doc.qlr", false));
  File_Hooks().nativeSlicePoints = slices;
  EXPECT_EQ(snapshot(), merged);
  EXPECT_TRUE(dialogs.shown().empty());
}

// The track points are read twice from the one open file (checked, then decoded); a file
// that changes in between is damaged, and nothing of it stays in memory.
TEST_F(NativeFile, FileChangedBetweenTheTwoPassesChangesNothing) {
  buildDocument();
  Add_Track(50, 1);
  const QByteArray a = writeTo("doc.qlr");
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(a, parsed, true), NativeParse::Ok);
  const qsizetype points = parsed.trackPointOffset, afterPoints = points + 55 * NativeTrackPointSize;
  const QString path = dir.filePath("doc.qlr");
  auto rewrite = [path](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));  // in place: same file, new contents
    f.write(bytes);
  };

  struct Case { const char* what; std::function<void()> change; bool damaged; };
  QByteArray flipped = a;
  flipped[points + 30 * NativeTrackPointSize + 3] ^= 0x40;
  const std::vector<Case> cases = {
      {"a track point changed", [&] { rewrite(flipped); }, true},
      {"cut inside the track points", [&] { rewrite(a.left(points + 20 * NativeTrackPointSize + 7)); }, true},
      {"cut after the track points", [&] { rewrite(a.left(afterPoints + 1)); }, true},
      {"bytes added", [&] { rewrite(a + QByteArray(3, 'x')); }, true},
      {"emptied", [&] { rewrite({}); }, true},
      // A new file renamed over the name: the open one is still read, whole and unchanged.
      {"replaced by another file", [&] {
         QFile other(path + ".new");
         ASSERT_TRUE(other.open(QIODevice::WriteOnly));
         other.write(flipped);
         other.close();
         ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
       }, false},
  };

  auto kept = [] {
    Reset_Store();
    Add_Waypoint("kept", 2, 2);
    Add_Track(2, 3);
  };
  kept();
  const QString before = snapshot();
  ASSERT_TRUE(readFrom("doc.qlr", true));
  const QString whole = snapshot();
  for (const Case& c : cases) {
    put("doc.qlr", a);
    kept();
    dialogs.Clear();
    const bool ok = readFrom("doc.qlr", true, c.change);
    EXPECT_STORE_OK();
    if (!c.damaged) {
      EXPECT_TRUE(ok) << c.what;
      EXPECT_EQ(snapshot(), whole) << c.what;
      EXPECT_TRUE(dialogs.shown().empty()) << c.what;
      continue;
    }
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
    for (std::int32_t k = PointCount + 1; k <= PointCount + 55; ++k) ASSERT_EQ(PointOwner[size_t(k)], 0) << c.what;
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
    EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Invalid File!")) << c.what;
  }
}

// A file's bytes read from memory, as a compressed file expands, give what the file gives: the
// same data, or the same refusal and message with the data as they were, in one slice or in
// several.
TEST_F(NativeFile, BytesInMemoryReadAsTheFileReads) {
  buildDocument();
  Add_Track(40, 5);
  const QByteArray a = writeTo("doc.qlr");
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(a, parsed, true), NativeParse::Ok);
  const qsizetype points = parsed.trackPointOffset;
  std::vector<QByteArray> cases = {a, a.left(points + 7 * NativeTrackPointSize + 3), a.left(points - 1), a.left(40)};
  QByteArray nan = a;
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(nan.data() + points + 30 * NativeTrackPointSize + 8, &notANumber, 8);
  cases.push_back(nan);
  QRandomGenerator rng(5);
  for (int n = 0; n < 20; ++n) {
    QByteArray m = a;
    for (int k = 0; k < 4; ++k) m[qsizetype(rng.bounded(int(m.size() - 12))) + 12] = char(rng.bounded(256));
    cases.push_back(m);
  }
  const std::int32_t usual = File_Hooks().nativeSlicePoints;
  auto readOnce = [&](bool fromMemory, const QByteArray& bytes) {
    Reset_Store();
    Add_Waypoint("kept", 2, 2);
    Add_Track(2, 3);
    dialogs.Clear();
    std::int32_t last = 1;
    const bool ok = fromMemory ? Read_Native_Bytes(dir.filePath("case.qlr"), bytes, last, true) : Read_Native_File(dir.filePath("case.qlr"), last, true);
    QString seen = QString("%1 %2\n").arg(ok).arg(last) + snapshot();
    for (const auto& d : dialogs.shown()) seen += "\n" + d.message.text;
    return seen;
  };
  for (std::int32_t slice : {1000000, 7}) {
    File_Hooks().nativeSlicePoints = slice;
    for (size_t i = 0; i < cases.size(); ++i) {
      put("case.qlr", cases[i]);
      EXPECT_EQ(readOnce(true, cases[i]), readOnce(false, cases[i])) << "case " << i << ", slices of " << slice;
    }
  }
  File_Hooks().nativeSlicePoints = usual;
}

// Owners from the stored increments, with lastTrack 0 and a first increment of 0, whether
// the block is decoded whole or in slices of a few points.
TEST_F(NativeFile, OwnersFromIncrementsInAnySlices) {
  Add_Track(6, 1);
  QByteArray bytes = writeTo("incs.qlr");
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(bytes, parsed, true), NativeParse::Ok);
  const int increments[] = {0, 0, 1, 0, 0, 1};
  for (int i = 0; i < 6; ++i) bytes[parsed.trackPointOffset + i * NativeTrackPointSize + 20] = char(increments[i]);
  put("incs.qlr", bytes);
  const std::int32_t usual = File_Hooks().nativeSlicePoints;
  for (std::int32_t slice : {1000000, 2, 1}) {
    File_Hooks().nativeSlicePoints = slice;
    Reset_Store();
    std::int32_t last = 0;
    ASSERT_TRUE(Read_Native_File(dir.filePath("incs.qlr"), last, true)) << slice;
    EXPECT_EQ(last, 3) << slice;
    std::vector<std::int32_t> owners(PointOwner.begin() + 1, PointOwner.begin() + 7);
    EXPECT_EQ(owners, (std::vector<std::int32_t>{1, 1, 2, 2, 2, 3})) << slice;
    EXPECT_STORE_OK();
  }
  File_Hooks().nativeSlicePoints = usual;
}

TEST(NativeTrackSamples, AscendingDisjointAndHoldingBothEnds) {
  constexpr qint64 MiB = 1 << 20;
  for (qint64 size : {qint64(1), qint64(4096), qint64(4097), MiB, MiB + 100, MiB + 5000, 3 * MiB + 5}) {
    const std::vector<NativeByteRange> r = Native_Track_Samples(size);
    ASSERT_FALSE(r.empty()) << size;
    EXPECT_EQ(r.front().begin, 0) << size;
    EXPECT_EQ(r.back().end, size) << size;
    EXPECT_LE(r.back().begin, std::max<qint64>(0, size - 4096)) << size;
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_LT(r[i].begin, r[i].end) << size;
      if (i > 0) { EXPECT_LT(r[i - 1].end, r[i].begin) << size; }
    }
    qint64 sampled = 0;
    for (const NativeByteRange& x : r) sampled += x.end - x.begin;
    EXPECT_LE(sampled, ((size + MiB - 1) / MiB + 1) * 4096) << size;
    for (qint64 s = 0; s < size; s += MiB)
      EXPECT_TRUE(std::any_of(r.begin(), r.end(), [s](const NativeByteRange& x) { return x.begin <= s && s < x.end; }))
          << size << " " << s;
  }
  EXPECT_TRUE(Native_Track_Samples(0).empty());
}

// A block of track points over several MiB: the samples fall across the chunks of the
// decode pass, and a change in a later sample is still seen.
TEST_F(NativeFile, LargeTrackBlockReadsInChunksAndSeesChanges) {
  Add_Track(100000, 1);
  const QByteArray a = writeTo("big.qlr");
  Reset_Store();
  ASSERT_TRUE(readFrom("big.qlr", true));
  const QString reference = snapshot();
  const qsizetype usual = File_Hooks().nativeReadBuffer;
  const std::int32_t slices = File_Hooks().nativeSlicePoints;
  for (qsizetype buffer : {4096, 100003, 1 << 20}) {
    File_Hooks().nativeReadBuffer = buffer;
    File_Hooks().nativeSlicePoints = buffer == 4096 ? slices : 30001;
    Reset_Store();
    ASSERT_TRUE(readFrom("big.qlr", true)) << buffer;
    EXPECT_EQ(snapshot(), reference) << buffer;
  }
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(a, parsed, true), NativeParse::Ok);
  QByteArray changed = a;
  changed[parsed.trackPointOffset + 2 * (1 << 20) + 100] ^= 0x01;
  const auto rewrite = [&] {
    QFile f(dir.filePath("big.qlr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(changed);
  };
  Reset_Store();
  dialogs.Clear();
  EXPECT_FALSE(readFrom("big.qlr", true, rewrite));
  File_Hooks().nativeReadBuffer = usual;
  File_Hooks().nativeSlicePoints = slices;
  EXPECT_EQ(PointCount, 0);
  EXPECT_STORE_OK();
  ASSERT_EQ(dialogs.shown().size(), 1u);
}

// A file of many track points has the arrays' room made while it is checked: read whole from
// the file or from memory it gives the same data, and refused, from either, it leaves the
// store as it was, down to the sizes of its arrays and the entries of its lists.
TEST_F(NativeFile, LargeFileRefusedAfterItsRoomWasMadeLeavesTheStoreAsItWas) {
  Add_Track(1100000, 1);
  const QByteArray a = writeTo("big.qlr");
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(a, parsed, true), NativeParse::Ok);
  Reset_Store();
  ASSERT_TRUE(readFrom("big.qlr", true));
  ASSERT_EQ(PointCount, 1100000);
  EXPECT_EQ(PointLat[10], 1.01);
  EXPECT_EQ(PointTime[1100000], 1100000000);
  EXPECT_STORE_OK();
  // The points and the end mark after them (a text of them all would take long).
  const auto points = [] {
    const size_t n = size_t(PointCount) + 2;
    return std::make_tuple(std::vector<double>(PointLat.begin(), PointLat.begin() + n),
                           std::vector<double>(PointLon.begin(), PointLon.begin() + n),
                           std::vector<std::int32_t>(PointTime.begin(), PointTime.begin() + n),
                           std::vector<float>(PointAltitude.begin(), PointAltitude.begin() + n),
                           std::vector<std::int32_t>(PointOwner.begin(), PointOwner.begin() + n), TrackCount);
  };
  const auto whole = points();
  Reset_Store();
  std::int32_t last = 0;
  ASSERT_TRUE(Read_Native_Bytes(dir.filePath("big.qlr"), a, last, true));
  EXPECT_TRUE(points() == whole);

  QByteArray tracks = a;  // a track header count that the file cannot hold
  const char huge[4] = {'\xFF', '\xFF', '\xFF', '\x7F'};
  std::memcpy(tracks.data() + 67, huge, 4);
  // The datum block (after the header's four strings): its grid origin not a number, found
  // before the points.
  qsizetype block = 99;
  for (int i = 0; i < 4; ++i) block += 2 + qsizetype(quint8(a[block])) + (qsizetype(quint8(a[block + 1])) << 8);
  QByteArray datum = a;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(datum.data() + block + 2, &nan, 8);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"track header count", tracks}, {"cut after the points", a.left(a.size() - 3)}, {"datum", datum}};
  for (const auto& c : cases) {
    for (const bool fromFile : {true, false}) {
      Reset_Store();
      Add_Waypoint("kept", 2, 2);
      Add_Track(2, 3);
      SelectedPoints[1] = 2;
      SelectedPointCount = 1;
      VisiblePoints[1] = 1;
      VisiblePointCount = 1;
      const QString before = snapshot();
      const std::vector<size_t> sizes{PointLat.size(),      PointLon.size(),       PointOwner.size(),
                                      PointTime.size(),     PointAltitude.size(),  SelectedPoints.size(),
                                      VisiblePoints.size(), size_t(PointGrowBound)};
      dialogs.Clear();
      put("bad.qlr", c.bytes);
      last = 1;
      EXPECT_FALSE(fromFile ? readFrom("bad.qlr", true) : Read_Native_Bytes(dir.filePath("bad.qlr"), c.bytes, last, true))
          << c.what;
      EXPECT_EQ(snapshot(), before) << c.what;
      const std::vector<size_t> after{PointLat.size(),      PointLon.size(),       PointOwner.size(),
                                      PointTime.size(),     PointAltitude.size(),  SelectedPoints.size(),
                                      VisiblePoints.size(), size_t(PointGrowBound)};
      EXPECT_EQ(after, sizes) << c.what;
      EXPECT_EQ(SelectedPoints[1], 2) << c.what;
      EXPECT_EQ(VisiblePoints[1], 1) << c.what;
      ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
      EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Invalid File!")) << c.what;
      EXPECT_STORE_OK();
    }
  }
  SelectedPointCount = VisiblePointCount = 0;
}

// Older versions, built from their record tables.
class LegacyFile : public NativeFile {
 protected:
  QByteArray header(std::int16_t version, std::int32_t waypoints, std::int32_t trackPoints, std::int32_t routePoints,
                    std::int32_t images = 0, std::int32_t tracks = 0, bool imagesFlag = false) {
    binio::Writer w;
    w.i16(version);
    w.text("Quillorant", 10);
    w.u8(0);
    w.u8(0);
    w.u8(8);
    w.u8(10);  // label size
    w.u8(0);
    w.u8(0);
    w.u8(217);  // datum
    w.i32(0);
    w.i32(0xFFFFFF);
    w.i32(0x00FF00);  // label colour
    w.i32(0);
    w.i32(waypoints);
    w.i32(trackPoints);
    w.i32(routePoints);
    for (int i = 0; i < 4; ++i) w.f32(float(i));
    w.i32(images);
    w.i32(tracks);
    w.f32(0);
    w.f32(0);
    w.boolean(true);  // bold
    w.boolean(false);
    w.i32(0);
    w.zeros(8);
    w.boolean(imagesFlag);
    w.i16(0);
    w.string("DejaVu Sans");
    w.string("DejaVu Serif");
    w.string("");
    w.string("");
    return w.bytes();
  }
  static void point(binio::Writer& w, double lat, double lon) {
    w.i32(std::int32_t(std::lround(lat * 11930464.7111111)));
    w.i32(std::int32_t(std::lround(lon * 11930464.7111111)));
  }
};

// Owner increments that add up past the track numbers (into the route owners) make a damaged
// file, in the current version and the older ones alike.
TEST_F(LegacyFile, TrackNumbersPastTheRoutesAreRefused) {
  Add_Track(10000, 1);
  QByteArray current = writeTo("many.qlr");
  NativeDocument parsed;
  ASSERT_EQ(Parse_Native_File(current, parsed, true), NativeParse::Ok);
  for (qsizetype i = 0; i < 10000; ++i) current[parsed.trackPointOffset + i * NativeTrackPointSize + 20] = char(255);
  binio::Writer old;
  old.append(header(209, 0, 10000, 0));
  for (int i = 0; i < 10000; ++i) {
    point(old, 1, 1);
    old.i32(0);
    old.u8(255);
  }
  const std::vector<std::pair<const char*, QByteArray>> cases = {{"version 211", current}, {"version 209", old.bytes()}};
  for (const auto& [what, bytes] : cases) {
    Reset_Store();
    Add_Waypoint("kept", 2, 2);
    Add_Track(2, 3);
    const QString before = snapshot();
    put("many.qlr", bytes);
    dialogs.Clear();
    EXPECT_FALSE(readFrom("many.qlr", true)) << what;
    EXPECT_EQ(snapshot(), before) << what;
    EXPECT_STORE_OK();
    ASSERT_EQ(dialogs.shown().size(), 1u) << what;
    EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Invalid File!")) << what;
  }
}

TEST_F(LegacyFile, Version209ReadsStylesFromNamesAndRouteCodes) {
  binio::Writer w;
  w.append(header(209, 2, 3, 2, 1, 0, true));
  point(w, -23.5, -46.5);
  w.text(QByteArray("ABCDEF") + char(2), 7);
  w.text("comment", 40);
  w.i32(100);
  w.i16(300);
  point(w, 1, 2);
  w.text(QByteArray("ABCD") + char(1) + "  ", 7);
  w.text("", 40);
  w.i32(0);
  w.i16(12);
  for (int k = 0; k < 3; ++k) {
    point(w, 10 + k, 20);
    w.i32(50);
    w.u8(k == 2 ? 1 : (k == 0 ? 1 : 0));
  }
  point(w, -1, -1);
  w.text("PT0001", 67);
  w.i32(1703984);
  w.u8(1);
  point(w, -2, -2);
  w.text(QByteArray("PT0002 the comment") + char(0) + "River run", 67);
  w.i32(5);
  w.u8(0);
  const QByteArray img = pngBytes(Qt::blue);
  w.string("old image");
  w.f32(-47);
  w.f32(-23);
  w.f32(1);
  w.f32(1);
  w.i32(std::int32_t(img.size()));
  w.append(img);
  put("old.qlr", w.bytes());

  ASSERT_TRUE(readFrom("old.qlr", true));
  EXPECT_STORE_OK();
  EXPECT_EQ(WaypointName[1], "ABCDEF");
  EXPECT_EQ(WaypointStyleIndex[1], 3);
  EXPECT_EQ(WaypointIcon[1], 48);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-7);
  EXPECT_EQ(WaypointName[2], "ABCD");
  EXPECT_EQ(WaypointStyleIndex[2], 2);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_EQ(RouteStops[1].Symbol, 48);
  EXPECT_EQ(RouteStops[1].Display, 26);
  EXPECT_EQ(RouteStops[1].RouteName, "Route 01");
  EXPECT_EQ(RouteStops[1].Comment, "WAY001");
  EXPECT_EQ(RouteStops[2].Comment, "the comment");
  EXPECT_EQ(RouteStops[2].RouteName, "River run");
  EXPECT_EQ(ImageCount, 1);
  EXPECT_EQ(ImageFileName[1], "old image");
  EXPECT_EQ(WaypointStyles[1].FontWeight, 700);
  EXPECT_EQ(WaypointStyles[1].TextColour, 0x00FF00);
}

// Versions before 211 keep other values where 211 has the map attributes; a route point's
// Long is read as hexadecimal digits; only blanks are trimmed from names.
TEST_F(LegacyFile, NoMapAttributesHexadecimalDisplaysAndBlankTrimming) {
  struct Code {
    std::int32_t value;
    std::int16_t symbol, display;
  } codes[] = {
      {1703984, 48, 26},                     // 1A0030
      {0x00FF0030, 48, 255},                 // six digits: bits 16 to 23
      {0x0A12ABCD, std::int16_t(0xABCD), 0xA1},  // seven digits: the first two
      {0x1234ABCD, std::int16_t(0xABCD), 0x12},  // eight digits
      {-1, -1, 255},                         // FFFFFFFF
      {5, 5, 0},
  };
  binio::Writer w;
  w.append(header(209, 0, 0, std::int32_t(std::size(codes))));
  for (const Code& c : codes) {
    point(w, -1, -1);
    w.text(QByteArray("PT0001 \tcomment\xa0 ") + char(0) + "\tRiver\n ", 67);
    w.i32(c.value);
    w.u8(1);
  }
  put("old.qlr", w.bytes());
  VectorMapName = "Kept";
  MapZoomToShow = 3;
  MapZoomToHide = 7;
  ASSERT_TRUE(readFrom("old.qlr", true));
  EXPECT_EQ(VectorMapName, "Kept");
  EXPECT_EQ(MapZoomToShow, 3) << "the label size 10 is no zoom level";
  EXPECT_EQ(MapZoomToHide, 7);
  ASSERT_EQ(PointCount, std::int32_t(std::size(codes)));
  for (size_t k = 1; k <= std::size(codes); ++k) {
    EXPECT_EQ(RouteStops[k].Symbol, codes[k - 1].symbol) << k;
    EXPECT_EQ(RouteStops[k].Display, codes[k - 1].display) << k;
    EXPECT_EQ(RouteStops[k].Comment, "\tcomment\u00a0") << k;
    EXPECT_EQ(RouteStops[k].RouteName, "\tRiver\n") << k;
  }

  // The current version: tabs, line breaks and no-break spaces at the ends stay.
  Reset_Store();
  Add_Waypoint("\tname\u00a0 ", 1, 1);
  Add_Route(2, "\nroute\u00a0 ");
  RouteStops[1].Name = " \tstop";
  ASSERT_TRUE(Write_Native_File(dir.filePath("new.qlr")));
  Reset_Store();
  ASSERT_TRUE(readFrom("new.qlr", true));
  EXPECT_EQ(WaypointName[1], "\tname\u00a0");
  EXPECT_EQ(RouteStops[1].RouteName, "\nroute\u00a0");
  EXPECT_EQ(RouteStops[1].Name.left(6), " \tstop");
}

TEST_F(LegacyFile, Version100HasNoImagesAndVersion150ItsSingleImage) {
  binio::Writer w;
  w.append(header(100, 0, 1, 0, 0, 0, true));
  point(w, 5, 5);
  w.i32(0);
  w.u8(1);
  put("v100.qlr", w.bytes());
  ASSERT_TRUE(readFrom("v100.qlr", true));
  EXPECT_EQ(ImageCount, 0);
  EXPECT_EQ(PointCount, 1);

  Reset_Store();
  const QByteArray img = pngBytes(Qt::green);
  binio::Writer v;
  v.append(header(150, 0, 0, 0, std::int32_t(img.size()), 0, true));
  v.append(img);
  put("v150.qlr", v.bytes());
  ASSERT_TRUE(readFrom("v150.qlr", true));
  ASSERT_EQ(ImageCount, 1);
  EXPECT_EQ(ImageFileName[1], QString(QChar(0)) + "Unamed");
  EXPECT_EQ(ImageWest[1], 0.0f);
  EXPECT_EQ(ImageNorth[1], 1.0f);
  EXPECT_EQ(ImageWidth[1], 2.0f);
  EXPECT_EQ(ImageHeight[1], 3.0f);
}

}  // namespace

namespace {

TEST_F(NativeFile, PositionsStayInTheDatumTheyWereWrittenIn) {
  // British grid shown over WGS 84 positions: the grid's own datum must not be applied.
  Add_Waypoint("bng", 51.5, -0.1);
  CoordinateFormat = "UTM";
  CurrentGrid = 5;
  writeTo("bng.qlr");
  Reset_Store();
  ASSERT_TRUE(readFrom("bng.qlr", true));
  EXPECT_DOUBLE_EQ(WaypointLat[1], 51.5);
  EXPECT_DOUBLE_EQ(WaypointLon[1], -0.1);

  // A file written in another datum is shifted into the current one, without a question
  // when it holds no images.
  Reset_Store();
  Add_Waypoint("osgb", 51.5, -0.1);
  CurrentDatum = 153;
  qlrlib::LoadSystemVars(0, 153);
  CurrentGrid = 0;
  writeTo("osgb.qlr");
  Reset_Store();
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  ASSERT_TRUE(readFrom("osgb.qlr", true));
  double lat = 51.5, lon = -0.1;
  qlrlib::ConvDatum(&lat, &lon, 153, 217);
  EXPECT_DOUBLE_EQ(WaypointLat[1], lat);
  EXPECT_DOUBLE_EQ(WaypointLon[1], lon);
  EXPECT_GT(std::fabs(WaypointLon[1] + 0.1), 1e-4);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(NativeFile, ImagesInAnotherDatumAskToChangeTheCurrentDatum) {
  buildDocument();
  CurrentDatum = 153;
  qlrlib::LoadSystemVars(0, 153);
  CoordinateFormat = "dd.ddddd";
  writeTo("images.qlr");
  for (int answer : {7, 6}) {
    Reset_Store();
    CurrentDatum = 217;
    qlrlib::LoadSystemVars(0, 217);
    dialogs.Clear();
    dialogs.Answer_Message(answer);
    ASSERT_TRUE(readFrom("images.qlr", true));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].message.text.contains("different datum"));
    EXPECT_EQ(CurrentDatum, answer == 6 ? 153 : 217);
    EXPECT_EQ(qlrlib::GetSystemVars(0), CurrentDatum);
    // Either way the positions mean what they meant.
    double lat = -23.5, lon = -46.625;
    if (CurrentDatum != 153) qlrlib::ConvDatum(&lat, &lon, 153, CurrentDatum);
    EXPECT_DOUBLE_EQ(WaypointLat[1], lat);
  }
}

}  // namespace

namespace {

TEST_F(NativeFile, MergedImagesGrowTheImageArrays) {
  buildDocument();
  writeTo("doc.qlr");
  Reset_Store();
  ImageCount = 9;
  for (int i = 1; i <= 9; ++i) ImageFileName[size_t(i)] = QString("old %1").arg(i);
  ASSERT_TRUE(readFrom("doc.qlr", false));
  EXPECT_EQ(ImageCount, 10);
  ASSERT_GT(ImageFileName.size(), 10u);
  ASSERT_GT(ImagePicture.size(), 10u);
  EXPECT_EQ(ImageFileName[9], "old 9");
  EXPECT_EQ(ImageFileName[10], QString("Sheet 1") + QChar(0) + "sheet1.png");
  EXPECT_FALSE(ImagePicture[10].isNull());
}

}  // namespace

namespace {

// A metafile image comes back from the file as a metafile picture, not as an image without one.
TEST_F(NativeFile, MetafileImagesReopenAsMetafiles) {
  buildDocument();
  const gdi::Handle rec = gdi::CreateMetaFileDC();
  gdi::Rectangle(rec, 0, 0, 40, 20);
  const gdi::Handle mf = gdi::CloseMetaFile(rec);
  ASSERT_TRUE(gdi::SavePlaceableMetaFile(mf, TempMapPath + "1.tmp", gdi::RECT{0, 0, 41, 21}, 1000));
  gdi::DeleteMetaFile(mf);
  writeTo("wmf.qlr");
  Reset_Store();
  ASSERT_TRUE(readFrom("wmf.qlr", true));
  ASSERT_EQ(ImageCount, 1);
  EXPECT_EQ(ImagePicture[1].kind(), Map_Picture::Metafile);
  EXPECT_EQ(ImagePicture[1].size(), QSize(4, 2));
}

}  // namespace
