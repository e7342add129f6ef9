// The clipboard block byte for byte, paste into data with tracks and routes, the style
// merge, the datum shift, damaged blocks, and the desktop clipboard seen from outside.

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cstring>

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "editing/clipboard.h"
#include "editing/clipboard_block.h"
#include "fixture.h"
#include "core/variables.h"
#include "support/wait_until.h"

namespace {

// Little-endian pieces of an expected block.
struct Bytes {
  QByteArray b;
  // Appends the value's bytes as they lie in memory, so the operand's type decides the width: 2.5f
  // adds 4 bytes, 2.5 adds 8. That is why integers are cast to an exact type, and it gives the
  // expected order only on a little-endian machine.
  template <typename T>
  Bytes& operator<<(T v) {
    b.append(reinterpret_cast<const char*>(&v), sizeof(T));
    return *this;
  }
  Bytes& text(const char* s) {
    // Neither a length nor a closing zero is added; the block keeps text lengths in its records.
    b.append(s);
    return *this;
  }
};

class ClipboardTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    CurrentDatum = 217;
    // Gives the copy a map picture to place beside the block, which a later test looks for.
    editing.picture = QImage(40, 30, QImage::Format_RGB32);
    editing.picture.fill(Qt::green);
  }
  // The two-point track, the two-stop route and a waypoint of style 3.
  void Sample() {
    // The arrays count from 1. The track takes points 1 and 2, and the route added after it takes
    // points 3 and 4 with stops 1 and 2.
    Add_Track({{1.5, 2.5}, {1.25, -3.0}});
    TrackName[1] = "Trilha";
    TrackColour[1] = 0x102030;
    TrackStyle[1] = 5;
    TrackDisplayLimit[1] = 2.5f;
    PointTime[1] = 100, PointTime[2] = 200;
    PointAltitude[1] = 10, PointAltitude[2] = 20;
    Add_Route({{-1, 4}, {-2, 5}});
    RouteStops[1] = {"R", "A", "c", 8, 1};
    RouteStops[2] = {"R", "B", "", 9, 2};
    Add_Waypoint(-10.5, 20.25, 48, 3, "Casa");
    WaypointComment[1] = "ok";
    WaypointTime[1] = 7;
    WaypointTextAngle[1] = 450;
    WaypointAltitude[1] = 5;
    // Selects one point of the track and one of the route. Copying has to widen this to the whole
    // track and the whole route.
    SelectedPointCount = 2, SelectedPoints[1] = 2, SelectedPoints[2] = 4;
    SelectedWaypointCount = 1, SelectedWaypoints[1] = 1;
  }
  static void Put(const QByteArray& block) {
    // The ASSERT leaves only this helper when the library refuses the block; the calling test goes
    // on.
    ASSERT_EQ(qlrlib::LoadBinaryDatatoClipBoard(std::int32_t(block.size()), reinterpret_cast<const std::uint8_t*>(block.constData())), 1);
  }
};

TEST_F(ClipboardTest, BlockHoldsWholeTracksRoutesAndStylesByteForByte) {
  Sample();
  const QByteArray block = Write_Clipboard_Block(Selected_Contents());
  EXPECT_EQ(SelectedPointCount, 2) << "the selection stays as it was";
  EXPECT_EQ(SelectedPoints[1], 2);

  Bytes e;
  // The length is given because the signature begins with a zero byte, at which a plain string
  // append would stop.
  e.b.append("\x00\x46\xFF\x03\x13", 5);
  // Where the texts begin: header 29, one track 12, two track points and two route points of 25
  // each, four styles of 64 and one waypoint of 33, together 430. A change to any record's layout
  // has to be matched here.
  const std::int32_t fixed = 29 + 12 + 25 * 2 + 25 * 2 + 64 * 4 + 33;
  // The header in order: datum, waypoints, styles, tracks, track points, route points and text
  // offset. With the 5 signature bytes this makes 29.
  e << std::int16_t(217) << std::int32_t(1) << std::int16_t(4) << std::int32_t(1) << std::int32_t(2) << std::int32_t(2) << fixed;
  // The track record opens with the length of its name, 6 for "Trilha"; the letters themselves
  // come in the text part.
  e << std::int16_t(6) << std::int32_t(0x102030) << std::int16_t(5) << 2.5f;
  // The last byte of a point is 1 where a line starts and 0 where it goes on, for tracks and
  // routes alike.
  e << 1.5 << 2.5 << std::int32_t(100) << 10.0f << std::uint8_t(1);
  e << 1.25 << -3.0 << std::int32_t(200) << 20.0f << std::uint8_t(0);
  e << -1.0 << 4.0 << std::int32_t(0) << 0.0f << std::uint8_t(1);
  e << -2.0 << 5.0 << std::int32_t(0) << 0.0f << std::uint8_t(0);
  // All four styles travel, although the waypoint uses only the third, so style numbers in the
  // block keep their meaning.
  for (int s = 1; s <= 4; ++s) {
    const WaypointStyle& st = WaypointStyles[size_t(s)];
    e << st.FontHeight;
    // The face name takes a fixed 34 bytes however short it is, which keeps each style at 64.
    e.b.append(st.FaceName.data(), 34);
    e << st.DisplayMode << st.TextColour << st.FontWeight << st.DisplayLimit << st.BoxFlags << std::uint8_t(0)
      << st.BoxOpaque << st.BoxColour << st.Italic << st.Underline << st.StrikeOut << st.BoxShape;
  }
  // The name length is a single byte and the comment length two, here 4 and 2.
  e << -10.5 << 20.25 << std::int32_t(7) << std::uint8_t(4) << std::int16_t(2) << std::int16_t(48) << std::int16_t(3)
    << std::int16_t(450) << 5.0f;
  e.text("Trilha");
  // A route stop has five numbers ahead of its text: the lengths of route name, stop name and
  // comment, then the last two values of its record. For the first stop that is 1, 1, 1, 8, 1
  // followed by "RAc".
  e << std::int16_t(1) << std::int16_t(1) << std::int16_t(1) << std::int16_t(8) << std::int16_t(1);
  e.text("RAc");
  e << std::int16_t(1) << std::int16_t(1) << std::int16_t(0) << std::int16_t(9) << std::int16_t(2);
  e.text("RB");
  e.text("Casaok");
  // Sizes are compared first and end the test if they differ; the hex form then makes a differing
  // byte readable.
  ASSERT_EQ(block.size(), e.b.size());
  EXPECT_EQ(block.toHex(), e.b.toHex());
}

TEST_F(ClipboardTest, PasteAppendsTracksBeforeRoutesAndOneUndoTakesItBack) {
  Sample();
  Copy_Data(false);
  // Clears the selection so that whatever is selected afterwards comes from the paste.
  SelectedPointCount = SelectedWaypointCount = 0;
  Paste_Data();
  ASSERT_EQ(PointCount, 8);
  ASSERT_EQ(TrackCount, 2);
  const std::vector<std::int32_t> owners(PointOwner.begin() + 1, PointOwner.begin() + 9);
  // Track points carry the track number, route points 2500000 plus the route number. The pasted
  // track goes in behind the old one as points 3 and 4, the pasted route follows as route 1, and
  // the old route moves to points 7 and 8 as route 2.
  EXPECT_EQ(owners, (std::vector<std::int32_t>{1, 1, 2, 2, 2500001, 2500001, 2500002, 2500002}));
  EXPECT_EQ(PointLat[3], 1.5) << "same datum: bit for bit";
  EXPECT_EQ(PointLon[4], -3.0);
  EXPECT_EQ(TrackName[2], "Trilha");
  EXPECT_EQ(TrackStyle[2], 5);
  EXPECT_EQ(PointLat[5], -1.0);
  EXPECT_EQ(RouteStops[1], (RouteStopInfo{"R", "A", "c", 8, 1}));
  EXPECT_EQ(RouteStops[3], (RouteStopInfo{"R", "A", "c", 8, 1})) << "old routes follow with their records";
  EXPECT_EQ(RouteStops[4], (RouteStopInfo{"R", "B", "", 9, 2}));
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[2], "Casa");
  EXPECT_EQ(WaypointComment[2], "ok");
  EXPECT_EQ(WaypointStyleIndex[2], 3);
  EXPECT_EQ(WaypointStyleCount, 4) << "equal styles add nothing";
  EXPECT_EQ(DataModified, -1);
  // Pasted items selected: segment ends of the tracks and routes, the waypoint.
  EXPECT_EQ(std::vector<std::int32_t>(SelectedPoints.begin() + 1, SelectedPoints.begin() + 1 + SelectedPointCount),
            (std::vector<std::int32_t>{4, 6}));
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 2);

  // One step has to undo points, track, route and waypoint together, and bring the old route back
  // to point 3 with its first number.
  Undo_Last_Edit();
  EXPECT_EQ(PointCount, 4);
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_EQ(PointOwner[3], 2500001);
  EXPECT_EQ(RouteStops[1].Name, "A");
}

TEST_F(ClipboardTest, NewStyleIsAddedOnceAndForeignIndicesFallBack) {
  Add_Waypoint(1, 1);
  ClipboardContents c;
  c.Datum = 217;
  WaypointStyle red = WaypointStyles[3];
  red.TextColour = 0x0000FF;
  // The first style equals one already in the store, the second differs from style 3 only in its
  // text colour.
  c.Styles = {WaypointStyles[1], red};
  // Style numbers: 2 the new one (twice), 9 above S becomes 3 (beyond this block: default),
  // 0 outside the block: default.
  for (std::int16_t s : {2, 2, 9, 0}) c.Waypoints.push_back(ClipWaypoint{1, 2, 0, "w", "", 48, s, 0, 0});
  // Differs from the style numbers expected for matched styles, so a fallback can be recognised by
  // its 4.
  DefaultWaypointDisplay = 4;
  ASSERT_TRUE(Apply_Clipboard_Contents(c));
  // Style 1 is found in the store and only the red one is appended, so 4 becomes 5 although two
  // waypoints use it.
  EXPECT_EQ(WaypointStyleCount, 5);
  EXPECT_EQ(WaypointStyleIndex[2], 5);
  EXPECT_EQ(WaypointStyleIndex[3], 5);
  EXPECT_EQ(WaypointStyleIndex[4], 4);
  EXPECT_EQ(WaypointStyleIndex[5], 4);
  // With three styles in the block, 9 takes the block's third.
  c.Styles.push_back(WaypointStyles[2]);
  c.Waypoints = {ClipWaypoint{1, 2, 0, "x", "", 48, 9, 0, 0}};
  ASSERT_TRUE(Apply_Clipboard_Contents(c));
  // The block's third style equals store style 2, so the sixth waypoint ends with 2 and not with
  // the default.
  EXPECT_EQ(WaypointStyleIndex[6], 2);
}

TEST_F(ClipboardTest, OtherDatumShiftsPositionsAndNoPositionStaysNoPosition) {
  Sample();
  // -9999 in both coordinates marks a waypoint without a position; a datum shift applied to it
  // would turn the mark into a false place.
  WaypointLat[1] = -9999, WaypointLon[1] = -9999;
  Copy_Data(false);
  // Empties the document but not the clipboard, so pasted items are numbered from 1.
  WaypointCount = PointCount = TrackCount = 0;
  CurrentDatum = 160;  // another datum than the copy's
  double lat = 1.5, lon = 2.5;
  qlrlib::ConvDatum(&lat, &lon, 217, 160);
  // Makes sure the two datums differ at this place; otherwise the checks below would pass without
  // any shift.
  ASSERT_NE(lat, 1.5);
  Paste_Data();
  ASSERT_EQ(PointCount, 4);
  EXPECT_DOUBLE_EQ(PointLat[1], lat);
  EXPECT_DOUBLE_EQ(PointLon[1], lon);
  EXPECT_EQ(WaypointLat[1], -9999);
  EXPECT_EQ(WaypointLon[1], -9999);
}

TEST_F(ClipboardTest, DamagedBlocksAreRefusedWholeAndChangeNothing) {
  Sample();
  const QByteArray good = Write_Clipboard_Block(Selected_Contents());
  // Takes the block by value, so good itself stays intact for the next case. The type of the value
  // sets how many bytes are replaced, and memcpy allows offsets that are not aligned.
  auto at = [](QByteArray b, int offset, auto value) {
    std::memcpy(b.data() + offset, &value, sizeof(value));
    return b;
  };
  struct Case {
    const char* what;
    QByteArray block;
  };
  // Offsets below 29 are header fields: 5 datum, 7 waypoints, 11 styles, 13 tracks, 17 track
  // points, 21 route points, 25 text offset. Offset 29 is the track's name length. 29 + 12 + 24 =
  // 65 is the first point's flag, 90 the second's, and 29 + 12 + 100 + 256 + 21 = 418 the
  // waypoint's comment length. A change in the layout moves all of these.
  std::vector<Case> cases = {
      {"signature", at(good, 2, std::uint8_t(254))},
      {"datum", at(good, 5, std::int16_t(306))},
      {"negative datum", at(good, 5, std::int16_t(-1))},
      {"huge waypoints", at(good, 7, std::int32_t(0x7FFFFFFF))},
      {"negative styles", at(good, 11, std::int16_t(-2))},
      {"huge tracks", at(good, 13, std::int32_t(0x10000000))},
      {"more points", at(good, 17, std::int32_t(3))},
      {"huge routes", at(good, 21, std::int32_t(-5))},
      {"text offset", at(good, 25, std::int32_t(good.size()))},
      {"track name length", at(good, 29, std::int16_t(30000))},
      {"negative name", at(good, 29, std::int16_t(-1))},
      {"start flag", at(good, 29 + 12 + 24, std::uint8_t(0))},
      {"flag value", at(good, 29 + 12 + 49, std::uint8_t(7))},
      {"comment length", at(good, 29 + 12 + 100 + 256 + 21, std::int16_t(9000))},
  };
  // Cuts at 0, 7, 14 and so on, below the full size, so the whole block is never among them.
  for (int n = 0; n < good.size(); n += 7) cases.push_back({"truncated", good.left(n)});
  const std::int32_t points = PointCount, waypoints = WaypointCount, tracks = TrackCount;
  for (const Case& c : cases) {
    ClipboardContents out;
    // Each block is tried twice: straight through the reader, then by way of the clipboard and a
    // paste.
    EXPECT_FALSE(Read_Clipboard_Block(reinterpret_cast<const std::uint8_t*>(c.block.constData()), size_t(c.block.size()), out))
        << c.what << " " << c.block.size();
    // The empty case puts nothing there, so its paste meets the damaged block of the case before.
    if (!c.block.isEmpty()) Put(c.block);
    Paste_Data();
    EXPECT_EQ(PointCount, points) << c.what;
    EXPECT_EQ(WaypointCount, waypoints) << c.what;
    EXPECT_EQ(TrackCount, tracks) << c.what;
  }
  ClipboardContents out;
  // The untouched block is accepted, which shows that the refusals above come from the damage.
  EXPECT_TRUE(Read_Clipboard_Block(reinterpret_cast<const std::uint8_t*>(good.constData()), size_t(good.size()), out));
  // Random bytes with the signature in front.
  auto* rng = QRandomGenerator::global();
  // Nothing is expected of the outcome here; the point is that reading, and applying what is
  // accepted, gets through arbitrary bytes.
  for (int k = 0; k < 200; ++k) {
    // Sizes run from 29 to 428, so there is at least room for a header.
    QByteArray b(int(rng->bounded(400)) + 29, '\0');
    for (char& ch : b) ch = char(rng->bounded(256));
    // Without the right signature the reader would refuse at once and the later checks would see
    // no random data.
    std::memcpy(b.data(), kClipSignature, 5);
    if (Read_Clipboard_Block(reinterpret_cast<const std::uint8_t*>(b.constData()), size_t(b.size()), out))
      Apply_Clipboard_Contents(out);
  }
}

TEST_F(ClipboardTest, CutPutsTheWholeTrackOnTheClipboardAndCopyKeepsALiveSource) {
  Sample();
  LiveSource = 6;
  SelectedWaypointCount = 0;
  // Only the track's second point is selected, yet both of its points are expected in the block.
  SelectedPointCount = 1, SelectedPoints[1] = 2;
  Copy_Data(false);
  EXPECT_EQ(LiveSource, 6);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasImage()) << "the map picture stays beside the block";
  // Called with 1 and no buffer it gives the size, called with 0 it fills the buffer; both must
  // report the same number.
  const std::int32_t size = qlrlib::GetBinaryDataFromClipBoard(1, nullptr);
  std::vector<std::uint8_t> b(static_cast<size_t>(size));
  ASSERT_EQ(qlrlib::GetBinaryDataFromClipBoard(0, b.data()), size);
  ClipboardContents c;
  ASSERT_TRUE(Read_Clipboard_Block(b.data(), b.size(), c));
  EXPECT_EQ(c.TrackPoints.size(), 2u);
  EXPECT_EQ(c.Waypoints.size(), 0u);
  EXPECT_EQ(c.Styles.size(), 0u) << "no waypoints, no styles";
  // A global, put back so that later tests start without a live source.
  LiveSource = 0;
}

// Under an X server: what other programs see of our clipboard, and what they put there.
TEST_F(ClipboardTest, DesktopClipboardSeenByXclip) {
  // The test runs in two passes. Without the variable it starts this same program under a virtual
  // X server, limited to this one test, and judges its output; the child finds the variable set
  // and does the real work.
  if (qEnvironmentVariable("QLR_X11_CLIPBOARD") != "1") {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run"), xclip = QStandardPaths::findExecutable("xclip");
    if (xvfb.isEmpty() || xclip.isEmpty()) GTEST_SKIP() << "xvfb-run and xclip are needed";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child needs the X11 platform plugin, since an offscreen clipboard is not visible to
    // other programs.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QLR_X11_CLIPBOARD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfb, {"-a", QCoreApplication::applicationFilePath(), "--gtest_filter=ClipboardTest.DesktopClipboardSeenByXclip"});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The exit code is also 0 when the test was skipped or the filter matched nothing, so the
    // summary line must name one passed test.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return;
  }
  auto run = [](const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start("xclip", args);
    // Null means there is no input at all; only with input is the write channel used and closed,
    // which tells xclip that the data is complete.
    if (!input.isNull()) {
      p.write(input);
      p.closeWriteChannel();
    }
    // Our side of the clipboard answers while xclip asks.
    Wait_Until([&] { return p.waitForFinished(20) || p.state() == QProcess::NotRunning; });
    return p.readAllStandardOutput();
  };
  Sample();
  Copy_Data(false);
  const QByteArray targets = run({"-selection", "clipboard", "-o", "-t", "TARGETS"});
  EXPECT_TRUE(targets.contains("application/x-qlr-block")) << targets.toStdString();
  EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
  const QByteArray block = run({"-selection", "clipboard", "-o", "-t", "application/x-qlr-block"});
  // The last byte of xclip's output is left out of the comparison.
  EXPECT_EQ(block.left(block.size() - 1).toHex(), Write_Clipboard_Block(Selected_Contents()).toHex());

  QByteArray noise(3000, '\0');
  for (char& ch : noise) ch = char(QRandomGenerator::global()->bounded(256));
  // The signature makes the noise look like a block, so that refusing it takes more than a look at
  // the first bytes.
  std::memcpy(noise.data(), kClipSignature, 5);
  QProcess owner;  // xclip keeps the selection until another program takes it
  owner.start("xclip", {"-selection", "clipboard", "-i", "-t", "application/x-qlr-block"});
  owner.write(noise);
  owner.closeWriteChannel();
  // xclip takes the selection over in its own time; pasting earlier would still read our own
  // block.
  Wait_Until([] { return !QGuiApplication::clipboard()->ownsClipboard(); });
  ASSERT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
  // At least the 3000 bytes written must arrive; a larger size is accepted.
  EXPECT_GT(qlrlib::GetBinaryDataFromClipBoard(1, nullptr), 2999) << "xclip's bytes are there";
  const std::int32_t points = PointCount, waypoints = WaypointCount;
  Paste_Data();
  EXPECT_EQ(PointCount, points);
  EXPECT_EQ(WaypointCount, waypoints);
  // Taking the selection away lets xclip end, so its process is finished before the QProcess
  // object is destroyed.
  QGuiApplication::clipboard()->clear();
  owner.waitForFinished(5000);
}

}  // namespace
