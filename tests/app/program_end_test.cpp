// The real program ends with its other windows still open: the tracker server's window,
// which no other window owns, and the NMEA window, which the main window owns. The program
// ends as a whole, with code 0 and no crash, each window destroyed before the application
// object; File > Exit ends it too, where it used to go on with only the server's window.

#include "real_program.h"

#include <QTcpServer>

namespace {

class ProgramEnd : public RealProgram {
 protected:
  void SetUp() override {
    RealProgram::SetUp();
    if (HasFatalFailure()) return;
    // The tracker server listens on a port of its own, on the loopback only.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QFile f(settings());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Startup]\nGprsPort=") + QByteArray::number(port) + "\n");
  }

  // The program with the windows opened by their keys: F9 the tracker server's, F12 the
  // NMEA window; the main window's id, empty when one did not show.
  QString startWith(const QStringList& keys, std::unique_ptr<QProcess>& qlr) {
    qlr = start({}, {{"QLR_GPRS_LOOPBACK", "1"}});
    if (!qlr->waitForStarted(-1)) return {};
    const QString main = window("GPS Quillorant", *qlr);
    if (main.isEmpty()) return {};
    for (const QString& key : keys) {
      type(main, {key});
      const QString title = key == "F9" ? "Web Telemetry" : "NMEA 0183 Interface";
      if (window(title, *qlr).isEmpty()) return {};
    }
    return main;
  }
};

TEST_F(ProgramEnd, FileExitEndsTheProgramWithTheServersWindowOpen) {
  std::unique_ptr<QProcess> qlr;
  const QString main = startWith({"F9"}, qlr);
  ASSERT_FALSE(main.isEmpty()) << qlr->readAllStandardError().toStdString();
  type(main, {"ctrl+q"});
  EXPECT_EQ(exitCode(*qlr), 0) << qlr->readAllStandardError().toStdString();
  EXPECT_TRUE(tempFolders().isEmpty()) << tempFolders().join(' ').toStdString();
}

TEST_F(ProgramEnd, ASignalEndsTheProgramWithItsWindowsOpen) {
  std::unique_ptr<QProcess> qlr;
  ASSERT_FALSE(startWith({"F9", "F12"}, qlr).isEmpty()) << qlr->readAllStandardError().toStdString();
  EXPECT_EQ(end(*qlr, SIGTERM), 0) << qlr->readAllStandardError().toStdString();
  EXPECT_TRUE(tempFolders().isEmpty()) << tempFolders().join(' ').toStdString();
}

}  // namespace
