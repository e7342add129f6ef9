/*
 * Checks how tracker status codes become text and where that text ends up. A code is given
 * directly, or comes from a command id or a pair of DTMF digits; its text then goes to a label
 * callback that blinks it, to the open console or to the remote console. The text and the way it
 * takes depend on the globals SimulationMode, LiveSource and Open_Tracker_Console(), so the
 * fixture resets them around a test. Expected strings are English and compared letter for letter.
 */
#include <QVariantList>
#include <gtest/gtest.h>
#include <vector>

#include "support/recording_console.h"
#include "support/counted_status_pause.h"
#include "support/recording_calls.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "core/live_state.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/status.h"

namespace {

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Load_English_Texts();
    SimulationMode = 0;
    LiveSource = 0;
  }
  void TearDown() override {
    SimulationMode = 0;
    // The console a test registers is a local of its body and is gone by now; a pointer left here
    // would dangle in the next test.
    Open_Tracker_Console() = nullptr;
    LiveSource = 0;
  }
  CountedStatusPause pause;
  int& pauses = pause.pauses;
};

const QString heading = QStringLiteral("Message from Tracker:\r\n");

TEST_F(StatusTest, StatusTexts) {
  const struct {
    int code;
    const char* extra;
    const char* text;
  } cases[] = {
      {0, "", "Relay 1 Turned On"},        {3, "", "Relay 2 Turned Off"},   {11, "", "Relay 3 Turned On"},
      {14, "", "Relay 4 Turned Off"},      {4, "", "Password Changed!"},     {19, "", "Buzzer OK"},
      {27, "", "Debug Configured!"},       {28, "", "New Serial Number!"},  {30, "", "Reset!"},
      {31, "", "Reformatting!\r\nWait a few seconds..."}, {32, "", "Accelerometer calibration successfuly!"},
      {200, "OK", "OK"},                   {200, "", "Unknow Message Received!"}, {33, "", "Unknow Message Received!"},
  };
  // Code 200 brings its own text: with "OK" as extra the result is "OK", with an empty extra it
  // falls back to the unknown-message text, as code 33 does.
  for (const auto& k : cases) EXPECT_EQ(Tracker_Status_Text(k.code, k.extra), k.text) << k.code;
}

TEST_F(StatusTest, AcknowledgementAndDigitMaps) {
  const struct {
    int id, code;
  } acks[] = {{11, 7},  {12, 20}, {42, 20}, {14, 21}, {15, 21}, {39, 21}, {83, 21}, {84, 21}, {87, 21}, {17, 4},
              {21, 23}, {22, 24}, {25, 24}, {26, 25}, {28, 26}, {30, 26}, {29, 27}, {31, 28}, {43, 29}, {47, 29},
              {82, 29}, {85, 29}, {86, 29}, {88, 29}, {89, 29}, {91, 29}, {95, 29}, {64, 16}, {65, 17}, {66, 0},
              {67, 1},  {68, 2},  {69, 3},  {70, 11}, {71, 12}, {72, 13}, {73, 14}, {74, 10}, {77, 18}, {78, 19},
              {79, 30}, {80, 31}, {96, 32}, {75, -1}, {76, -1}, {90, -1}, {0, -1},  {255, -1}};
  // Several commands can share a status, as 12 and 42 both give 20; -1 means that the command has
  // none.
  for (const auto& a : acks) EXPECT_EQ(Command_Ack_Status(a.id), a.code) << a.id;
  EXPECT_EQ(Tracker_Status_Text(Command_Ack_Status(70)), "Relay 3 Turned On");
  EXPECT_EQ(Tracker_Status_Text(Command_Ack_Status(73)), "Relay 4 Turned Off");
  const struct {
    const char* digits;
    int code;
  } dtmf[] = {{"11", 0},  {"01", 1},  {"12", 2},  {"02", 3},  {"13", 11}, {"03", 12}, {"14", 13},
              {"04", 14}, {"63", 10}, {"00", 16}, {"10", 17}, {"99", -1}, {"1", -1},  {"", -1}};
  // For the relays the first digit is on or off and the second the relay: "13" gives 11, relay 3
  // on, and "04" gives 14, relay 4 off. An unassigned pair, a single digit and an empty string
  // give -1.
  for (const auto& d : dtmf) EXPECT_EQ(Dtmf_Status(d.digits), d.code) << d.digits;
}

TEST_F(StatusTest, ModelNames) {
  const char* names[] = {"Unknow", "Kestrel I", "Kestrel II", "KS3", "KS4", "KS5", "KR10", "KR20", "KR20A",
                         "KR30",   "KR25",      "KR35",       "KR40", "KR16", "KR18", "KR28", "Unknow"};
  // Runs one past the last named model: 15 is "KR28", while 16 is "Unknow", as are 0 and -1.
  for (int m = 0; m <= 16; ++m) EXPECT_EQ(Get_Tracker_Model_Name(m), names[m]) << m;
  EXPECT_EQ(Get_Tracker_Model_Name(-1), "Unknow");
}

TEST_F(StatusTest, StatusBlinksFiveTimesAndEndsShown) {
  std::vector<QString> shown;
  Show_Tracker_Status(9, [&](const QString& t) { shown.push_back(t); });
  const QString caption = heading + "Memory erased!\r\n";
  // Three captions and two blanks make five steps with a pause for each; the odd number leaves the
  // text visible at the end.
  EXPECT_EQ(shown, (std::vector<QString>{caption, "", caption, "", caption}));
  EXPECT_EQ(pauses, 5);
  shown.clear();
  // Outside the simulation code 6 does not touch the label. The same code is used again below,
  // where the simulation gives it a text.
  Show_Tracker_Status(6, [&](const QString& t) { shown.push_back(t); });
  EXPECT_TRUE(shown.empty());
  Show_Tracker_Status(200, [&](const QString& t) { shown.push_back(t); }, "OK");
  EXPECT_EQ(shown.back(), heading + "OK\r\n");
  // While the simulation runs, the maker's address stands in for every status.
  SimulationMode = -1;
  MakerWebAddress = "www.example.com";
  Show_Tracker_Status(6, [&](const QString& t) { shown.push_back(t); });
  EXPECT_EQ(shown.back(), heading + "Visit: www.example.com\r\n");
}

TEST_F(StatusTest, AStatusShownDuringABlinkTakesItsPlace) {
  std::vector<QString> shown;
  StatusLabel label = [&](const QString& t) { shown.push_back(t); };
  pause.during = [&] {
    if (pauses == 2) Show_Tracker_Status(10, label);  // an acknowledgement arriving meanwhile
  };
  Show_Tracker_Status(9, label);
  // A blink of its own for the nested status would add to the pauses; the total stays five because
  // the running blink goes on with the new text.
  EXPECT_EQ(pauses, 5);
  EXPECT_EQ(shown.back(), heading + "GPS Activated!\r\n");
  EXPECT_EQ(shown[shown.size() - 2], "");
}

TEST_F(StatusTest, AcknowledgementsGoToTheOpenConsoleOrTheRemoteConsole) {
  RecordingConsole console;
  QString &status = console.status, &memory = console.memory, &poi = console.poiCount;
  RecordingRemoteConsole remoteConsole;
  const QString& remote = remoteConsole.status;
  Open_Tracker_Console() = &console;
  Handle_Command_Ack(21);
  EXPECT_EQ(memory, "Memory: 0");
  EXPECT_EQ(status, heading + "The memory is being erased!\r\n");
  Handle_Command_Ack(77);
  EXPECT_EQ(poi, "Points of Interest: 0");
  // Command 75 maps to -1, which still shows the unknown-message text rather than leaving the old
  // status.
  Handle_Command_Ack(75);
  EXPECT_EQ(status, heading + "Unknow Message Received!\r\n");
  EXPECT_TRUE(remote.isEmpty());
  // Without the console: the remote console, only while a live source runs.
  Open_Tracker_Console() = nullptr;
  Handle_Command_Ack(70);
  EXPECT_TRUE(remote.isEmpty());
  LiveSource = 3;
  Handle_Command_Ack(70);
  EXPECT_EQ(remote, heading + "Relay 3 Turned On\r\n");
}

TEST_F(StatusTest, UnitMessagesComeFirstInTheReport) {
  std::vector<QString> calls;
  RecordingCalls recording([&](const QString& name, const QVariantList&) {
    calls.push_back(name);
    return 0;
  });
  ReportText = "older\r\n";
  Show_Tracker_Message("Truck 7", "Load|delivered");
  // The new message goes in front and its bar becomes a line break. What stands between the unit's
  // name and the message is not compared.
  EXPECT_TRUE(ReportText.startsWith("*** Message from Tracker ***\r\nTruck 7 - ")) << ReportText.toStdString();
  EXPECT_TRUE(ReportText.endsWith("\r\nLoad\r\ndelivered\r\n\r\nolder\r\n")) << ReportText.toStdString();
  EXPECT_EQ(calls, (std::vector<QString>{"Show:relatorio"}));
  ReportText.clear();
}

}  // namespace
