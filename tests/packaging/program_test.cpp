// The installed program as a user starts it from the file manager: on a real X display, from
// another folder, with a fresh home, a native file on its command line; its window names the
// file, the libraries come from the installed tree, and a close request ends it in order.

#include "packaging_fixture.h"
#include "support/xserver.h"

#include "files/native_format.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// What a window manager sends when the user clicks a window's close button.
bool Ask_Window_To_Close(const QString& display, quint32 window) {
  xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  auto atom = [c](const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
  };
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("WM_PROTOCOLS");
  event.data.data32[0] = atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // Checked, so that the request has reached the server before the connection closes.
  xcb_generic_error_t* error =
      xcb_request_check(c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event)));
  const bool sent = !error && event.type != xcb_atom_t(XCB_ATOM_NONE);
  std::free(error);
  xcb_disconnect(c);
  return sent;
}

TEST(InstalledProgram, OpensTheFileOnItsCommandLineAndClosesInOrder) {
  for (const char* tool : {"Xvfb", "xdotool"})
    ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is needed";
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.log().toStdString();
  XServer x;
  ASSERT_FALSE(x.display().isEmpty()) << "no display from Xvfb";

  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QDir trips(home.filePath("Trips"));
  ASSERT_TRUE(QDir().mkpath(trips.path()) && QDir().mkpath(home.filePath("run")));
  QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  NativeDocument doc;
  NativeWaypoint camp;
  camp.lat = 45.8, camp.lon = 6.86, camp.name = "CAMP      ";
  doc.waypoints = {camp};
  ASSERT_TRUE(Write_Bytes(trips.filePath("alps trip.qlr"), Encode_Native_File(doc)));

  // Only what a desktop session gives a program: no variable of the build or test tree.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QLR_HOME", "QLR_CONFIG_DIR", "QLR_LIBRARY_DIR", "QLR_TEMP_ROOT", "LD_LIBRARY_PATH",
                           "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    env.remove(QLatin1String(name));
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
  env.insert("DISPLAY", x.display());
  env.insert("QT_QPA_PLATFORM", "xcb");

  QProcess qlr;
  qlr.setProcessEnvironment(env);
  qlr.setWorkingDirectory(trips.path());
  qlr.start(tree.root() + "/usr/bin/qlr", {"alps trip.qlr"});
  ASSERT_TRUE(qlr.waitForStarted(-1));

  QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
  xenv.insert("DISPLAY", x.display());
  // While the file is read the caption says so; when it is open, the program's name and then the file.
  const QString caption = "GPS Quillorant - " + trips.filePath("alps trip.qlr");
  QString window, seen;
  Wait_Until(
      [&] {
        if (window.isEmpty())
          window = Run_Program("xdotool", {"search", "--name", R"(alps trip\.qlr)"}, xenv).out.section('\n', 0, 0).trimmed();
        if (!window.isEmpty()) seen = Run_Program("xdotool", {"getwindowname", window}, xenv).out.trimmed();
        return seen == caption || qlr.state() != QProcess::Running;
      },
      100);
  ASSERT_FALSE(window.isEmpty()) << "no window names the file: " << qlr.readAllStandardError().toStdString();
  EXPECT_EQ(seen, caption);

  // The libraries it runs on are the installed ones.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(qlr.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QString mapped = QString::fromLocal8Bit(maps.readAll());
  EXPECT_TRUE(mapped.contains(tree.root() + "/usr/" QLR_LIBDIR "/libqlrmain.so." QLR_VERSION));
  EXPECT_TRUE(mapped.contains(tree.root() + "/usr/" QLR_LIBDIR "/qlr/libqlrgdi.so.0"));
  EXPECT_FALSE(mapped.contains(QLatin1String(QLR_BUILD_DIR)));

  // The window refuses to close while an operation still runs (the redraw after opening),
  // as it does for a user's click; a user clicks again.
  bool finished = false;
  while (!finished) {
    ASSERT_TRUE(Ask_Window_To_Close(x.display(), window.toUInt()));
    qlr.waitForFinished(5000);  // a user's pause before clicking again
    finished = qlr.state() == QProcess::NotRunning;
  }
  const std::string err = qlr.readAllStandardError().toStdString();
  ASSERT_TRUE(finished) << err;
  EXPECT_EQ(qlr.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(qlr.exitCode(), 0) << err;
  // An orderly close writes the settings, with the file among the recent ones.
  QFile settings(home.filePath(".config/Quillorant/settings.ini"));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << settings.fileName().toStdString();
  EXPECT_TRUE(settings.readAll().contains("alps trip.qlr"));
}

}  // namespace
