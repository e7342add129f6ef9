/*
 * Each test runs against two temporary folders named through environment variables, which must be
 * set before Load_Settings looks for the file. The texts and settings are loaded next, and then
 * message boxes go to a scripted recorder. A test fills the global data arrays by assigning to
 * waypoints and points, opens the dialog, and asks which messages appeared. Teardown destroys the
 * dialog while the recorder is still in place.
 */
#include "options_fixture.h"

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/registry.h"
#include "settings/hovertip_dialog.h"
#include "settings/store.h"

#include <QApplication>
#include <QFile>

namespace {

// The message numbers whose first text entry tells them apart.
struct Known {
  int number;
  int text;
};
const Known kKnown[] = {{7, 894}, {8, 895}, {9, 896}, {27, 922}, {28, 923}, {30, 926}, {58, 972}};

}  // namespace

// Entries start at index 1, so two waypoints need arrays of at least three. The arrays grow but
// never shrink; an empty list sets the count to 0 and leaves older entries beyond it.
DataWaypoints& DataWaypoints::operator=(std::initializer_list<TestWaypoint> list) {
  const size_t size = list.size() + 1;
  for (auto* v : {&WaypointName, &WaypointComment})
    if (v->size() < size) v->resize(size);
  for (auto* v : {&WaypointLat, &WaypointLon})
    if (v->size() < size) v->resize(size);
  std::int32_t i = 0;
  for (const TestWaypoint& w : list) {
    ++i;
    WaypointName[size_t(i)] = w.name;
    WaypointComment[size_t(i)] = w.comment;
    WaypointLat[size_t(i)] = w.lat;
    WaypointLon[size_t(i)] = w.lon;
  }
  WaypointCount = i;
  return *this;
}

DataPoints& DataPoints::operator=(std::int32_t count) {
  PointCount = count;
  return *this;
}

void OptionsTest::SetUp() {
  ASSERT_TRUE(config.isValid());
  ASSERT_TRUE(home.isValid());
  qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
  qputenv("QLR_HOME", home.path().toUtf8());
  qputenv("QLR_SECRETS", "file");
  registry::closeAll();
  keptTrackColours_ = TrackColourTable;
  waypoints = {};
  points = 0;
  Load_English_Texts();
  Load_Settings();
  // The user grid as the settings left it, in the library too.
  qlrlib::LoadUserGridVars(0, UserGridOrigin);
  qlrlib::LoadUserGridVars(2, UserGridFalseEasting);
  qlrlib::LoadUserGridVars(3, UserGridFalseNorthing);
  qlrlib::LoadUserGridVars(4, UserGridScale);
  scoped = std::make_unique<ScopedDialogs>(dialogs);
  // The hover-tip settings window opened from the dialog is noted and closed.
  dialogs.Drive_Windows_Of<confdica>([this](confdica& window) {
    calls << QStringLiteral("openHoverTipSettings");
    window.reject();
  });
}

void OptionsTest::TearDown() {
  if (dialog) dialog->hide();
  dialog.reset();
  scoped.reset();
  waypoints = {};
  points = 0;
  TrackColourTable = keptTrackColours_;
  registry::closeAll();
  qunsetenv("QLR_HOME");
}

options& OptionsTest::Open() {
  // The assignment below builds the new dialog before it destroys the old one, so the old one is
  // hidden first.
  if (dialog) dialog->hide();
  dialog = std::make_unique<options>();
  dialog->show();
  return *dialog;
}

// The position in seen outlives the call, so a message is reported once. Other kinds of dialog are
// passed over, and a message that matches no entry of kKnown gives -1, so it still counts.
std::vector<int> OptionsTest::Messages() {
  std::vector<int> numbers;
  const auto& shown = dialogs.shown();
  for (; seen < shown.size(); ++seen) {
    if (shown[seen].kind != ScriptedDialogs::Shown::Kind::Message) continue;
    int number = -1;
    for (const Known& k : kKnown)
      if (shown[seen].message.text.startsWith(UIText[size_t(k.text)])) number = k.number;
    numbers.push_back(number);
  }
  return numbers;
}

void OptionsTest::Write_List_File(const QByteArray& text) {
  QFile f(home.filePath(QStringLiteral("qlrpro.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

QByteArray OptionsTest::List_File() const {
  QFile f(home.filePath(QStringLiteral("qlrpro.ini")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
