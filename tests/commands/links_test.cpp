// Internet map addresses from the templates of the keyed list file, in every locale; the
// globe viewer, the reference guide and the download page.

#include <QAction>
#include <QApplication>
#include <QDir>
#include "support/recording_calls.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QTimeZone>
#include <clocale>
#include <vector>

#include "core/data.h"
#include "core/live_state.h"
#include "commands/links.h"
#include "mainwindow/about.h"
#include "core/library.h"
#include "fixture.h"

namespace {

class LinksTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    form_ = start();
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    CommandsTest::TearDown();
  }

  // The keyed list file is ANSI text ("§" is the byte A7).
  void writeSources(const QString& lines) {
    QFile ini(home_.filePath("qlrpro.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[INTERNET]\n" + lines.toLatin1());
  }
  // The address the browser is handed for the position, or "" when none.
  QString opened(const QString& tmpl, double lat, double lon) {
    writeSources("1|Test|" + tmpl + "\n");
    InternetMapSource = 1;
    calls_.clear();
    Open_Internet_Map(lat, lon);
    for (const QString& c : calls_)
      if (c.startsWith("url ")) return c.mid(4);
    return calls_.join(" | ");
  }

  MainForm* form_ = nullptr;
};

struct TemplateCase {
  const char* tmpl;
  double lat, lon;
  const char* url;  // as the browser gets it
};

// Positions in WGS 84 (datum 217). Shifts agree with GeodSolve to 1e-6 degrees, the UTM
// figures with cs2cs to the metre, the Dutch grid within its 3-parameter datum shift, the
// datum 47 (Corrego Alegre) conversion with cs2cs +towgs84=-206,172,-6.
const TemplateCase kTemplates[] = {
    {"https://m.example/?ll=<Y=D1>,<X=D1>", -23.5, -46.625, "https://m.example/?ll=-23.500000,-46.625000"},
    {"https://m.example/?ll=<Y=D1>,<X=D1>", 0.1234564, 179.9999996, "https://m.example/?ll=0.123456,180.000000"},
    {"https://m.example/<Y=D2><Y=D3>/<X=D2><X=D3>", 12.25, -12.25, "https://m.example/12.25/-12.25"},
    {"https://m.example/<Y=D2><Y=D3>", 12, 0, "https://m.example/120"},
    {"https://m.example/<Y=D2><Y=D3>", -0.5, 0, "https://m.example/-0.5"},
    {"https://m.example/<Y=M1><Y=M2>", 12.5, 0, "https://m.example/30.0"},
    {"https://m.example/<Y=M1><Y=M2>/<X=M1><X=M2>", 10.123456, -20.75, "https://m.example/7.40736/45.0"},
    {"https://m.example/<Y=D2>d<Y=M1>m<Y=S1>s", 10 + 20 / 60.0 + 15.4 / 3600, 0, "https://m.example/10d20m15s"},
    // The seconds reach 59.99999: the minutes go up, the degrees stay.
    {"https://m.example/<Y=M1>:<Y=S1>", 11 - 3e-6 / 3600, 0, "https://m.example/60:0"},
    {"https://m.example/<Y=M1>:<Y=S1>", 10 + 20 / 60.0 + 59.6 / 3600, 0, "https://m.example/20:60"},
    // Shifts in metres east, west, north and south, worked on the ellipsoid; the tags go.
    {"https://m.example/?a=<Y=D1>,<X=D1><H=100>", -23.5, -46.625, "https://m.example/?a=-23.500000,-46.624021"},
    {"https://m.example/?a=<H=-100><Y=D1>,<X=D1>", -23.5, -46.625, "https://m.example/?a=-23.500000,-46.625979"},
    {"https://m.example/?a=<Y=D1>,<X=D1><V=100>", -23.5, -46.625, "https://m.example/?a=-23.499097,-46.625000"},
    {"https://m.example/?a=<Y=D1>,<X=D1><V=-250.5><H=0>", -23.5, -46.625, "https://m.example/?a=-23.502262,-46.625000"},
    // A tag without its ">" stays as written and shifts nothing.
    {"https://m.example/?a=<Y=D1>,<X=D1><V=100", -23.5, -46.625, "https://m.example/?a=-23.500000,-46.625000%3CV=100"},
    // Datums: the current one, out-of-range numbers, another one; a lower-case tag converts but stays.
    {"https://m.example/?a=<Y=D1>,<X=D1><D=217>", -23.5, -46.625, "https://m.example/?a=-23.500000,-46.625000"},
    {"https://m.example/?a=<D=0><Y=D1>,<X=D1><D=99999>", -23.5, -46.625, "https://m.example/?a=-23.500000,-46.625000"},
    {"https://m.example/?a=<D=47><Y=D1>,<X=D1>", -23.5, -46.625, "https://m.example/?a=-23.499593,-46.624691"},
    {"https://m.example/?a=<d=47><Y=D1>,<X=D1>", -23.5, -46.625, "https://m.example/?a=%3Cd=47%3E-23.499593,-46.624691"},
    // Grid values of the library's grids; outside a grid's area 0, 0 and ---; the user grid stays.
    {"https://m.example/?u=<X=UTM>,<Y=UTM>,<Z=UTM>", -23.5, -46.624021, "https://m.example/?u=334171,7400191,23K"},
    {"https://m.example/?u=<X=UTM>,<Y=UTM>,<Z=UTM>", 85, 10, "https://m.example/?u=0,0,---"},
    {"https://m.example/?rd=<X=RDG>,<Y=RDG>", 52.1, 5.2, "https://m.example/?rd=142172,456877"},
    {"https://m.example/?g=<X=USR>,<Y=USR>", 52.1, 5.2, "https://m.example/?g=%3CX=USR%3E,%3CY=USR%3E"},
    // Placeholders match in their own letter case only; "§" stands for "|".
    {"https://m.example/?q=<y=d1>&p=<Y=D1>\xc2\xa7<X=D1>", 1, 2, "https://m.example/?q=%3Cy=d1%3E&p=1.000000%7C2.000000"},
    // Values and texts go percent-encoded.
    {"https://m.example/a b/?q=<Z=UTM> x\"y", -23.5, -46.625, "https://m.example/a%20b/?q=23K%20x%22y"},
};

TEST_F(LinksTest, TemplatesGiveTheExactAddressInEveryLocale) {
  for (const char* locale : {"C", "pt_BR.UTF-8"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr);
    QLocale::setDefault(std::string_view(locale) == "C" ? QLocale::c() : QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const TemplateCase& c : kTemplates) {
      SCOPED_TRACE(c.tmpl);
      CurrentDatum = 217;
      CurrentGrid = 0;
      CoordinateFormat = "dd mm'";
      EXPECT_EQ(opened(QString::fromUtf8(c.tmpl), c.lat, c.lon), QString::fromLatin1(c.url));
      EXPECT_EQ(CurrentGrid, 0) << "the grid comes back";
      EXPECT_EQ(CoordinateFormat, "dd mm'") << "the format comes back";
    }
  }
}

TEST_F(LinksTest, TheChosenSourceOpensAndOnlyWebAddressesDo) {
  writeSources("3|Two parts only\n"
               "5|Five|https://five.example/?<Y=D1>\n"
               "7|Seven|https://seven.example/?<X=D1>\n");
  InternetMapSource = 0;
  calls_.clear();
  Open_Internet_Map(1, 2);
  EXPECT_EQ(calls_, QStringList{"url https://five.example/?1.000000"});
  EXPECT_EQ(InternetMapSource, 5) << "the first source becomes the chosen one";
  InternetMapSource = 7;
  calls_.clear();
  Open_Internet_Map(1, 2);
  EXPECT_EQ(calls_, QStringList{"url https://seven.example/?2.000000"});
  InternetMapSource = 9;  // no such source: nothing happens
  calls_.clear();
  Open_Internet_Map(1, 2);
  EXPECT_TRUE(calls_.isEmpty());
  // A hand-edited template that names a file or a program is refused with a message.
  for (const char* bad : {"file:///etc/passwd?<Y=D1>", "/usr/bin/xterm", "javascript:alert(<Y=D1>)", "https:///nohost"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(opened(QString::fromLatin1(bad), 1, 2).left(8), "message ");
  }
  // No section at all: nothing shown.
  QFile::remove(home_.filePath("qlrpro.ini"));
  calls_.clear();
  Open_Internet_Map(1, 2);
  EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(LinksTest, GlobeViewerGetsTheKmlFileOrTheDownloadOffer) {
  Reset_Data_Arrays();  // an empty document, as the program starts with
  const QString temp = QDir(TempFolder).canonicalPath();
  auto written = [&](const char* name) {
    QFile f(temp + QLatin1Char('/') + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  EXPECT_TRUE(Open_Google_Earth());
  EXPECT_EQ(calls_, QStringList({"url " + QUrl::fromLocalFile(temp + "/temp.kml").toString()}));
  EXPECT_TRUE(written("temp.kml").contains("<LookAt>")) << "the viewer's file of the data";
  // No viewer: message 116, and OK opens the viewer's site.
  urlOpens_ = false;
  calls_.clear();
  dialogs_.Answer_Message(MsgAnswer::Ok);
  LiveSource = 3;
  EXPECT_FALSE(Open_Google_Earth());
  EXPECT_TRUE(written("link.kml").contains("<NetworkLink>")) << "the link file of the live position";
  ASSERT_GE(calls_.size(), 3);
  EXPECT_EQ(calls_[0], "url " + QUrl::fromLocalFile(temp + "/link.kml").toString());
  EXPECT_EQ(calls_[1], "message Press OK to visit Google Earth's Website.");
  EXPECT_EQ(calls_[2], "url " + EarthViewerSite);
  LiveSource = 0;
}

TEST_F(LinksTest, ReferenceGuideIsADocumentOfTheProgramFolder) {
  // No guide anywhere: said, with the place the program's guide belongs.
  QTemporaryDir nowhere;
  qputenv("QLR_GUIDE_DIR", nowhere.path().toUtf8());
  EXPECT_FALSE(Open_Reference_Guide()) << "no guide";
  EXPECT_EQ(calls_.filter("url").size(), 0);
  EXPECT_EQ(calls_.filter("message"), QStringList{"message " + nowhere.path() + "/ref_guide_en.html"});
  qunsetenv("QLR_GUIDE_DIR");
  // A program under the guide's name is never started; the document is.
  for (const char* name : {"ref_guide_a.desktop", "ref_guide_b.sh", "ref_guide_en.pdf"}) {
    QFile f(home_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  calls_.clear();
  EXPECT_TRUE(Open_Reference_Guide());
  EXPECT_EQ(calls_.filter("url"),
            QStringList{"url " + QUrl::fromLocalFile(QDir(home_.path()).canonicalPath() + "/ref_guide_en.pdf").toString()});
  urlOpens_ = false;
  calls_.clear();
  dialogs_.Answer_Message(MsgAnswer::Cancel);
  EXPECT_FALSE(Open_Reference_Guide());
  EXPECT_EQ(calls_.filter("message"), QStringList{"message Press OK to visit the website of the program."});
  EXPECT_EQ(calls_.filter("url").size(), 1) << "Cancel opens no site";
}

// The guide built with the program lies where an installed program finds it, and F1 on
// the real window opens it: every menu has its part, every picture is there.
TEST_F(LinksTest, F1OpensTheGuideThatComesWithTheProgram) {
  const QString shipped = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/qlr");
  const QString guide = shipped + "/ref_guide_en.html";
  const struct {
    const char* language;
    std::vector<const char*> parts;  // every menu, and the parts on tools, windows, files, receivers
  } guides[] = {
      {"en", {"The main window", "File", "Edit", "View", "Draw", "Tools", "GPS", "Maps", "NavTools", "Help",
              "Map tools", "Windows", "File kinds", "Receivers"}},
      {"pt", {"A janela principal", "Arquivo", "Editar", "Exibir", "Desenhar", "Ferramentas", "GPS", "Mapas",
              "Ferramentas de Navegação", "Ajuda", "Ferramentas do mapa", "Janelas", "Tipos de arquivo", "Receptores"}},
  };
  for (const auto& g : guides) {
    SCOPED_TRACE(g.language);
    const QString file = shipped + "/ref_guide_" + g.language + ".html";
    ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_EQ(Find_Reference_Guide(Reference_Guide_Folders(), g.language), file) << "none in the program folder";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    for (const char* part : g.parts) EXPECT_TRUE(html.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(part)))) << part;
    const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (auto m = img.globalMatch(html); m.hasNext();) {
      const QString name = m.next().captured(1);
      EXPECT_TRUE(name.contains(QStringLiteral("/%1_").arg(g.language))) << name.toStdString();
      const QImage picture(QFileInfo(file).dir().filePath(name));
      EXPECT_GE(picture.width(), 300) << "a picture of a window: " << name.toStdString();
      ++pictures;
    }
    EXPECT_GE(pictures, 4);
  }

  MainForm* form = start();
  ASSERT_EQ(form->Menu("helpcontents")->shortcut(), QKeySequence(Qt::Key_F1));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::keyClick(form, Qt::Key_F1);
  EXPECT_EQ(calls_.filter("url"), QStringList{"url " + QUrl::fromLocalFile(guide).toString(QUrl::FullyEncoded)});
  // In Portuguese, the Portuguese guide.
  const std::uint8_t language = CurrentLanguage;
  CurrentLanguage = 2;
  calls_.clear();
  QTest::keyClick(form, Qt::Key_F1);
  CurrentLanguage = language;
  EXPECT_EQ(calls_.filter("url"),
            QStringList{"url " + QUrl::fromLocalFile(shipped + "/ref_guide_pt.html").toString(QUrl::FullyEncoded)});
}

TEST_F(LinksTest, UpgradePageNamesLanguageTimeAndVersion) {
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(1767000000, QTimeZone::utc());
  const int32_t pos = int32_t(uint32_t(1767000000) ^ UpgradeCheckConstant);
  EXPECT_EQ(Upgrade_Page_Address(moment.toLocalTime()),
            QStringLiteral("https://www.quillorant.example/update.php?lang=eng&id=1767000000&pos=%1&sid=2&ver=1.0.%2;")
                .arg(pos)
                .arg(Program_Revision()));
  const QByteArray saved = qgetenv("LC_ALL");
  qputenv("LC_ALL", "pt_BR.UTF-8");
  const QString portuguese = Upgrade_Page_Address(moment);
  if (saved.isEmpty())
    qunsetenv("LC_ALL");
  else
    qputenv("LC_ALL", saved);
  EXPECT_TRUE(portuguese.contains("lang=port&")) << portuguese.toStdString();
}

}  // namespace
