// MLR receivers: the sentence fields and link on a scripted port and clock, and the dialog
// against a python3 receiver on a socat pseudo-terminal pair, its upload read by gpsbabel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "app.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/InterfaceMlr.h"
#include "receivers/link_clock.h"
#include "receivers/mlr.h"
#include "receivers/serial_link.h"
#include "support/absent_window.h"
#include "support/wait_until.h"
#include "support/socat_pair.h"

namespace {

// A port whose bytes arrive as the clock moves: each entry at its time.
class TimedPort : public SerialDevice {
 public:
  // Times are absolute on the test clock and must ascend, because the loop in arrive() stops at
  // the first entry that is not yet due.
  std::vector<std::pair<double, QByteArray>> chunks;
  QByteArray waiting, sent;
  double* now = nullptr;
  // Moves the chunks that are due into the input buffer. Both InBufferCount and Read_Byte call it
  // first, so a reader sees new bytes whichever it polls. The pointer now must be set before
  // either call.
  void arrive() {
    while (!chunks.empty() && chunks.front().first <= *now) {
      waiting += chunks.front().second;
      chunks.erase(chunks.begin());
    }
  }
  int InBufferCount() override {
    arrive();
    return int(waiting.size());
  }
  int Read_Byte() override {
    arrive();
    if (waiting.isEmpty()) return -1;
    // The cast keeps bytes from 0x80 up positive, so they cannot be taken for the -1 that means
    // empty.
    const int b = std::uint8_t(waiting[0]);
    waiting.remove(0, 1);
    return b;
  }
  void Output(const QByteArray& b) override { sent += b; }
  void Clear_Input() override { waiting.clear(); }
  void Clear_Output() override {}
  bool Is_Open() const override { return true; }
};

// Time moves when the link polls or idles, 0.01 s a step, so a silence of 30 s ends after about
// 3000 steps without real waiting. It starts at 100, which is why the chunk times in the link test
// do too.
class StepClock : public LinkClock {
 public:
  double now = 100;
  double Now() override { return now; }
  void Pending_Events() override { now += 0.01; }
  void Idle() override { now += 0.01; }
};

struct MlrLinkTest : ::testing::Test {
  StepClock clock;
  TimedPort port;
  void SetUp() override {
    Set_Link_Clock(&clock);
    port.now = &clock.now;
    LinkAbortRequested = 0;
  }
  void TearDown() override { Set_Link_Clock(nullptr); }
};

TEST(MlrSentences, FieldsSymbolsAndFilters) {
  // The Home example.
  const MlrCoordinates c = Mlr_Coordinates(-(23 + 30.5 / 60), -(46 + 40.25 / 60));
  // Latitude is degrees and minutes run together, 23° 30.5' as 2330.500, and longitude has three
  // degree digits, 04640.250. The name is padded to six characters; the symbol character and the
  // comment follow without a separator.
  QString body = QStringLiteral("$GPWPL,") + c.lat + u',' + c.ns + u',' + c.lon + u',' + c.ew + QStringLiteral(",HOME  ") +
                 QChar(char16_t(Map_Mlr_Symbol(true, 5))) + QStringLiteral("GATE");
  // The two hex digits are the NMEA checksum, the exclusive or of the characters between $ and *.
  // For the single character 0a below it is that character itself.
  EXPECT_EQ(Mlr_Sentence_Bytes(body), QByteArray("$GPWPL,2330.500,S,04640.250,W,HOME  8GATE*62\r\n"));
  // A checksum of ten goes as 0A.
  EXPECT_TRUE(Mlr_Sentence_Bytes(QStringLiteral("$\x0a")).endsWith("*0A\r\n"));
  // Minutes that round to 60 carry into the degrees.
  EXPECT_EQ(Mlr_Coordinates(23 + 59.9996 / 60, 0).lat, QStringLiteral("2400.000"));
  // 0.99999999 of a degree is 59.9999994 minutes, which rounds to 60.000 and so has to become 180
  // degrees.
  EXPECT_EQ(Mlr_Coordinates(0, 179.99999999).lon, QStringLiteral("18000.000"));
  // The map is not one to one: 102 and 48 both go out as '0', which comes back as 133, while 116,
  // 123, 60 and 137 survive the round trip.
  struct Symbol {
    std::int16_t program;
    char character;
    std::int16_t back;
  } symbols[] = {{102, '0', 133}, {116, '1', 116}, {123, '9', 123}, {60, 'A', 60}, {137, 'J', 137}, {48, '0', 133}};
  for (const Symbol& s : symbols) {
    EXPECT_EQ(Map_Mlr_Symbol(true, s.program), s.character) << s.program;
    EXPECT_EQ(Map_Mlr_Symbol(false, s.character), s.back) << s.program;
  }
  EXPECT_EQ(Map_Mlr_Symbol(false, 'Z'), 48);
  // With true the filter drops blanks, braces and the tilde but keeps '!'; with false a hyphen
  // becomes a blank, and the comma and '!' go.
  EXPECT_EQ(Filter_Mlr_Text(QStringLiteral("a b{~}!Z"), true), QStringLiteral("ab!Z"));
  EXPECT_EQ(Filter_Mlr_Text(QStringLiteral("Ponte-Nova, 2!"), false), QStringLiteral("Ponte Nova 2"));
  // The text loses its outer blanks and accents, goes to capitals and is cut at 22 characters. The
  // blank at the end is the 22nd character, so it stays.
  EXPECT_EQ(Mlr_Text_Out(QStringLiteral("  água-fria da serra do mar grande "), 22), QStringLiteral("AGUA FRIA DA SERRA DO "));
  double lat = 0, lon = 0;
  // The two digits before the point are minutes and those in front of them degrees, so 512.5 is 5°
  // 12.5'. S and W make the value negative; text that is no number gives 0.
  Read_Mlr_Position(QStringLiteral("512.5"), QStringLiteral("S"), QStringLiteral("04640.250"), QStringLiteral("W"), lat, lon);
  EXPECT_NEAR(lat, -(5 + 12.5 / 60), 1e-12);
  EXPECT_NEAR(lon, -(46 + 40.25 / 60), 1e-12);
  Read_Mlr_Position(QStringLiteral("575"), QStringLiteral("N"), QStringLiteral("x"), QStringLiteral("E"), lat, lon);
  EXPECT_DOUBLE_EQ(lat, 5.75);  // 75 minutes: left as it came
  EXPECT_EQ(lon, 0);
  EXPECT_EQ(Proper_Case(QStringLiteral("PONTE NOVA sul")), QStringLiteral("Ponte Nova Sul"));
}

TEST_F(MlrLinkTest, SentencesChecksumsPausesAndSilence) {
  const QByteArray good = Mlr_Sentence_Bytes(QStringLiteral("$GPWPL,1,N,2,E,A"));
  // The first line is dropped for its checksum along with the noise before it, the good one is
  // joined over its gap, and the last passes though it carries no checksum at all.
  port.chunks = {{100, "noise$GPWPL,1,N,2,E,B*00\r\n"},  // a wrong checksum: dropped
                 {101, good.left(10)},
                 {103, good.mid(10)},  // a pause of two seconds inside the line
                 {104, "$NOSTAR,1\r\n"}};
  int silent = 0;
  auto none = [&] { ++silent; };
  EXPECT_EQ(Receive_Mlr_Sentence(port, none), QStringLiteral("GPWPL,1,N,2,E,A"));
  EXPECT_EQ(Receive_Mlr_Sentence(port, none), QStringLiteral("NOSTAR,1"));
  EXPECT_EQ(silent, 0);
  // Nothing for 30 s, then a line that stops in the middle for 60 s.
  const double start = clock.now;
  EXPECT_TRUE(Receive_Mlr_Sentence(port, none).isEmpty());
  EXPECT_NEAR(clock.now - start, 30, 0.5);
  port.chunks = {{clock.now + 1, "$GPWPL,1"}};
  const double mid = clock.now;
  EXPECT_TRUE(Receive_Mlr_Sentence(port, none).isEmpty());
  // One second until the first bytes arrive, then 60 more without the rest of the line: 61.
  EXPECT_NEAR(clock.now - mid, 61, 0.5);
  EXPECT_EQ(silent, 2);
  // An abort ends the wait at the next poll; a long line is cut at 255 characters.
  port.chunks = {{clock.now, "$" + QByteArray(400, 'x') + "\r\n"}};
  EXPECT_EQ(Receive_Mlr_Sentence(port, none).size(), 255);
  LinkAbortRequested = -1;
  const double aborted = clock.now;
  EXPECT_TRUE(Receive_Mlr_Sentence(port, none).isEmpty());
  EXPECT_LT(clock.now - aborted, 0.2);
  LinkAbortRequested = 0;
  QString text = QStringLiteral("$GPWPL,x");
  // The call also rewrites its argument: afterwards text holds the framed sentence with checksum
  // and line end.
  Send_Mlr_Sentence(port, text);
  EXPECT_EQ(port.sent, Mlr_Sentence_Bytes(QStringLiteral("$GPWPL,x")));
  EXPECT_EQ(text, QString::fromLatin1(port.sent));
}

// The receiver on a socat pseudo-terminal pair, played by mlr_unit.py.
class MlrUnit {
 public:
  // Each failed step returns early and leaves ok_ false, which a test must check first. The port
  // number is mapped last, after the script's first output shows that it is running, so the dialog
  // finds a receiver that is already up.
  MlrUnit(int port, const QStringList& cycle) {
    capture_ = dir_.filePath("capture.nmea");
    if (!pair_.linked()) return;
    QFile f(dir_.filePath("cycle.txt"));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(cycle.join(u'\n').toLatin1());
    f.close();
    unit_.start("/usr/bin/python3", {QStringLiteral(QLR_MLR_UNIT), pair_.theirs(), f.fileName(), capture_});
    if (!unit_.waitForStarted(-1) || !unit_.waitForReadyRead(-1)) return;
    pair_.Map_As_Port(port);
    ok_ = true;
  }
  ~MlrUnit() {
    unit_.closeWriteChannel();
    if (!unit_.waitForFinished(3000)) unit_.kill();
  }
  bool ok() const { return ok_; }
  QString Capture() const { return capture_; }

 private:
  // The order counts: pair_ is built from dir_.path(), and destruction runs backwards, so the
  // process goes before the terminals and the folder it writes to.
  QTemporaryDir dir_;
  SocatPair pair_{dir_.path()};
  QString capture_;
  QProcess unit_;
  bool ok_ = false;
};

struct MlrDialogTest : ::testing::Test {
  ScriptedDialogs dialogs;
  AbsentWindow window;  // the view is fitted to what came in
  void SetUp() override {
    App();
    Install_Dialogs(&dialogs);
    // No test clock here: the receiver is a separate process and runs in real time.
    Set_Link_Clock(nullptr);
    Reset_Data_Arrays();
    PointCount = WaypointCount = TrackCount = 0;
    SelectedPointCount = SelectedWaypointCount = 0;
    CurrentDatum = 217;
    qlrlib::LoadSystemVars(0, 217);
    GpsPort = 31;
    GpsPortAutoDetect = 0;
  }
  void TearDown() override { Install_Dialogs(nullptr); }
};

TEST_F(MlrDialogTest, WaypointsAndTracksFromTheReceiverThenAnUploadGpsbabelReads) {
  // A name field of six characters, then the symbol and the comment. SHORT has only five, too few
  // for a name and a symbol, and so brings out the made-up name.
  const QStringList cycle = {QStringLiteral("GPWPL,2330.500,S,04640.250,W,HOME  8GATE"),
                             QStringLiteral("GPWPL,2331.000,S,04641.000,W,PONTE 0BRIDGE"),
                             QStringLiteral("GPWPL,2332.000,S,04642.000,W,SHORT"),
                             QStringLiteral("GPRTE,1,1,C,01,HOME  ,PONTE ")};
  MlrUnit unit(31, cycle);
  ASSERT_TRUE(unit.ok());
  InterfaceMlr w;
  w.show();
  w.Form_Activate();
  ASSERT_TRUE(w.MSComm1->PortOpen());
  EXPECT_EQ(w.Label5[0]->text(), QStringLiteral("MLR GPS\nVersion 1.00"));
  w.Command4->click();
  ASSERT_EQ(WaypointCount, 3) << w.Label5[2]->text().toStdString();
  EXPECT_EQ(w.Label5[2]->text(), UIText[534]);
  // The receiver's cycle was already running: the order depends on where it was.
  auto find = [](const QString& name) {
    for (std::int32_t k = 1; k <= WaypointCount; ++k)
      if (WaypointName[size_t(k)] == name) return k;
    return 0;
  };
  const std::int32_t home = find(QStringLiteral("Home")), ponte = find(QStringLiteral("Ponte"));
  ASSERT_GT(home, 0);
  ASSERT_GT(ponte, 0);
  EXPECT_EQ(WaypointComment[size_t(home)], QStringLiteral("Gate"));
  EXPECT_EQ(WaypointIcon[size_t(home)], 5);
  EXPECT_NEAR(WaypointLat[size_t(home)], -(23 + 30.5 / 60), 1e-9);
  EXPECT_NEAR(WaypointLon[size_t(home)], -(46 + 40.25 / 60), 1e-9);
  EXPECT_EQ(WaypointIcon[size_t(ponte)], 133);
  // Three waypoints hold indexes 1 to 3, which add up to 6, so this is the third one's index. With
  // home at 1 and ponte at 2 it must be named Wpt003.
  EXPECT_GT(find(QStringLiteral("Wpt") + QString::number(6 - home - ponte).rightJustified(3, u'0')), 0);  // name field under 8
  // Route download: HANDOFF, then the route from its sentence and the waypoints.
  w.Command2->click();
  ASSERT_EQ(PointCount, 2) << w.Label5[2]->text().toStdString();
  EXPECT_EQ(PointOwner[1], RouteOwnerBase + 1);
  // Route stops keep the padding of the six-character name field, unlike the waypoint names found
  // above.
  EXPECT_EQ(RouteStops[1].Name, QStringLiteral("Home  "));
  EXPECT_EQ(RouteStops[2].Comment, QStringLiteral("Bridge"));
  EXPECT_EQ(RouteStops[2].RouteName, QStringLiteral("01"));
  // Upload back: waypoints and the route.
  w.sendgps->click();
  EXPECT_FALSE(w.Command3->isEnabled());
  // An empty name must be replaced on the way out: with ponte at 2 it is sent as WAY002.
  WaypointName[size_t(ponte)].clear();
  w.Command6->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[544]);
  // The unit writes what it reads; the route's sentence comes last.
  Wait_Until([&] {
    // Another process is writing this file, so it is polled until the route sentence is in it and
    // the last line is complete.
    QFile f(unit.Capture());
    const QByteArray got = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return got.contains("$GPRTE,1,1,C,01,HOME  ,PONTE *") && got.endsWith('\n');
  });
  QFile capture(unit.Capture());
  ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
  const QByteArray sent = capture.readAll();
  EXPECT_TRUE(sent.contains("$PMGNCMD,HANDOFF*"));
  EXPECT_TRUE(sent.contains("$GPWPL,2331.000,S,04641.000,W,WAY00" + QByteArray::number(ponte) + "0BRIDGE*")) << sent.toStdString();
  EXPECT_TRUE(sent.contains("$GPRTE,1,1,C,01,HOME  ,PONTE *"));
  QProcess babel;
  // A separate program reads the capture as NMEA and lists its waypoints as CSV, so this check
  // does not rest on the program's own sentence code.
  babel.start("gpsbabel", {"-w", "-i", "nmea", "-f", unit.Capture(), "-o", "unicsv", "-F", "-"});
  ASSERT_TRUE(babel.waitForFinished(-1));
  const QStringList lines = QString::fromLatin1(babel.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 4);
  const QStringList head = lines[0].split(u',');
  const int la = int(head.indexOf("Latitude")), lo = int(head.indexOf("Longitude"));
  // A match is a position within 1e-6 degree of a stored waypoint. The test asks for at least 3,
  // not exactly 3, since several rows may match the same waypoint.
  int matched = 0;
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList row = lines[i].split(u',');
    for (std::int32_t k = 1; k <= WaypointCount; ++k)
      if (std::fabs(row.value(la).toDouble() - WaypointLat[size_t(k)]) < 1e-6 &&
          std::fabs(row.value(lo).toDouble() - WaypointLon[size_t(k)]) < 1e-6)
        ++matched;
  }
  EXPECT_GE(matched, 3);
  w.Exit();
}

TEST_F(MlrDialogTest, TrackOutputRefusesAWaypointDownloadAndTracksAreRead) {
  // N opens a track and A continues it. TR0002 repeats the position of TR0001, and TR0003 opens a
  // second track with a single point, so the four records leave one track of 2 points.
  const QStringList cycle = {QStringLiteral("GPWPL,2330.000,S,04640.000,W,TR0000 N 00750 12:00:00 01/03/22,,,,Morning"),
                             QStringLiteral("GPWPL,2330.100,S,04640.000,W,TR0001 A 00751 12:00:10 01/03/22"),
                             QStringLiteral("GPWPL,2330.100,S,04640.000,W,TR0002 A 00751 12:00:20 01/03/22"),
                             QStringLiteral("GPWPL,2331.000,S,04641.000,W,TR0003 N 00760 12:01:00 01/03/22")};
  MlrUnit unit(31, cycle);
  ASSERT_TRUE(unit.ok());
  // Routes already in memory stay behind the new track.
  Grow_Data_Arrays_To(0, 2);
  PointCount = 2;
  for (int i = 1; i <= 2; ++i) PointLat[size_t(i)] = -1, PointLon[size_t(i)] = i, PointOwner[size_t(i)] = RouteOwnerBase + 1;
  RouteStops.resize(40);
  RouteStops[1].Name = QStringLiteral("R1");
  InterfaceMlr w;
  w.show();
  w.Form_Activate();
  w.Command4->click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, UIText[693]);
  EXPECT_EQ(WaypointCount, 0);
  w.Command3->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[538]);
  ASSERT_EQ(TrackCount, 1);  // the last track of one point is not kept
  EXPECT_EQ(TrackName[1], QStringLiteral("Morning"));
  ASSERT_EQ(PointCount, 4);  // the repeated point is skipped
  EXPECT_EQ(PointOwner[1], 1);
  EXPECT_EQ(PointOwner[2], 1);
  EXPECT_NEAR(PointAltitude[1], 750, 1e-3);
  EXPECT_EQ(PointOwner[3], RouteOwnerBase + 1);
  // The two track points push the route from 1 and 2 to 3 and 4 in the point arrays, while its
  // stops keep their own numbering from 1.
  EXPECT_EQ(RouteStops[1].Name, QStringLiteral("R1"));
  w.Exit();
}

}  // namespace

namespace {

// Opening the dialog with a selection offers "Send Selected Data" checked; with none, the box
// is off and cannot be ticked.
TEST_F(MlrDialogTest, SendSelectedDataStartsCheckedWithASelection) {
  Grow_Data_Arrays_To(2, 4);
  WaypointCount = 2;
  PointCount = 4;
  TrackCount = 1;
  RouteStops.resize(40);
  for (int i = 1; i <= 4; ++i) {
    PointLat[size_t(i)] = -23 - i * 0.01, PointLon[size_t(i)] = -46;
    PointOwner[size_t(i)] = i <= 2 ? 1 : RouteOwnerBase + 1;
  }
  const struct {
    const char* name;
    std::int32_t points, waypoints;
    bool offered;
  } cases[] = {{"nothing", 0, 0, false}, {"a route point", 1, 0, true}, {"a waypoint", 0, 1, true}};
  // The dialog is built anew in each round because it takes the selection over in its constructor;
  // it is not even shown here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectedPointCount = c.points;
    SelectedPoints[1] = 4;
    SelectedWaypointCount = c.waypoints;
    SelectedWaypoints[1] = 2;
    InterfaceMlr w;
    EXPECT_EQ(w.Check2->isChecked(), c.offered);
    EXPECT_EQ(w.Check2->isEnabled(), c.offered);
  }
  SelectedPointCount = SelectedWaypointCount = 0;
}

// Two routes of three and four points: seven waypoint sentences, then two route sentences
// per route, the last of route 01 holding one name and ending with ",".
TEST_F(MlrDialogTest, RoutesGoAsWaypointsThenPairsOfNames) {
  MlrUnit unit(31, {});
  ASSERT_TRUE(unit.ok());
  Grow_Data_Arrays_To(0, 7);
  PointCount = 7;
  RouteStops.resize(40);
  for (int i = 1; i <= 7; ++i) {
    PointLat[size_t(i)] = -23 - i * 0.01, PointLon[size_t(i)] = -46;
    PointOwner[size_t(i)] = RouteOwnerBase + (i <= 3 ? 1 : 2);
    RouteStops[size_t(i)].Name = QStringLiteral("P%1").arg(i);
  }
  InterfaceMlr w;
  w.show();
  w.Form_Activate();
  w.sendgps->click();
  w.Command2->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[544]);
  // The unit writes what it reads: the seven waypoints and four route sentences.
  Wait_Until([&] {
    QFile f(unit.Capture());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray got = f.readAll();
    // The first line has no line break before it, hence the extra 1. 11 is 7 waypoints plus 2
    // sentences for each route, and the closing line break shows that the last one is whole.
    return got.count("\n$") + (got.startsWith('$') ? 1 : 0) >= 11 && got.endsWith('\n');
  });
  QFile capture(unit.Capture());
  ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
  QStringList bodies;
  for (const QByteArray& line : capture.readAll().split('\n'))
    if (line.startsWith('$')) bodies << QString::fromLatin1(line.mid(1, line.indexOf('*') - 1));
  ASSERT_EQ(bodies.size(), 11) << bodies.join(u'|').toStdString();
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(bodies[i].startsWith(QLatin1String("GPWPL,"))) << i;
  // The first number is how many sentences the route takes, the second which one this is. Three
  // points at two a sentence need 2, the second with a single name; names are padded to six
  // characters.
  EXPECT_EQ(bodies[7], QStringLiteral("GPRTE,2,1,C,01,P1    ,P2    "));
  EXPECT_EQ(bodies[8], QStringLiteral("GPRTE,2,2,C,01,P3    ,"));
  EXPECT_EQ(bodies[9], QStringLiteral("GPRTE,2,1,C,02,P4    ,P5    "));
  EXPECT_EQ(bodies[10], QStringLiteral("GPRTE,2,2,C,02,P6    ,P7    "));
  if (const QString shots = qEnvironmentVariable("QLR_SHOTS"); !shots.isEmpty())
    w.grab().save(shots + QStringLiteral("/InterfaceMlr.png"));
  w.Exit();
}

}  // namespace
