// Builds the reference guide that F1 opens: the HTML of the guide's text, and pictures of
// the program's main windows taken offscreen from the real program over a small sample
// document. Every per-user folder points into a private temporary folder, so the user's
// own settings and files are never read or written.
//
//   qlr_make_guide <en|pt> <guide.md> <sample.gpx> <output folder>
//
// The pictures show the program in the guide's language and are named after it
// (ref_guide_images/pt_main_window.png), the guide ref_guide_<language>.html.

#include "app/assembly.h"
#include "mainwindow/command_line.h"
#include "settings/startup.h"
#include "mainwindow/mainform.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "platform/app/registry.h"
#include "platform/atomic_file.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool savePicture(QWidget* w, const QString& file) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!w->grab().toImage().save(&buffer, "PNG")) return false;
  QString why;
  if (!Write_File_Atomically(file, png, &why)) {
    err() << "qlr_make_guide: " << file << ": " << why << '\n';
    return false;
  }
  return true;
}

// Runs the command; the modal window it opens is pictured and then closed.
bool pictureModal(MainForm* form, const QString& key, const QString& file) {
  bool saved = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    poll.stop();
    settle(300);
    saved = savePicture(w, file);
    w->close();
  });
  poll.start(50);
  form->Dispatch(key);
  poll.stop();
  if (!saved) err() << "qlr_make_guide: no window for " << key << '\n';
  return saved;
}

bool writeHtml(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    err() << "qlr_make_guide: " << source << ": " << in.errorString() << '\n';
    return false;
  }
  const QString markdown = QString::fromUtf8(in.readAll());
  QTextDocument doc;
  doc.setMarkdown(markdown);
  doc.setMetaInformation(QTextDocument::DocumentTitle, markdown.section(u'\n', 0, 0).mid(2).trimmed());
  QString html = doc.toHtml();
  // Pictures never wider than the reader's window.
  html.replace(QStringLiteral("</head>"), QStringLiteral("<style>img { max-width: 100%; }</style></head>"));
  QString why;
  if (!Write_File_Atomically(target, html.toUtf8(), &why)) {
    err() << "qlr_make_guide: " << target << ": " << why << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[1], "en") != 0 && std::strcmp(argv[1], "pt") != 0)) {
    std::fprintf(stderr, "usage: qlr_make_guide <en|pt> <guide.md> <sample.gpx> <output folder>\n");
    return 2;
  }
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray h = home.path().toUtf8();
  for (const char* d : {"/config", "/data", "/xdg-config", "/xdg-data", "/xdg-cache", "/xdg-state"}) QDir().mkpath(home.path() + d);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("HOME", h);
  qputenv("QLR_HOME", h + "/data");
  qputenv("QLR_CONFIG_DIR", h + "/config");
  qputenv("QLR_SECRETS", "file");
  qputenv("XDG_CONFIG_HOME", h + "/xdg-config");
  qputenv("XDG_DATA_HOME", h + "/xdg-data");
  qputenv("XDG_CACHE_HOME", h + "/xdg-cache");
  qputenv("XDG_STATE_HOME", h + "/xdg-state");
  qputenv("XDG_RUNTIME_DIR", h);  // private (0700), as the runtime folder must be
  qputenv("TZ", "UTC");

  QApplication app(argc, argv);
  const QString language = QString::fromLatin1(argv[1]);
  const QString source = QString::fromLocal8Bit(argv[2]);
  const QString sample = QString::fromLocal8Bit(argv[3]);
  const QString out = QDir(QString::fromLocal8Bit(argv[4])).absolutePath();
  const QString pictures = out + QStringLiteral("/ref_guide_images/") + language + u'_';
  if (!QDir().mkpath(out + QStringLiteral("/ref_guide_images"))) return 1;
  // The language the program starts in, as the language menu stores it.
  SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Startup"), QStringLiteral("Current_Language"),
              language == QLatin1String("pt") ? QStringLiteral("2") : QStringLiteral("1"));
  registry::closeAll();

  Set_Command_Line({sample});
  Assemble_Program();
  Start_Program();
  MainForm* form = MainFormRef;
  if (!form) return 1;
  form->resize(1000, 680);
  QElapsedTimer started;
  started.start();
  // A loaded machine may take its time; a window that never finishes starting is a fault.
  while (!form->StartupFinished() && started.elapsed() < 120000) settle(50);
  if (!form->StartupFinished()) {
    err() << "qlr_make_guide: the main window did not finish starting\n";
    return 1;
  }
  settle(2500);  // the start-up picture goes after two seconds

  bool ok = savePicture(form, pictures + QStringLiteral("main_window.png"));
  ok = pictureModal(form, QStringLiteral("mnuexcel"), pictures + QStringLiteral("data_table.png")) && ok;
  ok = pictureModal(form, QStringLiteral("opcao"), pictures + QStringLiteral("options.png")) && ok;
  DataModified = 0;  // the sample is as it came: Convert Files asks nothing
  ok = pictureModal(form, QStringLiteral("mnu_convertfiles"), pictures + QStringLiteral("convert_files.png")) && ok;
  ok = writeHtml(source, out + QStringLiteral("/ref_guide_") + language + QStringLiteral(".html")) && ok;

  DataModified = 0;
  delete form;
  return ok ? 0 : 1;
}
