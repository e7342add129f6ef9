// Floods of strangers against the server window on loopback sockets, the units in threads
// of their own: a registered vehicle keeps being answered, and every good report of the
// fleet is stored. How fast the probe is answered is bench_tracker_server's figure.
#include <QListWidget>
#include <QTreeWidget>

#include "fleet_fixture.h"

namespace {

using Floods = FleetUnderFlood;

TEST_F(Floods, IdentificationsOfUnknownSerialsOnOneConnection) {
  units::Write_Register(1000, 100, "101|Probe|0000||7|9999\r\n");
  ASSERT_NO_FATAL_FAILURE(Start_Fleet(1000, 100, 20, 20));
  fleet->Go();
  units::IdentificationFlood flood(port, 6000);
  // The flooding connection is closed at its second serial (its send may then fail).
  const std::size_t vehicles = 101;
  EXPECT_TRUE(units::Run_Events_Until([&] {
    return flood.done && !core->Pending().empty() && core->Session_Count() == vehicles && fleet->done &&
           core->StoredReports == fleet->sent;
  }, turn));
  const int answered = probe->answered;
  units::Run_Events_Until([&] { return probe->answered >= answered + 10 || probe->failed; }, turn);
  probe->Stop();
  EXPECT_EQ(fleet->failed, 0);
  EXPECT_EQ(probe->failed, 0);
  EXPECT_EQ(core->StoredReports, 2000);
  EXPECT_EQ(fleet->sent, 2000);
  // Only its first serial waits, and the list shows it.
  ASSERT_EQ(core->Pending().size(), 1u);
  EXPECT_EQ(core->Pending()[0].serial, 7000000u);
  w->Refresh();
  EXPECT_EQ(w->PendingList->count(), 1);
  EXPECT_EQ(w->ListView1->topLevelItemCount(), 101);
  fleet->Leave();
  fleet->Join();
  w->close();
}

TEST_F(Floods, ConnectionsOpenedAndClosedInARun) {
  // A thousand vehicles listed; the flood's identified half uses fifty spare ones.
  QByteArray spare;
  for (int i = 0; i < 50; ++i) spare += QByteArray::number(1001 + i) + "|S|0000||7|" + QByteArray::number(5000 + i) + "\r\n";
  units::Write_Register(1000, 1000, spare + "1051|Probe|0000||7|9999\r\n");
  ASSERT_NO_FATAL_FAILURE(Start_Fleet(1000, 1000, 5, 100));
  fleet->Go();
  units::ConnectionFlood flood(port, 1000, 5000, 50, 0);
  EXPECT_TRUE(units::Run_Events_Until([&] { return flood.done && fleet->done && core->StoredReports == fleet->sent; }, turn));
  probe->Stop();
  EXPECT_EQ(flood.failed, 0);
  EXPECT_EQ(flood.finished, 1000);
  EXPECT_EQ(fleet->failed, 0);
  EXPECT_EQ(probe->failed, 0);
  EXPECT_GT(probe->answered, 10);
  EXPECT_EQ(core->StoredReports, 5000);
  // Every closed connection's row went (the probe's too, since it stopped); the fleet's stay.
  EXPECT_TRUE(units::Run_Events_Until([&] { return core->Rows().size() == 1000; }, turn));
  w->Refresh();
  EXPECT_EQ(w->ListView1->topLevelItemCount(), 1000);
  fleet->Leave();
  fleet->Join();
  w->close();
}

}  // namespace
