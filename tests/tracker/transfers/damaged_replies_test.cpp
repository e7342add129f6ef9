// Damaged answers of a unit and damaged firmware files: every reader keeps to the bytes it
// was given and leaves the data in a consistent state.
#include <gtest/gtest.h>

#include <random>

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "tracker/transfers/config_read.h"
#include "tracker/transfers/firmware.h"
#include "tracker/transfers/log_download.h"
#include "tracker/transfers/modem_tracker.h"
#include "tracker/transfers/poi_transfer.h"

namespace {

TEST(DamagedReplies, RandomBytesThroughEveryReader) {
  Load_English_Texts();
  CurrentDatum = 217;
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes(int(random() % 400), '\0');
    for (char& c : bytes) c = char(random() & 0xFF);
    if (round % 3 == 0 && bytes.size() > 11) bytes.replace(0, 8, "DAZEVUDO");
    ConsoleConfigView view;
    int last = 0;
    std::int32_t serial = 0;
    for (const QByteArray& block : bytes.split(char(round & 0xFF))) Apply_Config_Block(block, {3, true, 0.3048f}, view, last, serial);
    FirmwareImage fw;
    QString problem;
    if (Read_Firmware_Image(bytes, true, fw, problem)) {
      EXPECT_LE(fw.models.size(), 8u);
      EXPECT_EQ(fw.image.size(), bytes.size() - 268);
    }
    Reset_Data_Arrays();
    WaypointCount = PointCount = TrackCount = 0;
    LogBuildOptions o;
    o.stopPoints = true;
    QString log;
    Build_Log_Data(bytes, std::uint8_t(round % 2 ? 51 : 99), o, log);
    std::vector<QByteArray> compact;
    for (qsizetype at = 0; at + 16 <= bytes.size(); at += 16) compact.push_back(bytes.mid(at, 16));
    Build_Modem_Log_Data(compact, 7);
    // Tracks are numbered 1..TrackCount in order, every point owned by one of them.
    std::int32_t previous = 0;
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      const std::int32_t owner = PointOwner[size_t(i)];
      ASSERT_GE(owner, previous);
      ASSERT_LE(owner, TrackCount);
      ASSERT_GE(owner, 1);
      previous = owner;
    }
    ASSERT_EQ(PointOwner[size_t(PointCount + 1)], 0);
    Poi_Fields_From_Comment(QString::fromLatin1(bytes), round % 2);
  }
  Reset_Data_Arrays();
  WaypointCount = PointCount = TrackCount = 0;
}

}  // namespace
