// The batch conversion window over real folders: every file converted and listed, the
// variant of the target type, abort, replaced targets, and failed reads that leave targets.

#include "fixture.h"

#include "files/batch_conversion.h"
#include "files/native_file.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Adds an input and an output folder to the dispatch fixture. Tests fill the first with small
// files, run convfiles on it, then judge the list lines and what lies in the second.
class Batch : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(origin()) && QDir().mkpath(target()));
  }
  // Both folder names end in a slash, so tests append a file name directly.
  QString origin() const { return dir.filePath("in") + "/"; }
  QString target() const { return dir.filePath("out") + "/"; }

  // A native file with one waypoint named after the file.
  void nativeFile(const QString& file, const QString& waypoint) {
    // The store is shared state: the first reset keeps earlier waypoints out of the file, the last
    // keeps this one from passing for the result of a later conversion.
    Reset_Store();
    Add_Waypoint(waypoint, 1, 2);
    ASSERT_TRUE(Write_Native_File(file));
    Reset_Store();
  }
  static QStringList lines(const convfiles& w) {
    QStringList l;
    for (int i = 0; i < w.List1->count(); ++i) l << w.List1->item(i)->text();
    return l;
  }
};

TEST_F(Batch, ChoicesThenEveryFileConverted) {
  nativeFile(origin() + "a.qlr", "from a");
  nativeFile(origin() + "b.qlr", "from b");
  nativeFile(origin() + "c.qlr", "from c");
  // The extension qlr2 begins with qlr, so this file shows that the whole extension must match.
  // The b.qlz below is in the way of a real target.
  writeBytes(origin() + "skip.qlr2", "x");
  writeBytes(target() + "b.qlz", "old target");
  convfiles w;
  EXPECT_EQ(BatchConversionMode, -1);
  EXPECT_EQ(w.windowTitle(), "Convert Files");
  w.Convert_Files();  // nothing chosen yet
  EXPECT_EQ(w.List1->count(), 0);

  // Both answers are scripted before the clicks and used in click order: origin first, then
  // target. The second number of the target answer ends up in SaveDialogFileType.
  dialogs.Answer_File(chosen({origin() + "a.qlr"}, 1));
  dialogs.Answer_File(chosen({target() + "File.qlz"}, 2));
  w.Command3_Click();
  w.Command4_Click();
  EXPECT_EQ(w.OriginExtension, "qlr");
  EXPECT_EQ(w.TargetExtension, "qlz");
  // Of the chosen file only folder and extension count: picking a.qlr alone still converts b and
  // c.
  EXPECT_EQ(w.Text1->text(), origin());
  EXPECT_EQ(w.Text2->text(), target());
  EXPECT_EQ(SaveDialogFileType, 2);
  w.Convert_Files();
  EXPECT_EQ(lines(w), (QStringList{"1 : a.qlr -> qlz", "2 : b.qlr -> qlz", "3 : c.qlr -> qlz"}));
  EXPECT_EQ(fileDialogs(), 2) << "no dialog during the conversion";
  EXPECT_EQ(messages(), QStringList{});
  for (const char* n : {"a", "b", "c"}) {
    Reset_Store();
    // The reset before each open means a count of 1 can come only from this file.
    ASSERT_TRUE(Open_Data_File(OpenRequest{{target() + n + ".qlz"}, true}, false)) << n;
    ASSERT_EQ(WaypointCount, 1);
    EXPECT_EQ(WaypointName[1], QString("from ") + n) << "the old target is replaced";
  }
  EXPECT_FALSE(QFileInfo::exists(target() + "skip.qlz"));
  EXPECT_EQ(PointCount, 0);
  w.close();
  EXPECT_EQ(BatchConversionMode, 0);
}

TEST_F(Batch, FailedReadLeavesTheTargetAndTheBatchGoesOn) {
  nativeFile(origin() + "a.qlr", "from a");
  writeBytes(origin() + "b.qlr", "damaged");
  nativeFile(origin() + "c.qlr", "from c");
  nativeFile(target() + "b.qlr", "good old b");
  // Origin and target share the extension here, so only the folder separates the two b.qlr files.
  // The bytes are taken before the run to compare afterwards.
  const QByteArray goodOld = bytesOf(target() + "b.qlr");
  convfiles w;
  w.OriginFolder = origin();
  w.OriginExtension = "qlr";
  w.TargetFolder = dir.filePath("out");  // gets its separator
  w.TargetExtension = "qlr";
  w.Convert_Files();
  EXPECT_EQ(lines(w).size(), 3);
  EXPECT_EQ(messages().size(), 1) << "the reader's own message";
  EXPECT_EQ(bytesOf(target() + "b.qlr"), goodOld);
  EXPECT_TRUE(QFileInfo::exists(target() + "a.qlr"));
  EXPECT_TRUE(QFileInfo::exists(target() + "c.qlr"));
}

// A damaged GPX among good ones: it is listed as not converted, with the reader's reason,
// and nothing is written for it; the others are converted.
TEST_F(Batch, ADamagedFileIsListedAsFailedWithItsReason) {
  const QByteArray good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                          "<wpt lat=\"-23.5\" lon=\"-46.6\"><name>A</name></wpt>\n"
                          "<wpt lat=\"-23.6\" lon=\"-46.7\"><name>B</name></wpt>\n</gpx>\n";
  writeBytes(origin() + "a.gpx", good);
  writeBytes(origin() + "b.gpx", good);
  writeBytes(origin() + "cut.gpx", good.left(good.indexOf("<wpt lat=\"-23.6\"")));
  convfiles w;
  w.OriginFolder = origin();
  w.OriginExtension = "gpx";
  w.TargetFolder = target();
  w.TargetExtension = "kml";
  w.Convert_Files();
  const QStringList l = lines(w);
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[0], "1 : a.gpx -> kml");
  EXPECT_EQ(l[1], "2 : b.gpx -> kml");
  EXPECT_EQ(l[2], "3 : cut.gpx -> kml : Error (The file is damaged and was read only in part. cut.gpx, line 4 "
                  "no element found Read before the fault: 0 points, 1 waypoints Save the data read under a new "
                  "name; the damaged file is kept as it is.)");
  EXPECT_EQ(messages().size(), 1) << "the reader's own message, shown as well";
  EXPECT_TRUE(QFileInfo::exists(target() + "a.kml"));
  EXPECT_TRUE(QFileInfo::exists(target() + "b.kml"));
  EXPECT_FALSE(QFileInfo::exists(target() + "cut.kml"));
}

TEST_F(Batch, AbortStopsAfterTheFileInProgress) {
  for (const char* n : {"a", "b", "c"}) nativeFile(origin() + n + ".qlr", n);
  convfiles w;
  w.OriginFolder = origin();
  w.OriginExtension = "qlr";
  w.TargetFolder = target();
  w.TargetExtension = "qlz";
  int reads = 0;
  // The wrapper counts reads and passes each on to the real reader, so b is read in full after the
  // abort request. It is listed but not written, and c is never started.
  Scripted_Formats().readNative = [&](const QString& path, std::int32_t& last, bool fresh) {
    if (++reads == 2) w.Command5_Click();  // Abort while b is being read
    return Read_Native_File(path, last, fresh);
  };
  w.Convert_Files();
  EXPECT_EQ(lines(w), (QStringList{"1 : a.qlr -> qlz", "2 : b.qlr -> qlz"}));
  EXPECT_TRUE(QFileInfo::exists(target() + "a.qlz"));
  EXPECT_FALSE(QFileInfo::exists(target() + "b.qlz"));
  EXPECT_FALSE(w.Converting);

  // An empty origin: nothing at all.
  w.OriginExtension = "txt";
  w.Convert_Files();
  // The two lines of the aborted run are gone: a run clears the list even when no file matches.
  EXPECT_EQ(w.List1->count(), 0);
}

TEST_F(Batch, TargetFileTypePicksTheTextVariant) {
  nativeFile(origin() + "a.qlr", "from a");
  // Both types write a.txt, so the extension cannot decide the layout; the type from the target
  // dialog does. The second pass replaces the first one's file.
  for (int type : {18, 5}) {
    convfiles w;
    w.OriginFolder = origin();
    w.OriginExtension = "qlr";
    dialogs.Answer_File(chosen({target() + "File.txt"}, type));
    w.Command4_Click();
    w.Convert_Files();
    const QByteArray text = bytesOf(target() + "a.txt").trimmed();
    EXPECT_TRUE(text.startsWith(type == 18 ? "Datum" : "Version")) << type << text.left(30).toStdString();
  }
}

TEST_F(Batch, EscAndCloseDuringConversionAskForTheStop) {
  convfiles w;
  // Setting the flag by hand puts the window in the state of a running conversion without files.
  w.Converting = true;
  w.reject();
  EXPECT_EQ(LinkAbortRequested, -1);
  // Cleared so that the next check sees the request made by close() and not the one left by
  // reject().
  LinkAbortRequested = 0;
  w.show();
  EXPECT_FALSE(w.close());
  EXPECT_EQ(LinkAbortRequested, -1);
  EXPECT_EQ(BatchConversionMode, -1);
  w.Converting = false;
  EXPECT_TRUE(w.close());
  EXPECT_EQ(BatchConversionMode, 0);
}

}  // namespace
