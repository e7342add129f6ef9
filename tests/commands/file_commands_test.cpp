// The File menu: the save question before New, Open, a recent file and the toolbar's New
// and Open; the three recent files; Save and Save As; a cancelled or failed save.

#include <QAction>

#include "fixture.h"

namespace {

// Each test starts with a fresh main window and an empty call list, as start() clears calls_ once
// the window is shown. Whatever a test finds in calls_ was therefore caused by its own steps.
class FileCommandsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    form_ = start();
  }

  QStringList recent() const {
    return {form_->Menu("file1")->text(), form_->Menu("file2")->text(), form_->Menu("file3")->text()};
  }
  // Needs three captions, as each is read by index. It changes the texts only; a test that cares
  // which entries are shown must set that itself.
  void setRecent(const QStringList& captions) {
    for (int i = 0; i < 3; ++i) form_->Menu(QStringLiteral("file%1").arg(i + 1))->setText(captions[i]);
  }

  // Not deleted here: the base TearDown deletes the main window.
  MainForm* form_ = nullptr;
};

// Bits that may be joined: Points | Images is 5 and gives two points, no waypoints and one image.
enum What { Points = 1, Waypoints = 2, Images = 4 };

// Leaves DataModified alone, so callers set the mark themselves.
void setData(int what) {
  PointCount = (what & Points) ? 2 : 0;
  WaypointCount = (what & Waypoints) ? 2 : 0;
  ImageCount = (what & Images) ? 1 : 0;
  // The counts are set before this and the owners written after it, so that the arrays have room
  // for the entries filled below.
  Grow_Data_Arrays();
  // Points are counted from 1, so the last one written is PointCount itself.
  for (int i = 1; i <= PointCount; ++i) PointOwner[size_t(i)] = 1;
}

struct QuestionCase {
  const char* command;  // a menu entry, or "bar:" and a main-toolbar key
  // What bits; 0 is an empty document.
  int data;
  bool modified;
  int answer;           // 0: no question expected
  bool saveWorks;
  // The whole call list in order, so an extra or missing call fails the row too.
  QStringList expected;
  // True for the opens as well: there it asks only that some data remain, not that they are the
  // same.
  bool dataKept;
};

// A Yes whose save fails or is cancelled ends the command as Cancel does: the data stay.
const QuestionCase kQuestions[] = {
    {"newfile", Waypoints, true, MsgAnswer::Yes, true, {"message Save current File?", "save /d/a.qlr", "draw 0", "fitView", "draw 0"}, false},
    {"newfile", Waypoints, true, MsgAnswer::Yes, false, {"message Save current File?", "save /d/a.qlr", "draw 0", "draw 0"}, true},
    {"newfile", Points, true, MsgAnswer::No, true, {"message Save current File?", "fitView", "draw 0"}, false},
    {"newfile", Points, true, MsgAnswer::Cancel, true, {"message Save current File?", "draw 0"}, true},
    {"newfile", Points, false, 0, true, {"fitView", "draw 0"}, false},
    // Map images alone are data worth asking about, as the toolbar's New does.
    {"newfile", Images, true, MsgAnswer::Cancel, true, {"message Save current File?", "draw 0"}, true},
    {"bar:novoarquivo", Images, true, MsgAnswer::Cancel, true, {"message Save current File?", "draw 0"}, true},
    {"bar:novoarquivo", 0, true, 0, true, {"fitView", "draw 0"}, false},
    {"openfile", Waypoints, true, MsgAnswer::Yes, true,
     {"message Save current File?", "save /d/a.qlr", "draw 0", "open -1 /d/picked.qlr", "fitView", "draw 0"}, true},
    {"openfile", Waypoints, true, MsgAnswer::Yes, false, {"message Save current File?", "save /d/a.qlr", "draw 0", "draw 0"}, true},
    {"openfile", Images, true, MsgAnswer::No, true, {"message Save current File?", "open -1 /d/picked.qlr", "fitView", "draw 0"}, true},
    {"bar:abrirarquivo", Points, true, MsgAnswer::Cancel, true, {"message Save current File?", "draw 0"}, true},
    {"bar:abrirarquivo", Points, false, 0, true, {"open -1 /d/picked.qlr", "fitView", "draw 0"}, true},
    {"file2", Points, true, MsgAnswer::No, true, {"message Save current File?", "open -1 /d/b.qlr", "fitView", "draw 0"}, true},
    {"file2", Points, true, MsgAnswer::Cancel, true, {"message Save current File?", "draw 0"}, true},
    {"file2", Points, true, MsgAnswer::Yes, false, {"message Save current File?", "save /d/a.qlr", "draw 0", "draw 0"}, true},
    {"mnu_convertfiles", Points, true, MsgAnswer::Cancel, true, {"message Save current File?", "draw 0"}, true},
    {"mnu_convertfiles", Points, true, MsgAnswer::No, true,
     {"message Save current File?", "fitView", "draw 0", "Show:convfiles(modal)"}, false},
    // Merging asks nothing and marks the data changed before the file is read.
    {"mergefile", Points, false, 0, true, {"open 0 /d/picked.qlr", "fitView", "draw 0"}, true},
};

// One window serves all the rows, so each row must set up the data, the name, the captions and the
// dialogs again before its command runs.
TEST_F(FileCommandsTest, SaveQuestionTable) {
  for (const QuestionCase& c : kQuestions) {
    SCOPED_TRACE(std::string(c.command) + " answer " + std::to_string(c.answer) + " data " + std::to_string(c.data));
    resetState();
    setData(c.data);
    DataModified = c.modified ? -1 : 0;
    CurrentFileName = files_.File("a.qlr");
    setRecent({"&1 " + files_.File("a.qlr"), "&2 " + files_.File("b.qlr"), ""});
    files_.saves = c.saveWorks;
    // Drops what the row before left in the dialogs, so that an unused answer cannot reply to this
    // row's question.
    dialogs_.Clear();
    if (c.answer) dialogs_.Answer_Message(c.answer);
    calls_.clear();
    // Taken last before the command: a fit is told by comparing with the extents held here.
    Mark_View();
    const QString command = QString::fromLatin1(c.command);
    // The prefix has four characters, so "bar:novoarquivo" clicks the key "novoarquivo"; other
    // names are menu entries.
    if (command.startsWith("bar:"))
      ASSERT_TRUE(clickKey(form_->Toolbar1, command.mid(4)));
    else
      form_->Menu(command)->trigger();
    // Painting already lists a fit that comes before a picture; this catches one with no picture
    // after it.
    hearFit();
    EXPECT_EQ(calls_, c.expected);
    if (c.dataKept) {
      EXPECT_EQ(PointCount + WaypointCount + ImageCount > 0, c.data != 0);
      // A command that was stopped must also leave the mark and the name alone. With newfile, Yes
      // and a failing save, the two waypoints stay, DataModified is still nonzero and the name is
      // still a.qlr.
      if (c.answer == MsgAnswer::Cancel || !c.saveWorks) {
        EXPECT_EQ(DataModified != 0, c.modified) << "the data are not marked saved";
        EXPECT_EQ(CurrentFileName, files_.Path("a.qlr"));
      }
    } else {
      EXPECT_EQ(PointCount + WaypointCount + ImageCount, 0);
      EXPECT_EQ(DataModified, 0);
    }
    // This row starts with the mark at 0, so a nonzero value can come only from the command.
    if (command == "mergefile") {
      EXPECT_NE(DataModified, 0);
    }
  }
}

TEST_F(FileCommandsTest, SaveClearsTheModifiedMarkOnlyWhenTheDataWereWritten) {
  struct Case {
    const char* command;
    bool works;
    const char* file;
    // Only the save; the redraw is added in the check. The recorded save dialog appends ".qlr" to
    // the proposed name, so a proposal of Map1 gives /d/Map1.qlr.
    const char* expectedCall;
    bool asks;  // the save dialog comes
  };
  // Without a name the dialog proposes the untitled one.
  const Case cases[] = {
      {"bar:gravararquivo", false, "a.qlr", "save /d/a.qlr", false},
      {"bar:gravararquivo", true, "a.qlr", "save /d/a.qlr", false},
      {"savefile", false, "a.qlr", "save /d/a.qlr", false},
      {"savefile", true, "", "save /d/Map1.qlr", true},
      // Save As asks for the name: the marker is the dispatcher's and never stays behind.
      {"mnusaveas", false, "a.qlr", "save /d/a.qlr", true},
      {"mnusaveas", true, "", "save /d/Map1.qlr", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.works ? " saved" : " cancelled"));
    setData(Waypoints);
    DataModified = -1;
    // An empty text in the row stands for a document that has no name yet.
    CurrentFileName = *c.file ? files_.File(QString::fromLatin1(c.file)) : QString();
    files_.saves = c.works;
    // The list is shared and grows with each dialog, and this loop does not call resetState(), so
    // without clearing it the count would include earlier rows.
    File_Dialogs_Shown().clear();
    calls_.clear();
    const QString command = QString::fromLatin1(c.command);
    if (command.startsWith("bar:"))
      ASSERT_TRUE(clickKey(form_->Toolbar1, command.mid(4)));
    else
      form_->Menu(command)->trigger();
    // The save redraws, whether it worked or not.
    EXPECT_EQ(calls_, QStringList({c.expectedCall, "draw 0"}));
    EXPECT_EQ(File_Dialogs_Shown().size(), c.asks ? 1 : 0);
    EXPECT_EQ(DataModified == 0, c.works);
    // The marker is looked for as a null character in the name, after failed saves as well as good
    // ones.
    EXPECT_FALSE(CurrentFileName.contains(QChar(0)));
  }
}

// No name is set, so the save that Yes asks for goes to the untitled Map1.qlr.
TEST_F(FileCommandsTest, ExitAsksAndAFailedSaveKeepsTheWindow) {
  setData(Points);
  DataModified = -1;
  files_.saves = false;
  dialogs_.Answer_Message(MsgAnswer::Yes);
  form_->Menu("Sairdoprograma")->trigger();
  // Lets a close waiting in the event queue happen before the window is checked.
  QApplication::processEvents();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(calls_, QStringList({"message Save current File?", "save /d/Map1.qlr", "draw 0"}));
  // While an operation keeps the main toolbar off, Exit does nothing.
  form_->Toolbar1->setEnabled(false);
  calls_.clear();
  form_->Menu("Sairdoprograma")->trigger();
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(FileCommandsTest, RecentFilesMoveUpAndDropTheOldest) {
  // Far longer than a usual caption, to show that the name moves down a place uncut.
  const QString longPath = "/d/" + QString(300, 'x') + ".qlr";
  struct Case {
    QStringList before;
    const char* opened;
    QStringList after;
  };
  // A name already listed moves to the top and only the entries above it shift: opening B in A, B,
  // C gives B, A, C. A new name shifts all three, so D gives D, A, B and C is lost. Names
  // differing in letter case count as two files, and an empty name changes nothing.
  const Case cases[] = {
      {{"&1 A", "&2 B", "&3 C"}, "C", {"&1 C", "&2 A", "&3 B"}},
      {{"&1 A", "&2 B", "&3 C"}, "B", {"&1 B", "&2 A", "&3 C"}},
      {{"&1 A", "&2 B", "&3 C"}, "A", {"&1 A", "&2 B", "&3 C"}},
      {{"&1 A", "&2 B", "&3 C"}, "D", {"&1 D", "&2 A", "&3 B"}},
      {{"&1 A", "", ""}, "D", {"&1 D", "&2 A", ""}},
      {{"&1 A", "&2 B", ""}, "D", {"&1 D", "&2 A", "&3 B"}},
      {{"", "", ""}, "D", {"&1 D", "", ""}},
      {{"&1 /d/a.qlr", "", ""}, "/d/A.qlr", {"&1 /d/A.qlr", "&2 /d/a.qlr", ""}},
      {{"&1 A", "", ""}, "", {"&1 A", "", ""}},
      {{"&1 " + longPath, "&2 B", ""}, "D", {"&1 D", "&2 " + longPath, "&3 B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.join(",").toStdString() + " + " + c.opened);
    setRecent(c.before);
    // Visibility lasts from row to row, so all is hidden first and then just the entries with a
    // caption are shown.
    for (const char* n : {"file1", "file2", "file3", "s1"}) form_->Menu(n)->setVisible(false);
    for (int i = 0; i < 3; ++i)
      if (!c.before[i].isEmpty()) form_->Menu(QStringLiteral("file%1").arg(i + 1))->setVisible(true);
    // MostraFiles() takes no argument; the file to list reaches it through CurrentFileName.
    CurrentFileName = QString::fromLatin1(c.opened);
    MostraFiles();
    EXPECT_EQ(recent(), c.after);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(form_->Menu(QStringLiteral("file%1").arg(i + 1))->isVisible(), !c.after[i].isEmpty()) << i + 1;
  }
  // The first file after a start with an empty list shows its entry and the separator.
  setRecent({"", "", ""});
  form_->Menu("s1")->setVisible(false);
  CurrentFileName = "/d/first.qlr";
  MostraFiles();
  EXPECT_TRUE(form_->Menu("s1")->isVisible());
  EXPECT_TRUE(form_->Menu("file1")->isVisible());
}

TEST_F(FileCommandsTest, ARecentEntryOpensItsFileWithoutTheDialogAndKeepsTheQuestionOnTheOldName) {
  setRecent({"&1 " + files_.File("a.qlr"), "&2 " + files_.File("b.qlr"), "&3 " + files_.File("c.qlr")});
  setData(Points);
  DataModified = -1;
  // Differs from all three recent names, so the question's text shows which name it was built
  // from.
  CurrentFileName = "/d/now.qlr";
  dialogs_.Answer_Message(MsgAnswer::No);
  form_->Menu("file3")->trigger();
  // Stops the test here when no box was shown, as the next line reads the first one.
  ASSERT_EQ(dialogs_.shown().size(), 1u) << dialogs_.messageTexts().join(" | ").toStdString();
  // The call list holds only the last line of a message, so the file name at its start has to be
  // read from the dialog itself.
  EXPECT_TRUE(dialogs_.shown()[0].message.text.startsWith("/d/now.qlr"));
  // The recorded open dialog would have given picked.qlr; c.qlr shows that the path came from the
  // entry. The question precedes these calls, hence only the last three are compared.
  EXPECT_EQ(calls_.mid(calls_.size() - 3), QStringList({"open -1 /d/c.qlr", "fitView", "draw 0"}));
  EXPECT_EQ(DataModified, 0);
}

}  // namespace
