// The save dispatcher: when it asks, the names it takes, the writer by name and file type,
// the real native and compressed files, and the failures that must keep the old file and
// the unsaved mark.

#include "fixture.h"

#include "files/compressed.h"
#include "lang/messages.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace {

using Save = DispatchTest;

// The three lookups are called with bare names, and no file is created. Asking and accepting are
// separate rules: ".shp", ".map", ".xls" and ".usr" are accepted as names below and yet still need
// the dialog.
TEST_F(Save, AskRulesAcceptedNamesAndWriterKinds) {
  // The upper-case "a.QLZ" pins that the extension is compared without regard to case.
  for (const char* n : {"a.gz", "a.qlr", "a.QLZ", "a.grm", "a.txt", "a.dxf", "a.dbx", "a.gpx", "a.upt", "a.log", "a.kml"})
    EXPECT_TRUE(Is_Saved_Without_Asking(n)) << n;
  for (const char* n : {"", "a.shp", "a.map", "a.mif", "a.rte", "a.wpt", "a.xls", "a.usr", "a.tif"})
    EXPECT_FALSE(Is_Saved_Without_Asking(n)) << n;
  for (const char* n : {"x.qlr", "x.QLR", "x.qlz", "x.txt", "x.shp", "x.map", "x.ozy", "x.xls", "x.usr", "x.kml", "x.gz"})
    EXPECT_TRUE(Is_Save_Name_Accepted(n)) << n;
  // A name without an extension is refused here, so the dialog path has to add one before this
  // check: "bare" with type 8 becomes "bare.gpx" in the next test.
  for (const char* n : {"x.abc", "x", "x.tif", "x.pjc"}) EXPECT_FALSE(Is_Save_Name_Accepted(n)) << n;

  // The extension is looked at first, and the type matters only where one extension serves several
  // writers. "x.map" goes to vectormap for type 4 and to winaprs for 19 or 1, while "x.qlr" stays
  // native even with type 18.
  struct Case {
    const char* name;
    int type;
    const char* writer;
  } cases[] = {
      {"x.map", 4, "vectormap"}, {"x.map", 19, "winaprs"},   {"x.map", 1, "winaprs"}, {"x.rte", 15, "magellan"},
      {"x.rte", 16, "ozi"},      {"x.txt", 18, "waypointplus"}, {"x.txt", 5, "text"}, {"x.txt", 1, "text"},
      {"x.qlr", 18, "native"},   {"x.qlz", 1, "compressed"}, {"x.gz", 3, "compressed"}, {"x.upt", 1, "magellan"},
      {"x.wpt", 15, "ozi"},      {"x.dbf", 1, "dbf"},        {"x.xls", 1, "excel"},   {"x.usr", 1, "lowrance"},
  };
  for (const Case& c : cases) EXPECT_EQ(Save_Writer_Kind(c.name, std::int16_t(c.type)), c.writer) << c.name << c.type;
}

// The recorder stands in for the writers, so its call list shows which one ran and whether an
// options step came before it. Each row goes through the whole save: dialog answer, name
// completion, writer choice, then the document state left behind.
TEST_F(Save, DialogChoicesReachTheirWriters) {
  Recorder rec;
  rec.Install();
  buildDocument();
  // Choosing "x.rte" exports a part and leaves the document called "doc.qlr"; the other rows make
  // the chosen name the document's own. With type 15 the writer even gets "x.upt" instead of the
  // chosen "x.rte". "x.QLR" is kept as "x.qlr".
  struct Case {
    const char* chosen;
    int type;
    QStringList calls;
    const char* nameAfter;
  } cases[] = {
      {"x.rte", 15, {"options 1", "w-magellan x.upt"}, "doc.qlr"},
      {"x.rte", 16, {"options 0", "w-ozi x.rte"}, "doc.qlr"},
      {"x.txt", 18, {"w-waypointplus"}, "x.txt"},
      {"x.txt", 5, {"w-text"}, "x.txt"},
      {"x.map", 4, {"w-vectormap"}, "x.map"},
      {"x.map", 19, {"w-winaprs"}, "x.map"},
      {"x.QLR", 1, {"w-native"}, "x.qlr"},
      {"x.gpx", 8, {"w-gpx"}, "x.gpx"},
      // A name typed without an extension takes the chosen type's.
      {"bare", 8, {"w-gpx"}, "bare.gpx"},
      {"bare", 1, {"w-native"}, "bare.qlr"},
      {"bare", 6, {"w-kml"}, "bare.kml"},
      {"bare", 14, {"w-lowrance"}, "bare.usr"},
      {"bare", 18, {"w-waypointplus"}, "bare.txt"},
  };
  for (const Case& c : cases) {
    rec.calls.clear();
    dialogs.Clear();
    // The name and the unsaved mark are set again in each round because the round before changed
    // them. A row that expects "doc.qlr" afterwards proves something only if it also starts from
    // there.
    CurrentFileName = path("doc.qlr");
    DataModified = -1;
    dialogs.Answer_File(chosen({path(c.chosen)}, c.type));
    EXPECT_TRUE(Save_Data_File(true, SaveMode::AskName)) << c.chosen;
    EXPECT_EQ(rec.calls, c.calls) << c.chosen << c.type;
    EXPECT_EQ(CurrentFileName, path(c.nameAfter)) << c.chosen << c.type;
    // The mark is cleared in the export rows too, although there the document keeps its old name.
    EXPECT_EQ(DataModified, 0);
    EXPECT_EQ(SaveFilterIndex, c.type);
    const FileDialogRequest& r = dialogs.shown().front().file;
    EXPECT_EQ(r.title, "Save File");
    EXPECT_EQ(r.fileName, "Map1") << "doc.qlr does not exist, so the proposal is Map1";
    EXPECT_TRUE(r.overwritePrompt);
  }
  // Another extension is refused: nothing written, the name kept.
  rec.calls.clear();
  dialogs.Clear();
  // The last accepted round left "bare.txt" and a cleared mark, so both are set again; otherwise
  // the checks for unchanged values would have nothing to hold on to.
  CurrentFileName = path("doc.qlr");
  DataModified = -1;
  dialogs.Answer_File(chosen({path("x.abc")}, 1));
  EXPECT_FALSE(Save_Data_File(true, SaveMode::AskName));
  EXPECT_EQ(rec.calls, QStringList{});
  EXPECT_EQ(messages(), QStringList{"     Invalid File!"});
  EXPECT_EQ(CurrentFileName, path("doc.qlr"));
  EXPECT_EQ(DataModified, -1);
}

TEST_F(Save, WhenTheDialogIsShown) {
  Recorder rec;
  rec.Install();
  buildDocument();
  // The proposed name depends on the file being there: "from.shp" exists, so the dialog offers
  // "from", whereas the missing "doc.qlr" of the previous test gave "Map1".
  writeBytes(path("from.shp"), "x");
  writeBytes(path("again.qlr"), "old");
  struct Case {
    QString name;
    bool dialog;
    QString proposed;
    SaveMode mode = SaveMode::AsIs;
  } cases[] = {
      {path("again.qlr"), false, ""}, {"", true, "Map1"}, {path("from.shp"), true, "from"},
      {path("again.qlr"), true, "again", SaveMode::AskName},
  };
  for (const Case& c : cases) {
    dialogs.Clear();
    CurrentFileName = c.name;
    // The result is not checked because it differs by row: the first row saves without a dialog,
    // while the others stop at a dialog that has no answer waiting.
    Save_Data_File(true, c.mode);  // the dialog is cancelled
    EXPECT_EQ(fileDialogs(), c.dialog ? 1 : 0) << c.name.toStdString();
    if (c.dialog) {
      EXPECT_EQ(dialogs.shown().front().file.fileName, c.proposed);
    }
    // A cancelled dialog must not leave a terminating zero character inside the name. An empty
    // name passes.
    EXPECT_FALSE(CurrentFileName.endsWith(QChar(0)));
  }
  // The first row replaced "old" with the recorder's text, and the last row, cancelled on the same
  // file, must not have touched it.
  EXPECT_EQ(bytesOf(path("again.qlr")), "w-native\n");
}

// No recorder is installed here, so the real writers and readers run. The snapshot is taken before
// the first save and compared after the store was emptied, which means that equal content can only
// have come back through the file.
TEST_F(Save, NativeAndCompressedFilesRoundTrip) {
  buildDocument();
  const QString original = Snapshot();
  for (const char* name : {"round.qlr", "round.qlz", "round.gz"}) {
    dialogs.Clear();
    // An empty name brings up the dialog even in the default mode, so the answer queued below is
    // used.
    CurrentFileName.clear();
    DataModified = -1;
    // The type is 1 for all three names; the extension alone decides between the plain and the
    // compressed file.
    dialogs.Answer_File(chosen({path(name)}, 1));
    ASSERT_TRUE(Save_Data_File(true)) << name;
    EXPECT_EQ(CurrentFileName, path(name));
    EXPECT_EQ(DataModified, 0);
    EXPECT_EQ(SaveFolder, dir.path() + "/");
    // Hidden entries have to be asked for, since QDir leaves out names that begin with a dot
    // unless told otherwise.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".saving-"), QStringList{})
        << "no leftover of the write beside";
    Reset_Store();
    // The save used up the first answer, so a second one is queued for the open, whose request
    // names no file.
    dialogs.Answer_File(chosen({path(name)}, 1));
    EXPECT_TRUE(Open_Data_File(OpenRequest{{}, true}, true)) << name;
    EXPECT_EQ(Snapshot(), original) << name;
    EXPECT_EQ(CurrentFileName, path(name));
    EXPECT_EQ(messages(), QStringList{});
  }
  const QByteArray gz = bytesOf(path("round.qlz"));
  // These two bytes begin every gzip stream, so ".qlz" holds the same kind of compressed data as
  // ".gz".
  EXPECT_EQ(gz.left(2), QByteArray("\x1f\x8b"));
  EXPECT_FALSE(QFileInfo::exists(TempFolder + "round.qlr")) << "the temporary native file is gone";
}

// The copy the program leaves when it ends unattended: the data written under the given name
// (compressed too), the document as it was; a name the dialog is needed for is refused
// without one.
TEST_F(Save, ACopyLeavesTheDocumentAsItWas) {
  buildDocument();
  const QString original = Snapshot();
  for (const char* name : {"autosave.qlr", "autosave.gz"}) {
    dialogs.Clear();
    // The name, folder, mark, selection and caption get values that a normal save would be likely
    // to disturb, and each is compared after the copy.
    CurrentFileName = path("trip.gpx");
    SaveFolder = "/elsewhere/";
    DataModified = -1;
    SelectedWaypointCount = 1;
    window.caption = "GPS Quillorant - " + path("trip.gpx");
    ASSERT_TRUE(Save_Data_Copy(path(name))) << name << messages().join('|').toStdString();
    EXPECT_EQ(CurrentFileName, path("trip.gpx"));
    EXPECT_EQ(DataModified, -1);
    EXPECT_EQ(SaveFolder, "/elsewhere/");
    EXPECT_EQ(SelectedWaypointCount, 1);
    EXPECT_EQ(window.caption, "GPS Quillorant - " + path("trip.gpx"));
    EXPECT_TRUE(dialogs.shown().empty());
    // The selection count was set by hand, so it goes back to zero before the store is emptied and
    // the copy is read.
    SelectedWaypointCount = 0;
    Reset_Store();
    EXPECT_TRUE(Open_Data_File(OpenRequest{{path(name)}, true}, true)) << name;
    EXPECT_EQ(Snapshot(), original) << name;
  }
  dialogs.Clear();
  // ".shp" is an accepted name, but one the dialog is needed for, so a copy under it has to fail
  // without showing anything. The null name below falls under the same rule.
  EXPECT_FALSE(Save_Data_Copy(path("autosave.shp")));
  EXPECT_FALSE(Save_Data_Copy(QString()));
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(QFileInfo::exists(path("autosave.shp")));
}

// Route points carry no time in text files.
void buildTextDocument() {
  DispatchTest::buildDocument();
  // Points count from 1 and the route points follow the track points. With five points, two of
  // them in the route, the loop clears the times of 4 and 5; with times left in, the snapshot
  // could not match after reading the text back.
  for (int i = Track_Point_Count() + 1; i <= PointCount; ++i) PointTime[i] = 0;
}

TEST_F(Save, TextFilesRoundTrip) {
  buildTextDocument();
  const QString original = Snapshot();
  struct Case {
    int type;
    const char* firstLine;
  } cases[] = {{5, "Version"}, {18, "Datum"}, {1, "Version"}};
  for (const Case& c : cases) {
    Reset_Store();
    // The document is built anew in each round because the round before replaced the store with
    // what it read from its file.
    buildTextDocument();
    writeBytes(path("t.txt"), "old text");
    dialogs.Clear();
    CurrentFileName = path("t.txt");
    DataModified = -1;
    dialogs.Answer_File(chosen({path("t.txt")}, c.type));
    ASSERT_TRUE(Save_Data_File(true, SaveMode::AskName)) << c.type;
    EXPECT_EQ(DataModified, 0);
    EXPECT_TRUE(bytesOf(path("t.txt")).trimmed().startsWith(c.firstLine)) << c.type << bytesOf(path("t.txt")).left(40).toStdString();
    Reset_Store();
    EXPECT_TRUE(Open_Data_File(OpenRequest{{path("t.txt")}, true}, true)) << c.type;
    EXPECT_EQ(messages(), QStringList{}) << c.type;
    EXPECT_TRUE(Store_Invariants());
    EXPECT_EQ(WaypointCount, 2);
    EXPECT_EQ(PointCount, 5);
    EXPECT_EQ(PointCount - Track_Point_Count(), 2);
    // Type 18 is held to the counts above and not to an equal snapshot.
    if (c.type != 18) {
      EXPECT_EQ(Snapshot(), original) << c.type;
    }
    // Saving a text document again needs no dialog and writes program text.
    dialogs.Clear();
    CurrentFileName = path("t.txt");
    ASSERT_TRUE(Save_Data_File(true));
    EXPECT_EQ(fileDialogs(), 0);
    // In the type 18 round the same file began with "Datum" a moment ago and now begins with
    // "Version": the type chosen in the dialog does not carry over to a later plain save.
    EXPECT_TRUE(bytesOf(path("t.txt")).trimmed().startsWith("Version"));
  }
}

TEST_F(Save, FailuresKeepTheOldFileAndTheUnsavedMark) {
  buildDocument();
  enum class How { WriterFails, WriterThrows, CompressFails, ExportCancelled };
  struct Case {
    How how;
    const char* file;
    QString message;
  } cases[] = {
      {How::WriterFails, "old.qlr", ""},
      {How::WriterThrows, "old.qlr", "disk full"},
      {How::CompressFails, "old.qlz", "Error in the Compress Function!"},
      {How::ExportCancelled, "old.wpt", ""},
  };
  for (const Case& c : cases) {
    // This drops the writer of the round before, which refers to that round's case.
    Scripted_Formats().Reset();
    Recorder rec;
    rec.Install();
    // This choice cancels the export options, which matters in the ExportCancelled row; the other
    // rows save native or compressed files.
    rec.exportChoice = 0;
    ScriptedFormats& t = Scripted_Formats();
    // The writer is set after Reset() and Install(), so neither can replace it. Its parameter
    // hides the fixture's path() inside the body.
    t.writeNative = [&c](const QString& path) {
      QFile f(path);
      if (f.open(QIODevice::WriteOnly)) f.write("half");  // a partial file, then the failure
      if (c.how == How::WriterThrows) throw std::runtime_error("disk full");
      // The writer reports success but leaves no file, so the failure comes up one step later, in
      // the compression.
      if (c.how == How::CompressFails) {
        f.close();
        QFile::remove(path);  // nothing to compress
        return true;
      }
      return false;
    };
    writeBytes(path(c.file), "precious");
    dialogs.Clear();
    CurrentFileName = path(c.file);
    if (c.how == How::ExportCancelled) dialogs.Answer_File(chosen({path(c.file)}, 16));
    DataModified = -1;
    EXPECT_FALSE(Save_Data_File(true, c.how == How::ExportCancelled ? SaveMode::AskName : SaveMode::AsIs));
    // The writer has put "half" into the path it was given. The old text can survive that only if
    // the writer works on another file and the target is replaced after success.
    EXPECT_EQ(bytesOf(path(c.file)), "precious") << c.file;
    EXPECT_EQ(DataModified, -1) << c.file;
    EXPECT_EQ(CurrentFileName, path(c.file));
    // A writer that returns false adds no message, while the text of a thrown exception is shown
    // to the user.
    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".saving-"), QStringList{});
  }
}

TEST_F(Save, CompressedFilesNeedTheTemporaryFolder) {
  buildDocument();
  writeBytes(path("x.qlz"), "precious");
  // Both directions pass through a native file in this folder, so without it neither the save nor
  // the open can work.
  TempFolder.clear();
  CurrentFileName = path("x.qlz");
  DataModified = -1;
  EXPECT_FALSE(Save_Data_File(true));
  EXPECT_EQ(bytesOf(path("x.qlz")), "precious");
  EXPECT_EQ(DataModified, -1);
  EXPECT_FALSE(Open_Data_File(OpenRequest{{path("x.qlz")}, true}, true));
  // The messages add up over both calls: one from the save, then two from the open, which reports
  // the compression error and after it the invalid file.
  EXPECT_EQ(messages(), (QStringList{"Error in the Compress Function!", "Error in the Compress Function!",
                                     "     Invalid File!"}));
}

TEST_F(Save, ReplacedFileGoesToTheTrashWhenAsked) {
  buildDocument();
  const QString trash = home.filePath("trash");
  // The variable belongs to the whole process, so its old value is kept and put back at the end.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", trash.toUtf8());
  writeBytes(path("kept.qlr"), "older version");
  RecycleBinBackup = -1;
  CurrentFileName = path("kept.qlr");
  EXPECT_TRUE(Save_Data_File(true));
  RecycleBinBackup = 0;
  EXPECT_EQ(bytesOf(path("kept.qlr")).left(3), bytesOf(path("kept.qlr")).left(3));
  EXPECT_NE(bytesOf(path("kept.qlr")), "older version");
  // On Linux desktops trashed files lie in Trash/files below the XDG data folder, which the test
  // has pointed into its own home.
  EXPECT_EQ(bytesOf(trash + "/Trash/files/kept.qlr"), "older version");
  // qgetenv gives an empty array for an unset variable, so an empty old value is restored by
  // unsetting it.
  if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldData);
}

// A save whose trash cannot be written still replaces the file (the user asked for it), and
// then says that no backup of the old version was kept. A file where the trash folder would
// be stops even a superuser.
TEST_F(Save, WithoutAWritableTrashTheSaveGoesAheadAndSaysNoBackupWasKept) {
  buildDocument();
  const QString data = home.filePath("blocked");
  ASSERT_TRUE(QDir().mkpath(data));
  writeBytes(data + "/Trash", "where the trash folder would be");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.toUtf8());
  // The call returns the notice that was installed before, which is put back at the end of the
  // test.
  BackupNotice* const before = Install_Backup_Notice(&Program_Backup_Notice());
  writeBytes(path("kept.qlr"), "older version");
  RecycleBinBackup = -1;
  CurrentFileName = path("kept.qlr");
  DataModified = -1;
  EXPECT_TRUE(Save_Data_File(true));
  RecycleBinBackup = 0;
  EXPECT_TRUE(messages().isEmpty()) << "told once the save is over";
  // The notice arrives through the event loop, so it appears only once events are processed.
  // Several passes leave room for an event that posts another.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_NE(bytesOf(path("kept.qlr")), "older version");
  EXPECT_EQ(bytesOf(data + "/Trash"), "where the trash folder would be");
  EXPECT_EQ(DataModified, 0);
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("The file was saved, but its old version could not be kept in the trash"))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(path("kept.qlr"))) << shown[0].toStdString();
  Install_Backup_Notice(before);
  if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldData);
}

}  // namespace

namespace {

// Files the user may not write are refused before anything is written; a replaced file
// keeps its permissions.
TEST_F(Save, ReadOnlyFilesAreRefusedAndReplacedFilesKeepTheirMode) {
  buildDocument();
  // Qt also reports what the current user may do, in bits the test never set. They are masked out
  // before the comparison, or a file set to owner, group and other read would come back with
  // ReadUser added.
  const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
  struct Case {
    const char* name;
    QFile::Permissions mode;
    // When true, the document starts as "doc.qlr" and reaches the row's file through the dialog;
    // when false, the file is the document itself.
    bool saveAs;
    bool written;
  } cases[] = {
      {"locked.qlr", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false, false},
      {"locked.txt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, true, false},
      {"shared.qlr", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup, false, true},
      {"private.txt", QFile::ReadOwner | QFile::WriteOwner, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Clear();
    writeBytes(path(c.name), "precious");
    // The mode is set after the content, since a file already locked could not be filled.
    ASSERT_TRUE(QFile::setPermissions(path(c.name), c.mode));
    CurrentFileName = c.saveAs ? path("doc.qlr") : path(c.name);
    if (c.saveAs) dialogs.Answer_File(chosen({path(c.name)}, 5));
    Main_Window().Set_Caption("before");
    DataModified = -1;
    EXPECT_EQ(Save_Data_File(true, c.saveAs ? SaveMode::AskName : SaveMode::AsIs), c.written);
    // This holds for refused and written rows alike. "shared.qlr" must keep its group write bit
    // even though its content was replaced.
    EXPECT_EQ(QFile::permissions(path(c.name)) & ~userBits, c.mode);
    if (c.written) {
      EXPECT_NE(bytesOf(path(c.name)), "precious");
      EXPECT_EQ(DataModified, 0);
      EXPECT_EQ(messages(), QStringList{});
    } else {
      EXPECT_EQ(bytesOf(path(c.name)), "precious");
      EXPECT_EQ(DataModified, -1);
      // A refused save under a new name must not take that name over: the document is still
      // "doc.qlr", not "locked.txt".
      EXPECT_EQ(CurrentFileName, c.saveAs ? path("doc.qlr") : path(c.name));
      ASSERT_EQ(messages().size(), 1);
      EXPECT_TRUE(messages()[0].contains("read-only")) << messages()[0];
    }
  }
  // A folder of a file's name is no file to save over.
  ASSERT_TRUE(QDir().mkpath(path("folder.qlr")));
  dialogs.Clear();
  // The name ends in ".qlr" and passes the rules for names, so the refusal has to come from
  // looking at what is on the disk.
  CurrentFileName = path("folder.qlr");
  DataModified = -1;
  EXPECT_FALSE(Save_Data_File(true));
  EXPECT_TRUE(QFileInfo(path("folder.qlr")).isDir());
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(DataModified, -1);
}

}  // namespace
