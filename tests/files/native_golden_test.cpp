// The native data file over a table of documents: the bytes written and the data read back
// are those of the writer and reader that built a whole document first (their SHA-256 digests,
// taken from them, stand in the table).

#include "native_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Writes six documents with Write_Native_File, reads each back into an emptied store with
// Read_Native_File, and compares two digests per document: one of the file's bytes, one of the
// text that storeText makes of the store. The builder functions fill the global arrays, and the
// test calls them through a pointer in its table. SetUp must run before each builder, because the
// header values are globals and would otherwise carry over from the set before.
std::string sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString(); }

// What the reader put in memory, as one text.
QByteArray storeText() {
  QString s;
  QTextStream out(&s);
  // Seventeen significant digits tell any two doubles apart, so even a last-bit change in a
  // coordinate changes the digest; the stream's default of six would hide it.
  out.setRealNumberPrecision(17);
  out << WaypointCount << ' ' << PointCount << ' ' << TrackCount << ' ' << ImageCount << ' ' << WaypointStyleCount << '\n';
  for (int i = 1; i <= WaypointCount; ++i)
    out << WaypointLat[i] << ',' << WaypointLon[i] << ',' << WaypointName[i] << ',' << WaypointComment[i] << ','
        << WaypointIcon[i] << ',' << WaypointTextAngle[i] << ',' << WaypointStyleIndex[i] << ',' << WaypointAltitude[i]
        << ',' << WaypointTime[i] << '\n';
  // The loop runs one entry past the last point, so what the reader leaves behind the points is
  // part of the digest as well.
  for (int i = 1; i <= PointCount + 1; ++i)
    out << PointLat[i] << ',' << PointLon[i] << ',' << PointTime[i] << ',' << PointAltitude[i] << ',' << PointOwner[i]
        << '\n';
  for (int i = 1; i <= TrackCount; ++i)
    out << TrackName[i] << ',' << TrackColour[i] << ',' << TrackStyle[i] << ',' << TrackDisplayLimit[i] << '\n';
  // Route points lie behind the track points, so their number is the total less the track points.
  // RouteStops counts from 1 at the first route point, not at the first point.
  for (int k = 1; k <= PointCount - Track_Point_Count(); ++k)
    out << RouteStops[k].RouteName << '|' << RouteStops[k].Name << '|' << RouteStops[k].Comment << '|'
        << RouteStops[k].Symbol << '|' << RouteStops[k].Display << '\n';
  for (int i = 1; i <= ImageCount; ++i)
    out << QString(ImageFileName[i]).replace(QChar(0), "<0>") << ',' << ImageWest[i] << ',' << ImageNorth[i] << ','
        << ImageWidth[i] << ',' << ImageHeight[i] << '\n';
  out.flush();
  return s.toUtf8();
}

void mixed() {
  Add_Waypoint("Twelve chars", -23.5, -46.625);
  WaypointComment[1] = "first line\r\nsecond line";
  WaypointTextAngle[1] = -450;
  Add_Waypoint("nowhere", -9999, -9999);
  Add_Waypoint(QString::fromUtf8("Ação"), 10, 179.999);
  Add_Tracks_Route_And_Sheet();
  QFile copy(TempMapPath + "1.tmp");
  if (copy.open(QIODevice::WriteOnly)) copy.write("not a picture, kept as it stands");
  Set_Own_Header_Look();
}

// Empty tracks between tracks, once more than one increment byte can skip.
void trackGaps() {
  // With one header per call, the tracks that have points are numbers 1, 302 and 306. The first
  // step is therefore 301, more than the 255 one byte holds, and the second is 4.
  Add_Track(3, -20);
  for (int t = 0; t < 300; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
  }
  Add_Track(2, -21);
  for (int t = 0; t < 3; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
  }
  Add_Track(1, -22);
  TrackName[TrackCount] = "last";
}

// Style numbers past one byte, and many waypoints.
void manyStyles() {
  WaypointStyle style;
  Default_Text_Style(3, style);
  // The table must reach index 260 before the loop writes there; taking the maximum means it is
  // never shrunk.
  WaypointStyles.resize(std::max<size_t>(WaypointStyles.size(), 270));
  for (int s = WaypointStyleCount + 1; s <= 260; ++s) {
    style.TextColour = s;
    WaypointStyles[size_t(s)] = style;
  }
  WaypointStyleCount = 260;
  for (int i = 1; i <= 600; ++i) {
    Add_Waypoint(QString("WPT%1").arg(i, 4, 10, QChar('0')), -30 + i * 0.01, 20 - i * 0.02);
    // Style numbers stay within 1 to 260: waypoint 259 gets 260, waypoint 260 gets 1 again and
    // waypoint 600 gets 81.
    WaypointStyleIndex[size_t(i)] = std::int16_t(1 + i % 260);
    // Angles spread over -1800 to 1800: waypoint 1 gets 37 - 1800 = -1763.
    WaypointTextAngle[size_t(i)] = std::int16_t((i * 37) % 3601 - 1800);
  }
}

void routesOnly() {
  Add_Route(3, "A");
  Add_Route(1, "single");
  Add_Route(4, "A route with a long name");
  // Stops are numbered across routes: A has 1 to 3, single has 4, so 5 and 6 are the first two
  // stops of this route.
  RouteStops[5].Name = "point name of twenty";
  RouteStops[6].Symbol = 273;
}

// One long track with fractions everywhere and a point without position.
void longTrack() {
  Add_Track(20000, -45);
  for (int i = 1; i <= 20000; ++i) {
    PointLat[size_t(i)] = -45 + i * 1.234567e-5;
    PointLon[size_t(i)] = 170 + i * 7.654321e-5;
    PointAltitude[size_t(i)] = float(i) / 7.0f;
    PointTime[size_t(i)] = 600000000 + 3 * i;
  }
  // Set after the loop, which would otherwise overwrite it.
  PointLat[5000] = PointLon[5000] = -9999;
  TrackName[1] = "long";
}

class NativeGolden : public NativeTest {
 protected:
  void SetUp() override {
    NativeTest::SetUp();
    // Every value the header takes, whatever earlier tests left.
    WideMapLines = 0;
    GridFontSize = 8;
    MapZoomToShow = MapZoomToHide = 0;
    DarkBackground = 0;
    GridColor = 0x808080;
    MapBackColor = 0xFFFFFF;
    TrueGridOption = 0;
    LabelColor = 0;
    LabelFontSize = 10;
    GridFontName = LabelFontName = "DejaVu Sans";
    VectorMapName.clear();
    UserDatumDx = UserDatumDy = UserDatumDz = 0;
  }
};

TEST_F(NativeGolden, WrittenBytesAndReadDataStayTheSame) {
  struct DataSet {
    const char* name;
    void (*build)();
    const char* file;   // SHA-256 of the file written
    const char* store;  // SHA-256 of the store after reading it into an empty document
  };
  const DataSet sets[] = {
      {"empty", [] {}, "71b364b115ec93f3379435d397bc389e8fe670f448989ae77d468dfca3b95b39",
       "4aebf23fe7bba185494b8d8d0973c14b6ebfd56f86d852cd19b084b471817321"},
      {"mixed", mixed, "9f0f1d4c8eb43e85f9062a0ec733dbab6bdd340579ea5d0dfa9aa703f71e733d",
       "8f86c57a1b1fb234109064620e9857aa9b45b241534563bae9e3a99f8349b17e"},
      {"track gaps", trackGaps, "6a59df281b3b94033303197d870aa5e6b52f0bbeb1d224bbfa2fd8a298b3c85c",
       "4de92ff6fa5a66194052eb5cd207371c197d5b3b7e5dcfaf68b2bd3099f05e25"},
      {"many styles", manyStyles, "0e008263c51608fe0a196cd05cfbe5b4d0a36959b8d08f7a0c8d3f52ca2013da",
       "38fa1015d517dc9feaefc3a6d8d9c7ade72610b0f627cf3519368603ec4da3cc"},
      {"routes only", routesOnly, "21a1bd8a231c74ac61e8a1ba4f303e56584b6eefc7bbc42886c0dc1bafaf1e6f",
       "113c493efe76a8d056510f8f0a9a61109d3666b2fe58b88cdd731e83ef16a617"},
      {"long track", longTrack, "a3eb23200e856d921452f83bad94e92f254e28bc466ed5096a03edfcea31c20e",
       "10a06bdb4692d538023709ccd32afcb8026dcf7f14aa7721d60b2769f1fcb32c"},
  };
  for (const DataSet& d : sets) {
    SCOPED_TRACE(d.name);
    // The framework calls SetUp once per test, not once per set, so it is repeated here.
    SetUp();
    d.build();
    const QString file = dir.filePath("golden.qlr");
    ASSERT_TRUE(Write_Native_File(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_EQ(sha(written), d.file);
    // Empties the store, so the second digest shows what the reader brought and not what the
    // builder left.
    Reset_Store();
    // The mixed document sets UTM; this starts each read from the same format.
    CoordinateFormat = "dd.ddddd";
    std::int32_t last = 0;
    ASSERT_TRUE(Read_Native_File(file, last, true));
    EXPECT_EQ(sha(storeText()), d.store);
    EXPECT_STORE_OK();
  }
}

}  // namespace
