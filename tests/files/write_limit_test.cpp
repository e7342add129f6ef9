// Every writer of the program under a file-size limit below the size of what it writes (a
// full disk behaves the same): each runs in a child process with the limit set and SIGXFSZ
// ignored, reports the failure, and leaves the old file byte for byte, the unsaved mark and
// the caption as they were.

#include "window_fixture.h"

#include "core/platform_routines.h"
#include "files/batch_conversion.h"
#include "settings/keyed_list.h"
#include "files/native_file.h"
#include "mainwindow/mainform.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "files/save_dispatch.h"
#include "platform/app/registry.h"
#include "lang/messages.h"
#include "settings/store.h"

#include <QApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <iterator>
#include <sys/resource.h>

namespace {

constexpr rlim_t kLimit = 4096;

enum class Kind { Save, SaveAs, KeyedList, Settings, Batch };
struct Case {
  const char* what;
  Kind kind;
  const char* file;          // the old file that must stay, under the run's folder
  const char* documentName;  // the document's name before the save
  int fileType = 1;
};
const Case kCases[] = {
    {"native", Kind::Save, "old.qlr", "old.qlr"},
    {"compressed", Kind::Save, "old.qlz", "old.qlz"},
    {"compressed for internet", Kind::Save, "old.gz", "old.gz"},
    {"program text", Kind::Save, "old.txt", "old.txt"},
    {"Save As native over another file", Kind::SaveAs, "other.qlr", "doc.qlr", 1},
    {"Save As Waypoint+", Kind::SaveAs, "other.txt", "doc.qlr", 18},
    {"Save As program text", Kind::SaveAs, "other2.txt", "doc.qlr", 5},
    {"keyed list", Kind::KeyedList, "home/qlrpro.ini", "doc.qlr"},
    {"settings", Kind::Settings, "config/settings.ini", "doc.qlr"},
    {"batch output", Kind::Batch, "out/a.txt", "doc.qlr"},
};
constexpr auto kKeep = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

QByteArray oldBytes(const Case& c) { return QByteArray("[OLD]\nkey=precious bytes of ") + c.what + "\n"; }

class WriteLimit : public DispatchTest {
 protected:
  // A document whose native and text files are several times the limit.
  static void bigDocument() {
    buildDocument();
    for (int i = 0; i < 150; ++i) Add_Waypoint(QString("Point %1").arg(i), -20 - i * 0.01, -45 + i * 0.01);
    for (int i = 1; i <= WaypointCount; ++i) WaypointComment[i] = QString("comment of waypoint %1 ").arg(i).repeated(2);
  }
};

// One case, in a process of its own: the document, the old file and the window are made
// first, then the limit is set and the writer runs. The answer goes to standard output.
TEST_F(WriteLimit, OneCaseInAChild) {
  const QString which = qEnvironmentVariable("QLR_WRITE_LIMIT_CASE");
  if (which.isEmpty()) GTEST_SKIP() << "only in the child of EveryWriterKeepsTheOldFileAndSaysSo";
  const Case& c = kCases[which.toInt()];
  const QDir root(qEnvironmentVariable("QLR_WRITE_LIMIT_ROOT"));
  auto at = [&](const QString& name) { return root.filePath(name); };
  qputenv("QLR_HOME", at("home").toUtf8());
  qputenv("QLR_CONFIG_DIR", at("config").toUtf8());
  for (const char* d : {"home", "config", "in", "out"}) QDir().mkpath(at(d));
  Assemble_After_Settings();
  MainForm* form = Create_Program_Window();
  Show_Main_Form();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  bigDocument();
  if (c.kind == Kind::Batch) {
    ASSERT_TRUE(Write_Native_File(at("in/a.qlr")));  // the source, written before the limit
  }
  writeBytes(at(c.file), oldBytes(c));
  QFile::setPermissions(at(c.file), kKeep);
  registry::closeAll();
  CurrentFileName = at(c.documentName);
  DataModified = -1;
  Main_Window().Set_Caption(Product_Title() + " - " + CurrentFileName);
  const QString caption = form->windowTitle();
  if (c.kind == Kind::SaveAs) dialogs.Answer_File(chosen({at(c.file)}, c.fileType));

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{kLimit, kLimit};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool ok = false;
  switch (c.kind) {
    case Kind::Save: ok = Save_Data_File(true); break;
    case Kind::SaveAs: ok = Save_Data_File(true, SaveMode::AskName); break;
    case Kind::KeyedList: {
      QString section = "INTERNET";
      Set_List_Entry(section, 7, QString("a long entry ").repeated(400));
      ok = bytesOf(Keyed_List_Path()).contains("a long entry");
      break;
    }
    case Kind::Settings: ok = SaveSetting(settings::kApplication, "Default", "Long", QString("x").repeated(9000)); break;
    case Kind::Batch: {
      convfiles w;
      w.OriginFolder = at("in") + "/";
      w.OriginExtension = "qlr";
      w.TargetFolder = at("out");
      w.TargetExtension = "txt";
      w.Convert_Files();
      w.close();
      ok = messages().isEmpty();
      // The batch ends with a new document; what counts here is the target file.
      CurrentFileName = at(c.documentName);
      DataModified = -1;
      Main_Window().Set_Caption(Product_Title() + " - " + CurrentFileName);
      break;
    }
  }
  const QStringList answer{ok ? "true" : "false", form->windowTitle() == caption ? "same caption" : form->windowTitle(),
                           CurrentFileName == at(c.documentName) ? "same name" : CurrentFileName,
                           QString::number(DataModified), messages().join(" | ")};
  std::printf("ANSWER %s\n", answer.join(QChar(0x1F)).toUtf8().constData());
  std::fflush(stdout);
  delete MainFormRef;
}

TEST_F(WriteLimit, EveryWriterKeepsTheOldFileAndSaysSo) {
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.what);
    QTemporaryDir root;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QLR_WRITE_LIMIT_CASE", QString::number(i));
    env.insert("QLR_WRITE_LIMIT_ROOT", root.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WriteLimit.OneCaseInAChild"});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.indexOf("ANSWER ");
    ASSERT_GE(at, 0) << out.toStdString();
    const QStringList got = QString::fromUtf8(out.mid(at + 7, out.indexOf('\n', at) - at - 7)).split(QChar(0x1F));
    ASSERT_EQ(got.size(), 5) << out.toStdString();
    const QString file = QDir(root.path()).filePath(c.file);
    EXPECT_EQ(got[0], "false") << "the failure is reported";
    EXPECT_EQ(bytesOf(file), oldBytes(c)) << "the old file stays byte for byte";
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kKeep);
    EXPECT_EQ(got[1], "same caption");
    EXPECT_EQ(got[2], "same name");
    EXPECT_EQ(got[3], "-1") << "still unsaved";
    if (c.kind != Kind::Settings) {
      EXPECT_FALSE(got[4].isEmpty()) << "a message says why";
    }
    const QStringList leftovers = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers.filter(QFileInfo(file).fileName() + "."), QStringList{}) << "nothing left beside the file";
  }
}

}  // namespace
