// A unit's flood of messages (message 38) against the server window and the report window on
// loopback sockets: the fleet and a probing vehicle keep being answered, the report text and
// the window's box stay bounded, and the box is given each message once, at most once a turn.
#include <QPlainTextEdit>
#include <QTextDocument>

#include "core/report_text.h"
#include "core/windows.h"
#include "table/install.h"
#include "table/report_window.h"
#include "fleet_fixture.h"

namespace {

// The real report window for the unit messages.
class ReportWindows final : public WindowOpener {
 public:
  ReportWindows() : previous_(Install_Window_Opener(this)) {}
  ~ReportWindows() override { Install_Window_Opener(previous_); }
  void Show_Form(Form form, Show mode) override {
    if (form == Form::relatorio) Show_relatorio(mode);
  }

 private:
  WindowOpener* previous_;
};

QByteArray message(int n) {
  return Make_Tracker_Frame(38, "\x01M" + QByteArray::number(n) + " load|delivered at the north gate");
}

// A registered unit that identifies, is answered, then sends count messages in one write.
class MessageFlood {
 public:
  MessageFlood(std::uint16_t port, std::uint32_t serial, int count) : thread_([=, this] {
    QByteArray all;
    for (int i = 0; i < count; ++i) all += message(i);
    bytes = all.size();
    if (!s_.Connect(port) || !s_.Send(units::identification(serial)) || !s_.Await_Unless(3, stop_) || !s_.Send(all))
      ++failed;
    done = true;
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }) {}
  ~MessageFlood() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> done{false};
  std::atomic<int> failed{0};
  std::atomic<qsizetype> bytes{0};

 private:
  std::atomic<bool> stop_{false};
  units::Socket s_;
  std::thread thread_;
};

using ReportFlood = FleetUnderFlood;

TEST_F(ReportFlood, MessagesOfOneUnitWhileTheFleetReports) {
  ReportWindows windows;
  Clear_Report_Text();
  units::Write_Register(1000, 100, "101|Chatty|0000||7|4242\r\n102|Probe|0000||7|9999\r\n");
  ASSERT_NO_FATAL_FAILURE(Start_Fleet(1000, 100, 20, 20));
  // The report window is open before the flood, as after a first message.
  Show_Form(Form::relatorio, Show::Modeless);
  ReportWindow* report = Open_Report_Window();
  ASSERT_NE(report, nullptr);
  qsizetype given = 0;
  int changes = 0, turns = 0;
  QObject::connect(report->Text1->document(), &QTextDocument::contentsChange, report, [&](int, int, int added) {
    given += added;
    ++changes;
  });
  const std::int64_t before = core->BytesReceived;
  fleet->Go();
  const int count = 20000;
  MessageFlood flood(port, 4242, count);
  const QString last = QStringLiteral("M") + QString::number(count - 1) + QStringLiteral(" load");
  EXPECT_TRUE(units::Run_Events_Until(
      [&] {
        ++turns;
        return flood.done && flood.bytes > 0 && core->BytesReceived - before >= flood.bytes && fleet->done &&
               core->StoredReports == fleet->sent && report->Text1->toPlainText().contains(last);
      },
      turn));
  const int answered = probe->answered;
  units::Run_Events_Until([&] { return probe->answered >= answered + 10 || probe->failed; }, turn);
  probe->Stop();
  EXPECT_EQ(flood.failed, 0);
  EXPECT_EQ(fleet->failed, 0);
  EXPECT_EQ(probe->failed, 0);
  EXPECT_EQ(core->StoredReports, 2000);
  // Bounded, the newest message first, and whole blocks only.
  EXPECT_LE(ReportText.size(), ReportTextLimit);
  const QString box = report->Text1->toPlainText();
  EXPECT_LE(box.size(), ReportTextLimit);
  EXPECT_TRUE(box.startsWith("*** Message from Tracker ***\nChatty - ")) << box.left(80).toStdString();
  EXPECT_TRUE(box.mid(box.indexOf(u'\n', 30) + 1).startsWith(last)) << box.left(120).toStdString();
  EXPECT_TRUE(box.endsWith("north gate\n\n"));
  EXPECT_FALSE(box.contains("\nM0 load"));
  QString copy = ReportText;
  EXPECT_EQ(box, copy.replace("\r\n", "\n"));
  // Each message reached the box once (a block as the box holds it: the heading, the vehicle
  // and a time that may grow by a digit during the run, two lines, a blank one), and the box
  // changed at most twice a turn (the oldest blocks out, the new ones in).
  const QString one = QStringLiteral("*** Message from Tracker ***\nChatty - ") +
                      box.section(u'\n', 1, 1).section(QStringLiteral(" - "), 1) +
                      QStringLiteral("+\nM19999 load\ndelivered at the north gate\n\n");
  EXPECT_LE(given, qsizetype(count) * one.size());
  EXPECT_LE(changes, 2 * turns);
  fleet->Leave();
  fleet->Join();
  w->close();
  delete report;
  Clear_Report_Text();
}

}  // namespace
