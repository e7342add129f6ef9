// Damaged files through the open dispatcher and the real readers: a file cut short or made
// of random bytes gets the program's numbered message in the language in use, with the line
// where the reader knows it; what a reader keeps from before the fault stays but is not
// taken for the file, what a reader refuses leaves the data as they were; no file changes.

#include "fixture.h"

#include "formats/exchange/lowrance_file.h"
#include "formats/importfile.h"
#include "lang/messages.h"

#include <QtEndian>

namespace {

// A point shapefile of n points (no attribute table).
QByteArray pointShapefile(int n) {
  QByteArray bytes(100, '\0');
  const qint32 words = (100 + n * 28) / 2;
  qToBigEndian<qint32>(9994, bytes.data());
  qToBigEndian<qint32>(words, bytes.data() + 24);
  qToLittleEndian<qint32>(1000, bytes.data() + 28);
  qToLittleEndian<qint32>(1, bytes.data() + 32);
  const double box[4] = {-47, -24, -46, -23};
  for (int k = 0; k < 4; ++k) qToLittleEndian<double>(box[k], bytes.data() + 36 + 8 * k);
  for (int i = 0; i < n; ++i) {
    QByteArray r(28, '\0');
    qToBigEndian<qint32>(i + 1, r.data());
    qToBigEndian<qint32>(10, r.data() + 4);
    qToLittleEndian<qint32>(1, r.data() + 8);
    qToLittleEndian<double>(-46.9 + 0.1 * i, r.data() + 12);
    qToLittleEndian<double>(-23.9 + 0.1 * i, r.data() + 20);
    bytes += r;
  }
  return bytes;
}

QByteArray gpxDocument() {
  QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                 "<wpt lat=\"-23.5\" lon=\"-46.6\"><name>A</name></wpt>\n"
                 "<wpt lat=\"-23.6\" lon=\"-46.7\"><name>B</name></wpt>\n"
                 "<trk><name>T</name><trkseg>\n";
  for (int i = 0; i < 6; ++i)
    s += QByteArray("<trkpt lat=\"-23.") + QByteArray::number(i) + "\" lon=\"-46.5\"><ele>10</ele></trkpt>\n";
  s += "</trkseg></trk>\n</gpx>\n";
  return s;
}

QByteArray kmlDocument() {
  QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://earth.google.com/kml/2.0\">\n<Document>\n";
  for (int i = 0; i < 4; ++i)
    s += QByteArray("<Placemark><name>P") + QByteArray::number(i) +
         "</name><Point><coordinates>-46.5,-23." + QByteArray::number(i) + ",0</coordinates></Point></Placemark>\n";
  s += "</Document>\n</kml>\n";
  return s;
}

// The bytes before the given text's first occurrence.
QByteArray cutBefore(const QByteArray& doc, const char* where) { return doc.left(doc.indexOf(where)); }

QByteArray randomBytes() {
  QByteArray noise;
  // No line breaks: the parser stops on the first line.
  for (int i = 0; i < 700; ++i) {
    const int b = (i * 7919 + 13) % 256;
    noise += char(b == '\n' || b == '\r' ? 0x7f : b);
  }
  return noise;
}

class Damaged : public DispatchTest {
 protected:
  void TearDown() override {
    Load_English_Texts();
    DispatchTest::TearDown();
  }
};

TEST_F(Damaged, EachFileGetsTheNumberedMessageInTheLanguageInUse) {
  dialogs.Drive_Windows_Of<importfile>([](importfile& w) { w.Command1_Click(); });
  const QByteArray gpx = gpxDocument(), kml = kmlDocument(), shp = pointShapefile(5);
  const QByteArray gpxCut = cutBefore(gpx, "<trkpt lat=\"-23.3\""), kmlCut = cutBefore(kml, "<Placemark><name>P2");
  // A Lowrance file of our own writer, cut in its track.
  buildDocument();
  ASSERT_TRUE(Write_Lowrance_File(path("whole.usr")));
  const QByteArray usr = bytesOf(path("whole.usr"));
  struct Case {
    const char* file;
    QByteArray bytes;
    long line;              // where the message places the fault; 0 for none
    int points, waypoints;  // what came in before the fault; both 0: refused, -1: some
    const char* reason;     // what is wrong, on the line after the place; null: none given
  } cases[] = {
      {"cut.gpx", gpxCut, long(gpxCut.count('\n')) + 1, 3, 2, "no element found"},
      {"noise.gpx", randomBytes(), 1, 0, 0, "not well-formed (invalid token)"},
      {"entity.gpx", QByteArray(gpx).replace("<name>B</name>", "<name>B&nbsp;</name>"), 4, 0, 1, "undefined entity"},
      {"tag.gpx", QByteArray(gpx).replace("<name>A</name>", "<name>A</nam>"), 3, 0, 0, "mismatched tag"},
      {"cut.kml", kmlCut, long(kmlCut.count('\n')) + 1, 0, 2, "no element found"},
      // Well formed, but with a line width no KML file may hold, after two placemarks.
      {"width.kml", QByteArray(kml).replace("<Placemark><name>P2", "<Style id=\"s\"><LineStyle><width>99999</width></LineStyle></Style>\n<Placemark><name>P2"), 0, 0, 2, "Line width out of range: 99999"},
      {"noise.kml", randomBytes(), 1, 0, 0, "not well-formed (invalid token)"},
      {"cut.shp", shp.left(shp.size() - 10), 0, 0, 4, nullptr},
      {"noise.shp", randomBytes(), 0, 0, 0, nullptr},
      {"cut.usr", usr.left(usr.size() - 12), 0, -1, -1, nullptr},
  };
  struct Language {
    void (*load)();
    const char* notRead;
    const char* inPart;
    const char* line;
    const char* counts;  // %1 points, %2 waypoints
  } languages[] = {
      {Load_English_Texts, "The file is damaged and was not read.", "The file is damaged and was read only in part.",
       "line", "Read before the fault: %1 points, %2 waypoints"},
      {Load_Portuguese_Texts, "O arquivo está danificado e não foi lido.",
       "O arquivo está danificado e foi lido apenas em parte.", "linha", "Lido antes do defeito: %1 pontos, %2 waypoints"},
  };
  for (const Language& l : languages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " " + l.line);
      l.load();
      writeBytes(path(c.file), c.bytes);
      // Opened as a new document over a named, saved one.
      Reset_Store();
      buildDocument();
      CurrentFileName = path("doc.qlr");
      DataModified = 0;
      dialogs.Clear();
      dialogs.Answer_File(chosen({path(c.file)}));
      EXPECT_FALSE(Open_Data_File(OpenRequest{{}, true}, true));
      ASSERT_EQ(messages().size(), 1u) << messages().join(" | ");
      const QString text = messages().front();
      const bool partial = c.points != 0 || c.waypoints != 0;
      EXPECT_TRUE(text.startsWith(QString::fromUtf8(partial ? l.inPart : l.notRead))) << text;
      const QString place = QString(c.file) + (c.line ? QStringLiteral(", %1 %2").arg(l.line).arg(c.line) : QString());
      EXPECT_TRUE(text.contains("\r" + place + (partial ? "\r" : ""))) << text;
      const QString counts = QString::fromUtf8(l.counts);
      if (partial) { EXPECT_TRUE(text.contains(counts.left(counts.indexOf('%')))) << text; }
      if (c.points >= 0 && partial) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(l.counts).arg(c.points).arg(c.waypoints))) << text;
      }
      // The parser's reason as it gives it: the program has no text of its own for it.
      if (c.reason) { EXPECT_TRUE(text.contains("\r" + place + "\r" + c.reason)) << text; }
      if (c.waypoints >= 0) { EXPECT_EQ(WaypointCount, c.waypoints); }
      if (c.points >= 0) { EXPECT_EQ(Track_Point_Count() > 0, c.points > 1); }
      // The data are not the file's: a later Save asks for a name and leaves the file alone.
      EXPECT_EQ(CurrentFileName, QString());
      EXPECT_EQ(DataModified, partial ? -1 : 0);
      dialogs.Clear();
      EXPECT_FALSE(Save_Data_File(true));  // the dialog is cancelled
      EXPECT_EQ(fileDialogs(), 1);
      EXPECT_EQ(bytesOf(path(c.file)), c.bytes);

      // Merged into the document: a refused file leaves the data as they were.
      if (partial) continue;
      Reset_Store();
      buildDocument();
      CurrentFileName = path("doc.qlr");
      const QString before = Snapshot();
      dialogs.Clear();
      dialogs.Answer_File(chosen({path(c.file)}));
      EXPECT_FALSE(Open_Data_File(OpenRequest{{}, false}, true));
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_TRUE(messages().front().startsWith(QString::fromUtf8(l.notRead)));
      EXPECT_EQ(Snapshot(), before);
      EXPECT_EQ(CurrentFileName, path("doc.qlr"));
    }
  }
}

}  // namespace
