// The terminal offscreen: received packets change the lists and are answered, sends build
// their frames and lines, unread marks, deleting and copying, the store between runs.
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>

#include "core/data.h"
#include "core/program_state.h"
#include "fixture.h"
#include "platform/vb.h"

namespace {

// Each test starts with open(), as the helpers here and in the base class work on the open
// terminal.
class Terminal : public FmiTest {
 protected:
  QByteArray sentTo(std::int32_t socket) const {
    QByteArray all;
    for (const auto& [s, f] : sent)
      if (s == socket) all += f;
    return all;
  }
  // An outbox, quick-message or stop line as a send leaves it.
  void line(int list, const QString& serial, const QString& msgid, int image) {
    // The line starts unmarked, at time 1000 and at position 10, 20. Serial and msgid are what a
    // later receipt is matched against.
    terminal->FMI_Add_Line_to_ListView(list, true, {}, static_cast<std::int16_t>(image), 0, 1000, serial, msgid,
                                       QStringLiteral("t"), QStringLiteral(" 10"), QStringLiteral(" 20"));
  }
  // Finds a vehicle's line again after a change, since its row may have moved; -1 if the vehicle
  // has none. With several lines it gives the topmost.
  int rowOf(int list, const QString& serial) const {
    for (int i = 0; i < terminal->Line_Count(list); ++i)
      if (col(list, i, fmicol::Id) == serial) return i;
    return -1;
  }
};

TEST_F(Terminal, ATextFromTheNavigatorIsStoredMarkedAndConfirmed) {
  open();
  vehicle(1, 5, 70215);
  // The fields are little endian: 44332211 is the time 0x11223344 and efbeadde the id DEADBEEF. A
  // zero byte ends the text.
  terminal->FMI_Parse_Packet(packet(0x0024, hex("44332211 efbeadde") + QByteArray("Hello\0", 6)), 5, 70215);
  ASSERT_EQ(terminal->Line_Count(0), 1);
  EXPECT_EQ(col(0, 0, fmicol::Text), "Hello");
  EXPECT_EQ(col(0, 0, fmicol::MsgId), "DEADBEEF");
  EXPECT_EQ(col(0, 0, fmicol::Id), "70215");
  EXPECT_EQ(col(0, 0, fmicol::Time), "11223344");
  EXPECT_EQ(icon(0, 0), 11);
  EXPECT_TRUE(bold(0, 0));
  EXPECT_EQ(terminal->Folder_Caption(0), "Inbox (1)");
  EXPECT_TRUE(terminal->Folder_Bold(0));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 5);
  // The answer is packet 0x0025 with the id bytes echoed; its length 06 is two bytes of packet id
  // and four of text id.
  EXPECT_EQ(sent[0].second.toHex(), withCheck(hex("1003a106 2500 efbeadde 00")).toHex());
  // A packet shorter than its fields changes nothing and gets no answer.
  terminal->FMI_Parse_Packet(packet(0x0024, hex("44332211 efbead")), 5, 70215);
  // A single byte does not even hold a packet id.
  terminal->FMI_Parse_Packet(hex("24"), 5, 70215);
  EXPECT_EQ(terminal->Line_Count(0), 1);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Terminal, AFullListTakesNoLineAndTheTextIsNotConfirmed) {
  open();
  std::vector<fmi::Record> rows(3000);
  terminal->Add_Lines(0, rows);
  // The limit is tested before adding: with 3000 lines one more still goes in, and at 3001 the
  // next is refused with a null pointer.
  EXPECT_NE(terminal->FMI_Add_Line_to_ListView(0, true, {}, 7, 0, 1, "1", "0", "3001st"), nullptr);
  EXPECT_EQ(terminal->FMI_Add_Line_to_ListView(0, true, {}, 7, 0, 1, "1", "0", "3002nd"), nullptr);
  terminal->FMI_Parse_Packet(packet(0x0024, hex("44332211 efbeadde") + "x"), 5, 70215);
  EXPECT_EQ(terminal->Line_Count(0), 3001);
  // Confirming a text that found no room would tell the vehicle it was stored, so the refused line
  // also stops the answer.
  EXPECT_TRUE(sent.empty());
  // Eta on list 0 is ignored, image 30 shows the plain letter, time 0 its own text.
  QTreeWidgetItem* item = terminal->FMI_Add_Line_to_ListView(1, true, "eta", 30, -1, 0, "1", "0", "x");
  EXPECT_EQ(item->text(fmicol::Eta), "");
  EXPECT_EQ(terminal->Record_Of(item).icon, 11);
  // A mark of -1 leaves the line unmarked. That this line went in at all shows that the limit
  // counts each list by itself.
  EXPECT_EQ(terminal->Record_Of(item).bold, 0);
  EXPECT_EQ(item->text(fmicol::Date), "00/00/00 00:00:00");
  EXPECT_EQ(item->text(fmicol::Time), "00000000");
}

TEST_F(Terminal, TextReceiptsChangeOnlyTheLinesOfTheirVehicle) {
  open();
  const QByteArray id6 = hex("2d2c2b2a0040");  // the line id 40002A2B2C2D
  struct Case {
    QByteArray data;
    int image;
    bool bold;
  };
  // After the first four bytes comes the id's length, 6, then the id in a field of sixteen bytes,
  // so ten zeros follow it. The receipt's kind is appended per case.
  const QByteArray ackHead = hex("00000000 06000000") + id6 + QByteArray(10, '\0');
  // Here length and status are single bytes. status() puts its value at index 1 of a copy, so the
  // head can be used again.
  const QByteArray statusHead = hex("0600 0000") + id6 + QByteArray(10, '\0');
  auto status = [&](char s) {
    QByteArray b = statusHead;
    b[1] = s;
    return packet(0x0041, b);
  };
  // The cases run on the same line one after another, and each image differs from the one before
  // it, starting from 10. A packet that was ignored would therefore show. The 0x002B case has its
  // id right at the end, without the zeros.
  const Case cases[] = {
      {packet(0x0020, ackHead + hex("01000000")), 13, true}, {packet(0x0020, ackHead + hex("02000000")), 14, true},
      {packet(0x0020, ackHead + hex("07010000")), 12, true}, {packet(0x002B, QByteArray(8, '\0') + id6), 11, false},
      {status(1), 12, true},                                 {status(0), 11, false},
      {status(2), 10, false},                                {status(3), 0, false},
  };
  line(1, "100", "40002A2B2C2D", 10);
  // One send gives its lines the same id for several vehicles, so the id alone does not find the
  // line; the serial of the sender has to match too.
  line(1, "200", "40002A2B2C2D", 10);
  for (const Case& c : cases) {
    terminal->FMI_Parse_Packet(c.data, 5, 100);
    // Looked up again each time, as a receipt may move the line.
    const int mine = rowOf(1, "100"), other = rowOf(1, "200");
    EXPECT_EQ(icon(1, mine), c.image) << c.data.toHex().toStdString();
    EXPECT_EQ(bold(1, mine), c.bold) << c.data.toHex().toStdString();
    EXPECT_EQ(icon(1, other), 10);
    EXPECT_FALSE(bold(1, other));
  }
  line(2, "100", "2A2B2C2D", 10);
  // Packet 0x0051 has a four-byte id and one byte of result: 01 gives image 11, and 00 puts the
  // line back to 10.
  terminal->FMI_Parse_Packet(packet(0x0051, hex("2d2c2b2a 01")), 5, 100);
  EXPECT_EQ(icon(2, 0), 11);
  terminal->FMI_Parse_Packet(packet(0x0051, hex("2d2c2b2a 00")), 5, 100);
  EXPECT_EQ(icon(2, 0), 10);
  EXPECT_TRUE(sent.empty());  // receipts are not answered
}

TEST_F(Terminal, AStopSentToTwoVehiclesInOneSecondChangesOnlyTheReportingOne) {
  open();
  vehicle(1, 5, 100);
  vehicle(2, 6, 200);
  terminal->Command5_Click();
  EXPECT_EQ(terminal->ComposeMode, 2);
  terminal->Text2->setText("10");
  terminal->Text3->setText("20");
  terminal->Text1->setPlainText("Depot");
  terminal->Command3_Click();
  ASSERT_EQ(terminal->Line_Count(3), 2);
  // A stop's id is the second it was sent in, here 2A2B2C2D for both, so the reports below can be
  // told apart only by the serial.
  EXPECT_EQ(col(3, 0, fmicol::MsgId), col(3, 1, fmicol::MsgId));
  EXPECT_EQ(col(3, 0, fmicol::Latitude), " 10");
  ASSERT_EQ(sent.size(), 2u);
  // Drops the two stops just sent, so that sent counts the answers alone.
  sent.clear();
  const int mine = rowOf(3, "100"), other = rowOf(3, "200");
  struct Case {
    std::uint16_t status;
    int image;
    bool bold;
    const char* eta;
  };
  // The order matters, as a report is read against the line's present state: 103 gives 19 while
  // the line shows 18, but 17 after 102 has set it to 15. Arrived stays once it is set, 102 is the
  // one report that clears the mark, and the unknown 7 gives image 0.
  const Case cases[] = {{100, 18, true, ""},     {103, 19, true, "Arrived"}, {102, 15, false, "Arrived"},
                        {103, 17, true, "Arrived"}, {104, 16, true, "Arrived"}, {7, 0, true, "Arrived"},
                        {101, 19, true, "Arrived"}};
  for (const Case& c : cases) {
    terminal->FMI_Parse_Packet(packet(0x0211, hex("2d2c2b2a") + le16(c.status)), 5, 100);
    EXPECT_EQ(icon(3, mine), c.image) << c.status;
    EXPECT_EQ(bold(3, mine), c.bold) << c.status;
    EXPECT_EQ(col(3, mine, fmicol::Eta), c.eta) << c.status;
    // The other stop keeps the image 16 it was sent with through all seven reports.
    EXPECT_EQ(icon(3, other), 16);
  }
  // Each report is answered, the unknown status 7 included.
  ASSERT_EQ(sent.size(), std::size(cases));
  EXPECT_EQ(sent[0].second.toHex(), withCheck(hex("1003a106 1202 2d2c2b2a 00")).toHex());
}

// Distances from GeodSolve on the sphere of the WGS 84 semi-major axis.
double geodDistance(double lat1, double lon1, double lat2, double lon2) {
  const QString geod = QStandardPaths::findExecutable(QStringLiteral("GeodSolve"));
  // Without the tool the result is -1, and the caller leaves out just this comparison.
  if (geod.isEmpty()) return -1;
  QProcess p;
  // The inverse problem on an ellipsoid of flattening 0, which is a sphere. The answer is two
  // azimuths and the distance, so the third value is read below.
  p.start(geod, {"-i", "-e", "6378137", "0", "-p", "6"});
  p.waitForStarted(-1);
  p.write(QStringLiteral("%1 %2 %3 %4\n").arg(lat1, 0, 'f', 12).arg(lon1, 0, 'f', 12).arg(lat2, 0, 'f', 12).arg(lon2, 0, 'f', 12).toLatin1());
  // GeodSolve reads until its input ends; with the channel left open, the wait without a time
  // limit would not return.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  return p.readAllStandardOutput().simplified().split(' ').value(2).toDouble();
}

TEST_F(Terminal, AnEstimateTakesTheActiveStopUnderTenMetres) {
  open();
  // The stop list is empty: still answered.
  const QByteArray head = hex("07000000 962e8727 c00d0000");  // id 7, 14:05:10 on 5 Jan 2011, 3520 m
  terminal->FMI_Parse_Packet(packet(0x0201, head + hex("ec751c07 8ee3380e")), 5, 100);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second.toHex(), withCheck(hex("1003a106 0202 07000000 00")).toHex());
  // Both vehicles have an active stop, image 18, at 10, 20, so the position fits both and the
  // serial has to decide.
  line(3, "100", "2A2B2C2D", 18);
  line(3, "200", "2A2B2C2D", 18);
  const struct {
    const char* latitude;
    bool taken;
  } cases[] = {{"02761c07", false}, {"ec751c07", true}};
  // The stop is at latitude 10, which is 119304647 semicircles. 071c7602 lies 1083 above it, about
  // 10.10 m, and 071c75ec 1061, about 9.90 m. The far one goes first, as a taken estimate would
  // leave its text in the line.
  for (const auto& c : cases) {
    const QByteArray lat = hex(c.latitude);
    fmi::Received r;
    ASSERT_TRUE(fmi::Decode_Packet(packet(0x0201, head + lat + hex("8ee3380e")), r));
    // The distance starts from the decoded position, so the conversion from semicircles is checked
    // along with it.
    const double d = geodDistance(10, 20, fmi::Semicircles_To_Degrees(r.latitude), fmi::Semicircles_To_Degrees(r.longitude));
    if (d >= 0) {
      EXPECT_EQ(d < 10, c.taken) << d;
    }
    terminal->FMI_Parse_Packet(packet(0x0201, head + lat + hex("8ee3380e")), 5, 100);
    // 3520 m divided by the length unit's 1000 gives 3.52km; the time is the one from the packet,
    // at UTC offset 0.
    EXPECT_EQ(col(3, rowOf(3, "100"), fmicol::Eta), c.taken ? "3.52km/14:05:10" : "") << c.latitude;
    EXPECT_EQ(bold(3, rowOf(3, "100")), c.taken);
    EXPECT_EQ(col(3, rowOf(3, "200"), fmicol::Eta), "");  // another vehicle's stop
  }
  // One answer with no stop, one for the far estimate and one for the near: not taking an estimate
  // does not withhold the answer.
  EXPECT_EQ(sent.size(), 3u);
}

TEST_F(Terminal, DriverChangesUpsertTheirLinesAndNameTheStatus) {
  open();
  terminal->FMI_Parse_Packet(packet(0x0811, hex("05000000 00000000") + "Ann"), 5, 100);
  terminal->FMI_Parse_Packet(packet(0x0811, hex("05000000 00000000") + "Bea"), 5, 100);
  // Both packets name driver number 5, so the second replaces the name in the line that the first
  // one made.
  ASSERT_EQ(terminal->Line_Count(4), 1);
  EXPECT_EQ(col(4, 0, fmicol::Eta), "005");
  EXPECT_EQ(col(4, 0, fmicol::Text), "Bea");
  EXPECT_EQ(icon(4, 0), 7);
  // The inbox keeps a note for each change, so Ann is still found there after Bea has taken the
  // number.
  EXPECT_EQ(terminal->Line_Count(0), 2);
  EXPECT_EQ(sent.back().second.toHex(), withCheck(hex("1003a10a 1208 05000000 01000000 00")).toHex());
  terminal->FMI_Parse_Packet(packet(0x0821, hex("09000000 00000000 03000000")), 5, 100);
  QStringList texts;
  for (int i = 0; i < terminal->Line_Count(0); ++i) texts << col(0, i, fmicol::Text);
  EXPECT_TRUE(texts.contains("Driver: Ann"));
  EXPECT_TRUE(texts.contains("New Status: Unknown"));
  EXPECT_EQ(sent.back().second.toHex(), withCheck(hex("1003a10a 2208 09000000 01000000 00")).toHex());
  terminal->FMI_Add_Line_to_ListView(5, true, "003", 7, 1, now, "0", "3", "Busy");
  terminal->FMI_Parse_Packet(packet(0x0821, hex("0a000000 00000000 03000000")), 5, 100);
  texts.clear();
  for (int i = 0; i < terminal->Line_Count(0); ++i) texts << col(0, i, fmicol::Text);
  EXPECT_TRUE(texts.contains("New Status: Busy"));
  // Two bold drivers and one bold status.
  terminal->FMI_Add_Line_to_ListView(4, true, "006", 20, 1, now, "0", "6", "Cid");
  // The caption counts lists 4 and 5 together: drivers 005 and 006 and status 003 are marked.
  EXPECT_EQ(terminal->Folder_Caption(4), "Drivers (3)");
  // Received, 0x0812 is a vehicle's receipt, though the terminal also sends it as an answer.
  // Result 01 gives image 7 and clears the mark.
  terminal->FMI_Parse_Packet(packet(0x0812, hex("06000000 01 000000")), 5, 100);
  EXPECT_EQ(icon(4, 1), 7);
  EXPECT_EQ(terminal->Folder_Caption(4), "Drivers (2)");
  terminal->FMI_Parse_Packet(packet(0x0802, hex("03000000 00")), 5, 100);
  // Result 00 gives image 20 instead of 7, but clears the mark just the same, so the count falls
  // to 1.
  EXPECT_EQ(icon(5, 0), 20);
  EXPECT_EQ(terminal->Folder_Caption(4), "Drivers (1)");
}

TEST_F(Terminal, SendsGoOnlyToConnectedTickedVehicles) {
  open();
  vehicle(1, 5, 100);
  vehicle(2, 8, 200);
  vehicle(3, 6, 300, false);  // not ticked
  vehicle(4, 7, 400);
  terminal->Command2_Click();
  // The socket is looked up when sending, not when the vehicle is listed, so this change alone
  // takes vehicle 2 out.
  vehicles[2].first = 0;  // still listed and ticked, but its connection is gone
  terminal->Text1->setPlainText("Hi");
  terminal->Command3_Click();
  // Of the four, vehicle 3 is not ticked and vehicle 2 has no connection, which leaves sockets 5
  // and 7.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].second.toHex(),
            withCheck(hex("1003a11d 2a00 2d2c2b2a 06 00 0000 2d2c2b2a 0040 00000000000000000000 486900 00")).toHex());
  EXPECT_EQ(sent[1].first, 7);
  ASSERT_EQ(terminal->Line_Count(1), 2);
  // The id's bytes 2d2c2b2a0040 in the frame, read from the low end.
  EXPECT_EQ(col(1, 0, fmicol::MsgId), "40002A2B2C2D");
  EXPECT_EQ(icon(1, 0), 10);
  EXPECT_EQ(terminal->CurrentList, 1);
  // A socket that refuses the frame leaves no line.
  sent.clear();
  deadSocket = 7;
  terminal->Option1[3]->click();
  EXPECT_FALSE(terminal->Check1->isEnabled());
  terminal->Command3_Click();
  // Vehicle 4's frame was refused and not recorded. Its line is made only after a successful send,
  // so list 2 holds vehicle 1 alone.
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(terminal->Line_Count(2), 1);
  EXPECT_EQ(col(2, 0, fmicol::Id), "100");
  deadSocket = -1;
  // Request Info: status then id, vehicle by vehicle.
  sent.clear();
  terminal->Request_Information();
  ASSERT_EQ(sent.size(), 4u);
  const std::pair<int, const char*> order[] = {{5, "2008"}, {5, "1008"}, {7, "2008"}, {7, "1008"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i].first, order[i].first);
    // The first four bytes are the header, so the packet id is at offset 4: 2008 is 0x0820, 1008
    // is 0x0810.
    EXPECT_EQ(sent[i].second.mid(4, 2).toHex(), order[i].second);
  }
  // A text that does not fit one frame is refused before anything goes out.
  sent.clear();
  terminal->Option1[0]->click();
  // Sixty emoji are 240 bytes in UTF-8. With the 26 bytes before the text and the zero after it
  // that makes 267, more than the frame's single length byte can state.
  terminal->Text1->setPlainText(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60));
  terminal->Command3_Click();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(shownMessages().value(0), "There is some error in the chosen Parameters!");
}

TEST_F(Terminal, StopPositionsAtTheEdges) {
  open();
  vehicle(1, 5, 100);
  terminal->Command5_Click();
  const struct {
    const char* lat;
    const char* lon;
    // A null pointer marks a position that must be sent. Latitude 90 is still valid while
    // longitude -180 is not, and an empty field gets a message of its own.
    const char* message;
  } cases[] = {{"90", "0", nullptr},
               {"10", "-180", "There is some error in the chosen Parameters!"},
               {"", "10", "Invalid Waypoint"},
               {"90.1", "0", "There is some error in the chosen Parameters!"}};
  for (const auto& c : cases) {
    sent.clear();
    // The first message is the one compared, so those of the case before must go.
    scripted.Clear();
    terminal->Text2->setText(c.lat);
    terminal->Text3->setText(c.lon);
    terminal->Command3_Click();
    EXPECT_EQ(sent.size(), c.message ? 0u : 1u) << c.lat << " " << c.lon;
    EXPECT_EQ(shownMessages().value(0), c.message ? QString::fromLatin1(c.message) : QString()) << c.lat;
  }
  // Only the first case was sent, so it alone left a line.
  EXPECT_EQ(terminal->Line_Count(3), 1);
  EXPECT_EQ(col(3, 0, fmicol::Latitude), " 90");
}

TEST_F(Terminal, WithoutVehiclesEntriesAreKeptLocallyAndMessagesRefused) {
  open();
  terminal->Command2_Click();
  // The refusal comes when the button is clicked, before any mode is entered.
  EXPECT_EQ(terminal->ComposeMode, 0);
  EXPECT_EQ(shownMessages().value(0), "No vehicles connected!");
  terminal->Command4_Click();
  EXPECT_EQ(terminal->ComposeMode, 3);
  EXPECT_EQ(terminal->Text5->text(), "001");
  terminal->Text5->setText("5");
  terminal->Text1->setPlainText("Ann");
  terminal->Command3_Click();
  terminal->Text5->setText("5");
  terminal->Text1->setPlainText("Anna");
  terminal->Command3_Click();
  EXPECT_TRUE(sent.empty());
  // The number typed as 5 is stored as 005, so the second entry finds the first and renames it. Id
  // 0 stands for no vehicle.
  ASSERT_EQ(terminal->Line_Count(4), 1);
  EXPECT_EQ(col(4, 0, fmicol::Eta), "005");
  EXPECT_EQ(col(4, 0, fmicol::Text), "Anna");
  EXPECT_EQ(col(4, 0, fmicol::Id), "0");
  EXPECT_EQ(icon(4, 0), 7);
  // With 005 in the list, 004 is the number offered next.
  EXPECT_EQ(terminal->Text5->text(), "004");
  terminal->Text5->setText("0");
  terminal->Command3_Click();
  // The second message of the test: storing the two names raised none.
  EXPECT_EQ(shownMessages().value(1), "There is some error in the chosen Parameters!");
}

TEST_F(Terminal, AShownUnreadLineIsReadAfterOneTick) {
  open();
  for (const char* t : {"c", "b", "a"}) terminal->FMI_Add_Line_to_ListView(0, true, {}, 11, 1, now, "1", "0", t);
  // Ten seconds older, so it sorts below the three unread lines, into row 3.
  terminal->FMI_Add_Line_to_ListView(0, true, {}, 11, 0, now - 10, "1", "0", "read");
  ASSERT_EQ(terminal->Unread_Count(0), 3);
  QTreeWidget* v = terminal->ListView1[0];
  v->setCurrentItem(terminal->Line(0, 0));  // the user moves to it
  EXPECT_TRUE(terminal->Timer1->isActive());
  // Called directly instead of waiting for the timer to run out.
  terminal->Timer1_Timer();  // the tick
  EXPECT_FALSE(bold(0, 0));
  EXPECT_EQ(terminal->Folder_Caption(0), "Inbox (2)");
  v->setCurrentItem(terminal->Line(0, 1));
  EXPECT_TRUE(terminal->Timer1->isActive());
  v->setCurrentItem(terminal->Line(0, 3));  // a read line within the second
  EXPECT_FALSE(terminal->Timer1->isActive());
  // A tick that comes after the user has moved on must not mark anything as read: row 1 stays
  // bold.
  terminal->Timer1_Timer();
  EXPECT_TRUE(bold(0, 1));
  EXPECT_EQ(terminal->Unread_Count(0), 2);
}

TEST_F(Terminal, LinesAreDeletedCopiedAndMarked) {
  open();
  // Line times count seconds from GpsEpochUnix, so the Unix time is shifted. With UTC offset 0 the
  // copy shows 10:20:30.
  const GpsSeconds t = static_cast<GpsSeconds>(1294222830 - GpsEpochUnix);  // 05/Jan/2011 10:20:30
  for (int i = 0; i < 5; ++i)
    terminal->FMI_Add_Line_to_ListView(0, true, {}, 11, i == 3 ? 1 : 0, t + i, "70215", "0", QStringLiteral("m%1").arg(i));
  QTreeWidget* v = terminal->ListView1[0];
  v->clearSelection();
  // Each line is a second newer than the last, so m4 is in row 0 and m0 in row 4.
  terminal->Line(0, 4)->setSelected(true);
  terminal->FMI_Copy_Selected_Lines(0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "70215|05/Jan/2011 10:20:30|m0\r\n");
  v->clearSelection();
  terminal->Line(0, 1)->setSelected(true);  // m3, bold
  terminal->Line(0, 3)->setSelected(true);
  terminal->FMI_Delete_Selected_Lines(0);
  ASSERT_EQ(terminal->Line_Count(0), 3);
  EXPECT_EQ(terminal->Unread_Count(0), 0);
  EXPECT_EQ(terminal->Folder_Caption(0), "Inbox");
  ASSERT_EQ(v->selectedItems().size(), 1);
  // m4, m2 and m0 remain. The selection goes to row 1, where the first deleted line stood, and so
  // to m2, whose text is shown.
  EXPECT_EQ(v->selectedItems()[0], terminal->Line(0, 1));
  EXPECT_EQ(terminal->Text1->toPlainText(), col(0, 1, fmicol::Text));
  terminal->Mark_Selected_Lines(0, true);
  EXPECT_EQ(terminal->Folder_Caption(0), "Inbox (1)");
  v->selectAll();
  terminal->FMI_Delete_Selected_Lines(0);
  EXPECT_EQ(terminal->Line_Count(0), 0);
  EXPECT_EQ(terminal->Text1->toPlainText(), "");
  terminal->FMI_Copy_Selected_Lines(0);
  // Copying with nothing selected empties the clipboard, which still held the line of m0.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(Terminal, TheListsComeBackFromTheStore) {
  open();
  // Opening alone writes nothing; the folder comes with the first save.
  EXPECT_FALSE(QDir(QDir(dir.path()).filePath("fmi")).exists());
  terminal->FMI_Add_Line_to_ListView(0, true, {}, 11, 1, now, "70215", "DEADBEEF", "two\r\nlines </text> & more");
  terminal->FMI_Add_Line_to_ListView(3, true, {}, 16, 0, now, "70215", "2A2B2C2D", "Depot", " 10", "-20.5");
  // The change reaches the disk within a second.
  EXPECT_TRUE(terminal->SaveTimer->isActive());
  // Does the saving at once, without waiting for the timer.
  terminal->Save_Changed_Lists();
  EXPECT_TRUE(QFile::exists(fmi::Store_Path(0)));
  EXPECT_FALSE(QFile::exists(fmi::Store_Path(1)));  // empty lists leave no file
  open();  // closes the first terminal, which writes its lists
  EXPECT_EQ(FmiTerminalOpen, -1);
  ASSERT_EQ(terminal->Line_Count(0), 1);
  EXPECT_EQ(col(0, 0, fmicol::Text), "two\r\nlines </text> & more");
  EXPECT_EQ(terminal->Folder_Caption(0), "Inbox (1)");
  // QTextEdit turns the line break into a bare line feed; the list line and the file keep both
  // characters.
  EXPECT_EQ(terminal->Text1->toPlainText(), "two\nlines </text> & more");  // the first inbox line is shown
  ASSERT_EQ(terminal->Line_Count(3), 1);
  EXPECT_EQ(col(3, 0, fmicol::Longitude), "-20.5");
  // The user empties the stops; the file goes at close.
  terminal->ListView1[3]->selectAll();
  terminal->FMI_Delete_Selected_Lines(3);
  delete terminal;
  // TearDown deletes this pointer again, so it must not keep the old address.
  terminal = nullptr;
  EXPECT_EQ(FmiTerminalOpen, 0);
  EXPECT_FALSE(QFile::exists(fmi::Store_Path(3)));
  EXPECT_TRUE(QFile::exists(fmi::Store_Path(0)));
}

TEST_F(Terminal, ComposeModesAsANewUserMeetsThem) {
  open();
  vehicle(1, 5, 70215);
  // Not ticked, so the deletion below goes to one vehicle and its frames can be counted.
  vehicle(2, 6, 70216, false);
  terminal->FMI_Parse_Packet(packet(0x0024, hex("44332211 efbeadde") + "Arrived at the depot"), 5, 70215);
  terminal->FMI_Add_Line_to_ListView(3, true, {}, 18, 1, now, "70215", "2A2B2C2D", "Depot", " 10", " 20");
  terminal->FMI_Add_Line_to_ListView(4, true, "001", 7, 0, now, "70215", "1", "Ann");
  terminal->FMI_Add_Line_to_ListView(5, true, "001", 7, 0, now, "0", "1", "Busy");
  const QString shots = qEnvironmentVariable("QLR_SHOTS_DIR");
  auto shot = [&](const char* name) {
    QCoreApplication::processEvents();
    const QPixmap p = terminal->grab();
    EXPECT_FALSE(p.isNull());
    // Pictures are kept only when QLR_SHOTS_DIR names a folder; the grab itself runs in any case.
    if (!shots.isEmpty()) p.save(QDir(shots).filePath(QStringLiteral("tracker2_fmi_%1.png").arg(name)));
  };
  shot("read");
  terminal->Command2_Click();
  EXPECT_TRUE(terminal->Frame2->isVisible());
  EXPECT_FALSE(terminal->Text1->isReadOnly());
  shot("message");
  terminal->Command5_Click();
  EXPECT_TRUE(terminal->Frame3->isVisible());
  EXPECT_TRUE(terminal->Command14->isVisible());
  terminal->ListView1[3]->setCurrentItem(terminal->Line(3, 0));  // a stop line fills the position
  EXPECT_EQ(vb::Val(terminal->Text2->text()), 10);
  EXPECT_EQ(vb::Val(terminal->Text3->text()), 20);
  terminal->FMI_Show_Coordinates("Rua A", -46.6, -23.5);
  EXPECT_EQ(terminal->Text1->toPlainText(), "Rua A");
  shot("stop");
  terminal->Command4_Click();
  EXPECT_TRUE(terminal->Frame4->isVisible());
  // 001 is taken by Ann's line, so the next number is offered.
  EXPECT_EQ(terminal->Text5->text(), "002");
  terminal->ListView1[5]->setCurrentItem(terminal->Line(5, 0));  // a status line chooses the status entry
  EXPECT_TRUE(terminal->Option2[1]->isChecked());
  EXPECT_EQ(terminal->Text5->text(), "001");
  shot("driver");
  terminal->Command11_Click();
  EXPECT_TRUE(terminal->Frame5->isVisible());
  terminal->Check3[3]->setChecked(true);
  // The answer to the text received at the start is still in sent and would spoil the count.
  sent.clear();
  terminal->Command3_Click();
  ASSERT_EQ(sent.size(), 2u);  // quick messages: kinds 3 and 4
  EXPECT_EQ(sent[0].second.toHex(), withCheck(hex("1003a106 3002 03000000 00")).toHex());
  EXPECT_EQ(sent[1].second.toHex(), withCheck(hex("1003a106 3002 04000000 00")).toHex());
  EXPECT_EQ(col(1, 0, fmicol::Text), "Delete: \r\nQuick Messages; ");
  EXPECT_EQ(icon(1, 0), 22);
  shot("deletion");
  terminal->FMI_Show_Coordinates("elsewhere", 1, 1);  // not composing a stop: nothing
  EXPECT_NE(terminal->Text1->toPlainText(), "elsewhere");
  terminal->Command6_Click();
  EXPECT_FALSE(terminal->Frame1->isVisible());
  EXPECT_TRUE(terminal->Text1->isReadOnly());
}

TEST_F(Terminal, TheWaypointChooserListsWaypointsAddedSinceItsLastFill) {
  // The waypoint arrays are shared globals, so they are emptied here and again at the end for the
  // tests that follow.
  Reset_Data_Arrays();
  WaypointCount = 1;
  // The arrays are used from index 1, and they must grow to the new count before the entry is
  // written.
  Grow_Data_Arrays();
  WaypointName[1] = QStringLiteral("Zed");
  WaypointComment[1] = QStringLiteral("South depot");
  WaypointLat[1] = 10, WaypointLon[1] = 20;
  open();
  vehicle(1, 5, 100);
  terminal->Command5_Click();
  terminal->Combo1->showPopup();
  EXPECT_EQ(terminal->Combo1->count(), 1);
  terminal->Combo1->hidePopup();
  WaypointCount = 2;
  Grow_Data_Arrays();
  WaypointName[2] = QStringLiteral("Alpha");
  WaypointComment[2] = QStringLiteral("Airport");
  WaypointLat[2] = -23.5, WaypointLon[2] = -46.6;
  // Tells the chooser that its entries are out of date, so the next popup fills it again.
  WaypointListChanged = -1;
  terminal->Combo1->showPopup();
  ASSERT_EQ(terminal->Combo1->count(), 2);
  EXPECT_EQ(terminal->Combo1->itemText(0), "Airport");  // comments, sorted
  terminal->Combo1->hidePopup();
  terminal->Combo1->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it.
  emit terminal->Combo1->activated(0);
  EXPECT_EQ(terminal->Text1->toPlainText(), "Airport");
  // Entry 0 is waypoint 2 after sorting, so the choice must lead back to the waypoint's own index
  // and not use the row.
  EXPECT_EQ(vb::Val(terminal->Text2->text()), -23.5);
  EXPECT_EQ(vb::Val(terminal->Text3->text()), -46.6);
  Reset_Data_Arrays();
}

TEST_F(Terminal, KeysAndColumnClicksInAList) {
  open();
  for (int i = 0; i < 3; ++i) terminal->FMI_Add_Line_to_ListView(0, true, {}, 11, 0, now + i, "1", "0", QString(QChar('a' + i)));
  QTreeWidget* v = terminal->ListView1[0];
  EXPECT_EQ(col(0, 0, fmicol::Text), "c");  // the newest on top
  auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, m);
    QCoreApplication::sendEvent(v, &press);
  };
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(v->selectedItems().size(), 3);
  // The top line's state decides for the whole selection: it is read, so all three are marked; the
  // second Return finds it unread and clears them.
  key(Qt::Key_Return);  // the first is read: all become unread
  EXPECT_EQ(terminal->Folder_Caption(0), "Inbox (3)");
  key(Qt::Key_Return);
  EXPECT_EQ(terminal->Unread_Count(0), 0);
  // The first call puts a on top and the second c again, so each click on the same column reverses
  // it.
  terminal->Sort_By_Column(0, fmicol::Text);  // the direction flips
  EXPECT_EQ(col(0, 0, fmicol::Text), "a");
  terminal->Sort_By_Column(0, fmicol::Text);
  EXPECT_EQ(col(0, 0, fmicol::Text), "c");
  v->clearSelection();
  terminal->Line(0, 1)->setSelected(true);
  key(Qt::Key_Delete);
  EXPECT_EQ(terminal->Line_Count(0), 2);
}

TEST_F(Terminal, TheStoredSizeIsKeptWithinTheScreenAndAboveTheSmallest) {
  // Widths are stored in fifteenths of a pixel: 9255 is 617 pixels. Too wide and too narrow both
  // fall back to it, while 10500, 700 pixels, is kept.
  const std::pair<int, int> cases[] = {{20000000, 9255}, {8000, 9255}, {10500, 10500}};
  for (const auto& [stored, opened] : cases) {
    FmiWindowWidth = stored;
    open();
    EXPECT_EQ(terminal->width() * 15, opened) << stored;
    // The width really used is written back, so an unusable value does not stay in the setting.
    EXPECT_EQ(FmiWindowWidth, opened);
  }
}

}  // namespace
