#include "mainwindow/seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "mainwindow/mainform.h"

using namespace mwlink;

// English texts of the entries the main window shows, until the text tables join.
QString Fallback_Text(int number);

namespace {

QString g_commandLine;
QString g_startFolder;

QString configFile() {
  QString dir = qEnvironmentVariable("QLR_CONFIG_DIR");
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quillorant";
  QDir().mkpath(dir);
  return dir + QStringLiteral("/settings.ini");
}

// Private folders of this program carry this prefix; nothing else is ever removed.
const QString kTempPrefix = QStringLiteral("qlr-");

QString tempBase() {
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty() || !QFileInfo(base).isDir()) base = QDir::tempPath();
  return base;
}

int defaultMessage(int number, const QString& extra) {
  QWidget* owner = MainFormRef;
  const QString title = QStringLiteral("GPS Quillorant");
  switch (number) {
    case 62:
      QMessageBox::information(owner, title, Txt(980) + QLatin1Char('\n') + Txt(981));
      return MsgOK;
    case 84:
      QMessageBox::warning(owner, title, QStringLiteral("To change the language, close the program and open it again."));
      return MsgOK;
    default:
      QMessageBox::information(owner, title, QStringLiteral("Message %1").arg(number));
      return MsgOK;
  }
}

int askSave(const QString& extra) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("GPS Quillorant"), extra + QLatin1Char('\n') + Txt(912),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MainFormRef);
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgYes;
    case QMessageBox::No: return MsgNo;
    default: return MsgCancel;
  }
}

void showCounts() {
  MainForm* form = MainFormRef;
  if (!form) return;
  form->Panels[6]->setText(QString::number(WaypointCount));
  form->Panels[7]->setText(QString::number(TrackCount));
  form->Panels[8]->setText(QString::number(PointCount));
  form->Panels[9]->setText(QStringLiteral("0"));
}

}  // namespace

MainWindowServices& Services() {
  static MainWindowServices services = [] {
    MainWindowServices s;
    return s;
  }();
  static bool initialised = false;
  if (!initialised) {
    initialised = true;
    Reset_Services();
  }
  return services;
}

void Reset_Services() {
  MainWindowServices& s = Services();
  s.text = Fallback_Text;
  s.showMessage = [](int number, const QString& extra) {
    return number == 20 ? askSave(extra) : defaultMessage(number, extra);
  };
  s.systemLanguageName = [] { return QLocale::languageToString(QLocale::system().language()); };
  s.styleName = [](int number) { return number == 3 ? QStringLiteral("Polygons") : QString(); };
  s.languageCount = [] { return 2; };
  s.languageName = [](int i) { return i == 1 ? QStringLiteral("English") : QStringLiteral("Portuguese"); };
  s.languageMenuName = [](int i) { return i == 1 ? QStringLiteral("English") : QStringLiteral("Portuguese"); };
  s.currentLanguage = [] { return 1; };
  s.setCurrentLanguage = [](uint8_t) {};
  s.saveSettings = Save_Window_Settings;
  s.deleteSettingsSections = [] {
    QSettings ini(configFile(), QSettings::IniFormat);
    ini.remove(QStringLiteral("Default"));
    ini.remove(QStringLiteral("Startup"));
  };
  s.programFolder = [] {
    QString dir = qEnvironmentVariable("QLR_HOME");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quillorant";
    QDir().mkpath(dir);
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
  };
  s.createTempFolder = [] {
    QTemporaryDir dir(tempBase() + QLatin1Char('/') + kTempPrefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) return QString();
    dir.setAutoRemove(false);
    return dir.path();
  };
  s.removeFolder = [](const QString& folder) {
    QString path = folder;
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    const QFileInfo info(path);
    // Only a real folder of ours: never through a link, never anything else.
    if (path.isEmpty() || info.isSymLink() || !info.isDir() || !info.fileName().startsWith(kTempPrefix)) return false;
    return QDir(path).removeRecursively();
  };
  s.fitViewToData = [] {};
  s.loadSystemVars = [](int16_t, int32_t) {};
  s.openDataFile = [](int16_t) {
    // Until the file dispatcher joins, a direct open only takes the name.
    if (CurrentFileName.startsWith(QLatin1Char('&'))) CurrentFileName.remove(0, 3);
    if (MainFormRef) MainFormRef->Descongela();
  };
  s.saveDataFile = [] { return false; };
  s.draw = [](uint8_t) {
    Services().showCoordinatePanels();
    Services().showDataCounts();
  };
  s.showCoordinatePanels = [] {
    MainForm* form = MainFormRef;
    if (!form) return;
    form->Panels[1]->setText(CoordinateFormat == QLatin1String("UTM") ? QStringLiteral("UTM") : CoordinateFormat);
    form->Panels[2]->setText(CurrentDatum == 217 ? QStringLiteral("WGS 1984 (GPS)") : QStringLiteral("Datum %1").arg(CurrentDatum));
  };
  s.showDataCounts = showCounts;
  s.fillScaleList = [] {};
  s.fillMapProjectList = [] {};
  s.abortDrawingTool = [] {};
  s.stopNavigation = [] {
    LiveSource = 0;
    SimulationMode = 0;
    NavMoveMode = 0;
    if (MainFormRef) MainFormRef->Timer1.stop();
  };
  s.runNavigationTick = [] {};
  s.commitLiveTrail = [] {};
  s.wheelZoom = [](int16_t) {};
  s.serialRoutine = [](const char*) {};
  s.command = [](const QString&) {};
}

QString Txt(int number) {
  const auto& text = Services().text;
  return text ? text(number) : QString();
}

int Show_Message(int number, const QString& extra) {
  const auto& show = Services().showMessage;
  return show ? show(number, extra) : MsgCancel;
}

void Set_Command_Line(const QStringList& arguments) {
  g_commandLine = arguments.join(QLatin1Char(' '));
  g_startFolder = QDir::currentPath();
}

QString Command_Line() { return g_commandLine; }
QString Start_Folder() { return g_startFolder.isEmpty() ? QDir::currentPath() : g_startFolder; }

void Load_Window_Settings() {
  QSettings ini(configFile(), QSettings::IniFormat);
  auto number = [&ini](const QString& key, int fallback) {
    bool ok = false;
    const int v = ini.value(key).toString().trimmed().toInt(&ok);
    return ok ? v : fallback;
  };
  Toolbar4Align = static_cast<int16_t>(number(QStringLiteral("Default/T4_Align"), 3));
  MainWindowWidth = number(QStringLiteral("Default/mainwindow_width"), 11600);
  MainWindowHeight = number(QStringLiteral("Default/mainwindow_height"), 8600);
  MainWindowMaximized = number(QStringLiteral("Default/mainwindow_maximized"), 1) ? -1 : 0;
  LastAreaChoice = static_cast<uint8_t>(number(QStringLiteral("Default/last_area"), 1));
  LastLengthChoice = static_cast<uint8_t>(number(QStringLiteral("Default/last_length"), 1));
  LastInterface = static_cast<uint8_t>(number(QStringLiteral("Default/last_interface"), 1));
  Buttons3D = number(QStringLiteral("Startup/Buttons3D"), 1) ? -1 : 0;
  WheelZoom = number(QStringLiteral("Startup/MouseWheel"), -1) ? -1 : 0;
}

void Save_Window_Settings() {
  QSettings ini(configFile(), QSettings::IniFormat);
  auto put = [&ini](const QString& key, int v) {
    ini.setValue(key, (v >= 0 ? QStringLiteral(" ") : QString()) + QString::number(v));
  };
  put(QStringLiteral("Default/T4_Align"), Toolbar4Align);
  put(QStringLiteral("Default/mainwindow_width"), MainWindowWidth);
  put(QStringLiteral("Default/mainwindow_height"), MainWindowHeight);
  put(QStringLiteral("Default/mainwindow_maximized"), MainWindowMaximized ? 1 : 0);
  put(QStringLiteral("Default/last_area"), LastAreaChoice);
  put(QStringLiteral("Default/last_length"), LastLengthChoice);
  put(QStringLiteral("Default/last_interface"), LastInterface);
  put(QStringLiteral("Startup/Buttons3D"), Buttons3D);
  ini.sync();
}
