// A format added by one row of the table, and nothing else: the real open and save dialogs
// offer it (and "All supported files" takes its files), a file opens and saves through its
// reader and writer, Convert Files converts into it, and the desktop's list names its type.

#include "support/pick_file.h"
#include "fixture.h"

#include "files/batch_conversion.h"
#include "files/native_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

// "name;lat;lon" a line, one waypoint each.
FileFormat scriptedRow() {
  FileFormat f;
  f.name = "stk";
  f.openKinds = {".stk"};
  f.status = {0, "Reading a scripted file"};
  f.read = [](const QString& path, FormatRead&) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const QList<QByteArray> fields = line.split(';');
      if (fields.size() == 3) Add_Waypoint(QString::fromUtf8(fields[0]), fields[1].toDouble(), fields[2].toDouble());
    }
    return true;
  };
  f.saveEndings = {"stk"};
  f.savedWithoutAsking = f.replacedWhole = true;
  f.write = [](const QString& path, const ExportOptions&) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (int i = 1; i <= WaypointCount; ++i)
      file.write(WaypointName[i].toUtf8() + ';' + QByteArray::number(WaypointLat[i]) + ';' +
                 QByteArray::number(WaypointLon[i]) + '\n');
    return file.flush();
  };
  const FilterEntry entry{{0, "Scripted Files (*.stk)"}, "*.stk", 0};
  f.openFilter = {entry};
  f.saveFilter = {entry};
  f.holds = format_holds::Waypoints;
  f.mimeType = "application/x-scripted";
  return f;
}

constexpr const char* kEntry = "Scripted Files (*.stk) (*.stk)";

class FormatRow : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    formats.rows.push_back(scriptedRow());
    Install_Dialogs(nullptr);  // Qt's own, offscreen
  }

  // Runs act on the next file dialog once it is shown, after noting its name filters.
  void whenShown(std::function<void(QFileDialog*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      filters = dlg->nameFilters();
      act(dlg);
    });
    timer->start(10);
  }
  // Chooses our entry and the file named, and accepts.
  void choose(const QString& file) {
    whenShown([file](QFileDialog* dlg) {
      dlg->selectNameFilter(kEntry);
      Pick_File(dlg, file);
      QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
    });
  }
  QStringList filters;
};

TEST_F(FormatRow, OpenAndSaveAsOfferItAndGoThroughItsRow) {
  writeBytes(path("walk.stk"), "Spring;-23.5;-46.625\nHut;10;20\n");

  // Open: the entry is offered before all files, and all supported files take it too.
  choose(path("walk.stk"));
  ASSERT_TRUE(Open_Data_File(OpenRequest{{}, true}, true));
  ASSERT_GE(filters.size(), 3);
  EXPECT_TRUE(filters.front().startsWith("All supported files (")) << filters.front();
  EXPECT_TRUE(filters.front().contains(" *.stk")) << filters.front();
  EXPECT_EQ(filters[filters.size() - 2], kEntry);
  EXPECT_TRUE(filters.back().startsWith("All Files")) << filters.back();
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[2], "Hut");
  EXPECT_EQ(CurrentFileName, path("walk.stk"));
  EXPECT_EQ(link.statuses, QStringList{"Reading a scripted file..."});
  EXPECT_EQ(OpenFilterIndex, filters.size() - 2);  // the open filter's own numbering

  // Save As: the entry is the last one; a name typed bare takes its extension and its writer.
  choose("copy");
  ASSERT_TRUE(Save_Data_File(true, SaveMode::AskName));
  EXPECT_EQ(filters.back(), kEntry);
  EXPECT_EQ(SaveDialogFileType, filters.size());
  EXPECT_EQ(CurrentFileName, path("copy.stk"));
  EXPECT_EQ(bytesOf(path("copy.stk")), "Spring;-23.5;-46.625\nHut;10;20\n");
  EXPECT_EQ(DataModified, 0);
  // Saved again under its name without asking, as its row says.
  EXPECT_TRUE(Is_Saved_Without_Asking(path("copy.stk")));
  EXPECT_EQ(Save_Writer_Kind("x.stk", 1), "stk");
  EXPECT_TRUE(Open_Kinds().contains(".stk"));
  EXPECT_TRUE(Opened_Mime_Types().contains("application/x-scripted"));

  // Without its row, nothing of it is left.
  formats.rows.pop_back();
  EXPECT_FALSE(Open_Dialog_Filter().contains("stk"));
  EXPECT_FALSE(Save_File_Filter().contains("stk"));
  EXPECT_FALSE(Is_Save_Name_Accepted("x.stk"));
  EXPECT_FALSE(Open_Kinds().contains(".stk"));
}

TEST_F(FormatRow, ConvertFilesOffersItAndConvertsIntoIt) {
  const QString in = dir.filePath("in") + "/", out = dir.filePath("out") + "/";
  ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
  for (const char* name : {"a", "b"}) {
    Reset_Store();
    Add_Waypoint(QString("from ") + name, 1, 2);
    ASSERT_TRUE(Write_Native_File(in + name + ".qlr"));
  }
  Reset_Store();
  CurrentFileName.clear();

  convfiles w;
  whenShown([&](QFileDialog* dlg) {
    Pick_File(dlg, in + "a.qlr");
    QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
  });
  w.Command3_Click();
  EXPECT_TRUE(filters.contains(kEntry)) << filters.join(", ").toStdString();
  choose(out + "File.stk");
  w.Command4_Click();
  EXPECT_EQ(filters.back(), kEntry);
  EXPECT_EQ(w.OriginExtension, "qlr");
  EXPECT_EQ(w.TargetExtension, "stk");

  w.Convert_Files();
  ASSERT_EQ(w.List1->count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(w.List1->item(i)->text().contains(UIText[1082])) << w.List1->item(i)->text();
  EXPECT_EQ(bytesOf(out + "a.stk"), "from a;1;2\n");
  EXPECT_EQ(bytesOf(out + "b.stk"), "from b;1;2\n");
}

// A row is given the file it reads or writes; the document is named after it only once the
// read or the write succeeded, and a failed one leaves the name it had.
using DocumentName = DispatchTest;

TEST_F(DocumentName, TakesTheFilesNameOnlyOnceItWasReadOrWritten) {
  ScriptedFormats& t = Scripted_Formats();
  QStringList seen;  // the document's name while the row works, and the file it was given
  bool works = true;
  t.readNative = [&](const QString& path, std::int32_t&, bool) {
    seen << CurrentFileName + " < " + QFileInfo(path).fileName();
    return works;
  };
  t.writeNative = [&](const QString& path) {
    seen << CurrentFileName + " > " + QFileInfo(path).fileName().left(14);
    QFile f(path);
    return works && f.open(QIODevice::WriteOnly) && f.write("x") == 1;
  };
  writeBytes(path("a.qlr"), "x");

  CurrentFileName.clear();
  works = false;
  EXPECT_FALSE(Open_Data_File(OpenRequest{{path("a.qlr")}, true}, true));
  EXPECT_EQ(CurrentFileName, QString());
  works = true;
  EXPECT_TRUE(Open_Data_File(OpenRequest{{path("a.qlr")}, true}, true));
  EXPECT_EQ(CurrentFileName, path("a.qlr"));

  // Save As a new name: written beside it first, then the document takes it.
  DataModified = -1;
  works = false;
  dialogs.Answer_File(chosen({path("b.qlr")}));
  EXPECT_FALSE(Save_Data_File(true, SaveMode::AskName));
  EXPECT_EQ(CurrentFileName, path("a.qlr"));
  works = true;
  dialogs.Answer_File(chosen({path("b.qlr")}));
  EXPECT_TRUE(Save_Data_File(true, SaveMode::AskName));
  EXPECT_EQ(CurrentFileName, path("b.qlr"));
  EXPECT_EQ(bytesOf(path("b.qlr")), "x");

  const QString a = path("a.qlr");
  EXPECT_EQ(seen, (QStringList{" < a.qlr", " < a.qlr", a + " > .b.qlr.saving-", a + " > .b.qlr.saving-"}));
}

}  // namespace
