/*
 * Feeds small documents to xmlSaxClass through Sax_Parse_Bytes and Sax_Parse_File and checks what
 * it keeps while elements open and close. The handler holds a stack of open elements with their
 * names, attributes and text, and passes events on to an XmlKindHandling, which the tests replace
 * with recorders. XmlType is set first, 0 for the device descriptions and 1 or 2 for the other
 * tests, then the kind handling or the progress callback, then ClearBuffer is called, and after
 * that the parse starts. The device tests use no kind handling and read the found values from the
 * handler itself. The last parser tests check which input is refused and that a failure comes back
 * in SaxResult.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "formats/xml_sax_class.h"
#include "platform/xml_sax.h"

namespace {

// Records what the kind handling sees at each end tag.
struct Recorder : XmlKindHandling {
  struct Seen {
    QString name;
    QString text;
    int level;
    // A copy, because the handler's stack is empty again by the time the test looks at it.
    ElementLevel stacked;
  };
  std::vector<Seen> seen;
  int clears = 0, starts = 0, ends = 0;
  void Clear(xmlSaxClass&) override { ++clears; }
  void Start_Document(xmlSaxClass&) override { ++starts; }
  void End_Document(xmlSaxClass&) override { ++ends; }
  void End_Element(xmlSaxClass& h) override {
    // The closing element is still on the stack during this call, so it sits at OpenCount() - 1;
    // the root has level 0.
    const int k = h.OpenCount() - 1;
    seen.push_back({h.Level(k).ElementName, h.ElementText(), k, h.Level(k)});
  }
  // Gives the first element of that name to close, or null if none did. Names are stored in upper
  // case, so ask for "A" and not "a". The pointer holds until seen changes.
  const Seen* Find(const QString& name) const {
    for (const auto& s : seen)
      if (s.name == name) return &s;
    return nullptr;
  }
};

// The handler keeps a plain pointer to rec, so rec has to outlive the parse. Both are passed in by
// the caller, which looks at them afterwards.
SaxResult Parse_Gpx(const char* xml, Recorder& rec, xmlSaxClass& h) {
  h.XmlType = 1;
  h.kindHandling = &rec;
  h.ClearBuffer();
  return Sax_Parse_Bytes(QByteArray(xml), h);
}

TEST(XmlSaxClass, TextOfClosingElementIsWhatFollowsTheLastChildAndIsTrimmedWithSpaces) {
  Recorder rec;
  xmlSaxClass h;
  // The start of b drops the "x" gathered for a, so a ends with "y". In c the line break and the
  // tab each become a space, which leaves two spaces between the words, and the outer blanks are
  // trimmed.
  const auto r = Parse_Gpx("<r><a>x<b/>y</a><c>  one\n\ttwo \t</c></r>", rec, h);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(rec.Find("A")->text, "y");
  EXPECT_EQ(rec.Find("B")->text, "");
  EXPECT_EQ(rec.Find("C")->text, "one  two");
  EXPECT_EQ(rec.Find("R")->level, 0);
  EXPECT_EQ(rec.Find("C")->level, 1);
  EXPECT_EQ(rec.clears, 1);
  EXPECT_EQ(rec.starts, 1);
  EXPECT_EQ(rec.ends, 1);
  // Each end tag has taken its level off the stack, the root's included.
  EXPECT_EQ(h.OpenCount(), 0);
}

TEST(XmlSaxClass, LocalNamesUpperCasedFirstFourAttributesWithoutNamespaceDeclarations) {
  Recorder rec;
  xmlSaxClass h;
  // The prefixes fall away, so g:wpt counts as WPT and g:lon as LON. The two xmlns declarations
  // take no attribute place, which leaves gpx with none. Of the six attributes on the first point,
  // lat, lon, a and b fill the four places.
  const auto r = Parse_Gpx(
      "<gpx xmlns='http://www.topografix.com/GPX/1/1' xmlns:g='urn:x'>"
      "<g:wpt lat='1.5' g:lon='-2' a='A' b='b' c='c' d='d'/><wpt/><WPT/><Wpt/></gpx>",
      rec, h);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // Four points and the root, which closes last and so comes fifth.
  ASSERT_EQ(rec.seen.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rec.seen[size_t(i)].name, "WPT");
  const auto& first = rec.seen[0].stacked;
  EXPECT_EQ(first.AttrName[0], "LAT");
  EXPECT_EQ(first.AttrValue[0], "1.5");
  EXPECT_EQ(first.AttrName[1], "LON");
  EXPECT_EQ(first.AttrName[2], "A");
  EXPECT_EQ(first.AttrValue[3], "b");
  EXPECT_TRUE(rec.Find("GPX")->stacked.AttrName[0].isEmpty());
}

TEST(XmlSaxClass, NamesBeyondAsciiAreUpperCasedByUnicodeRules) {
  Recorder rec;
  xmlSaxClass h;
  // The literal is split after \x9f because the following e is a hexadecimal digit and would be
  // read as part of the escape.
  const auto r = Parse_Gpx("<r><stra\xc3\x9f" "e \xc3\xa9t\xc3\xa9='\xc3\xa9'/><t\xc4\xb1me>caf\xc3\xa9\t\xf0\x9f\x98\x80 </t\xc4\xb1me></r>", rec, h);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(rec.seen.size(), 3u);
  // Upper-casing can lengthen a name: the sharp s becomes SS, so six letters turn into seven.
  EXPECT_EQ(rec.seen[0].name, QString::fromUtf8("STRASSE"));
  EXPECT_EQ(rec.seen[0].stacked.AttrName[0], "\xc3\x89T\xc3\x89");
  EXPECT_EQ(rec.seen[0].stacked.AttrValue[0], "\xc3\xa9");
  EXPECT_EQ(rec.seen[1].stacked.Name, XmlName::Time);  // the dotless i upper-cases to I
  EXPECT_EQ(rec.seen[1].text, QString::fromUtf8("caf\u00e9 \U0001F600"));
  // Counted in UTF-16 units: a start tag its upper-cased name + 2, an end tag its own
  // name + 2, an attribute name + 5 + value, and the text as received.
  EXPECT_EQ(h.CharsRead(), (1 + 2) * 2 + (7 + 2) + (6 + 2) + (3 + 5 + 1) + (4 + 2) * 2 + 8);
}

TEST(XmlSaxClass, ThirtyLevelsAreTakenTheThirtyFirstStopsTheParse) {
  auto nested = [](int depth) {
    QByteArray xml;
    for (int i = 0; i < depth; ++i) xml += "<e>";
    for (int i = 0; i < depth; ++i) xml += "</e>";
    return xml;
  };
  Recorder rec;
  xmlSaxClass h;
  h.XmlType = 1;
  h.kindHandling = &rec;
  h.ClearBuffer();
  EXPECT_TRUE(Sax_Parse_Bytes(nested(30), h).ok);
  EXPECT_EQ(rec.seen.size(), 30u);
  EXPECT_EQ(rec.ends, 1);
  // Readies the same handler for a second document; the recorder is emptied by hand, but its ends
  // count runs on.
  h.ClearBuffer();
  rec.seen.clear();
  const auto r = Sax_Parse_Bytes(nested(31), h);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.isEmpty());
  // The start tags all come before the first end tag, so a parse stopped at the 31st start has
  // closed nothing.
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(rec.ends, 1);  // endDocument does not come after a failure
}

TEST(XmlSaxClass, FindLevelTakesTheOutermostMatch) {
  struct Probe : XmlKindHandling {
    // The indexes begin at -5, a value the lookups below do not give, so a call that never came
    // would show.
    std::int16_t found = 0, index0 = -5, index10 = -5;
    void End_Element(xmlSaxClass& h) override {
      // The leaf closes first, while its ancestors are all still open; the later end tags are
      // passed over so that they don't overwrite the findings.
      if (h.Level(h.OpenCount() - 1).ElementName != "LEAF") return;
      h.Find_Level("GPX", found);
      index0 = h.LevelIndex(0);
      index10 = h.LevelIndex(10);
    }
  } probe;
  xmlSaxClass h;
  h.XmlType = 1;
  h.kindHandling = &probe;
  h.ClearBuffer();
  ASSERT_TRUE(Sax_Parse_Bytes("<x><gpx><gpx><leaf/></gpx></gpx></x>", h).ok);
  // Found is -1 for yes and 0 for no. The stack is x at 0, gpx at 1, gpx at 2 and leaf at 3, so
  // the outer gpx at 1 becomes the base, and LevelIndex(n) gives 1 + n.
  EXPECT_EQ(probe.found, -1);
  EXPECT_EQ(probe.index0, 1);
  EXPECT_EQ(probe.index10, 11);
  // 7 is neither answer, so the 0 below shows that the call wrote it.
  std::int16_t found = 7;
  h.Find_Level("GPX", found);  // nothing open any more
  EXPECT_EQ(found, 0);
  // A failed search keeps the earlier base, so test found before using LevelIndex.
  EXPECT_EQ(h.LevelIndex(0), 1);
}

// What a handler counting to `length` reports of a parse's progress.
std::vector<double> Progress_Reported(std::int32_t length, const std::function<SaxResult(xmlSaxClass&)>& parse) {
  xmlSaxClass h;
  h.XmlType = 2;
  // The length the progress is measured against. It has to be in the units the handler counts,
  // UTF-16 units and not bytes.
  h.fileLen = length;
  h.ShowProgressBar = -1;
  std::vector<double> reported;
  // The callback refers to a local list, which is fine because the handler is a local too and ends
  // with it.
  h.progress = [&](double p) { reported.push_back(p); };
  h.ClearBuffer();
  // EXPECT and not ASSERT, as ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(parse(h).ok);
  return reported;
}

TEST(XmlSaxClass, ProgressAtStartTagsInThirtieths) {
  QByteArray xml = "<r>";
  // Each element is 12 characters, 3607 in the whole document, so a thirtieth is about 120
  // characters or ten elements.
  for (int i = 0; i < 300; ++i) xml += "<p>12345</p>";
  xml += "</r>";
  const std::vector<double> reported =
      Progress_Reported(std::int32_t(xml.size()), [&](xmlSaxClass& h) { return Sax_Parse_Bytes(xml, h); });
  ASSERT_GE(reported.size(), 20u);
  // Without the steps there would be a report for each of the 301 start tags.
  EXPECT_LE(reported.size(), 32u);
  EXPECT_EQ(reported.front(), 0.0);
  // Strictly rising, so the same step is not reported twice.
  for (size_t i = 1; i < reported.size(); ++i) EXPECT_GT(reported[i], reported[i - 1]);
  EXPECT_LE(reported.back(), 100.0);
}

// A file's bar ends full whatever its encoding: in UTF-16, of either byte order, with its
// mark or without, as in UTF-8.
TEST(XmlSaxClass, ProgressOfAFileEndsFullInEveryEncoding) {
  QString text = QStringLiteral("<r>");
  for (int i = 0; i < 300; ++i) text += QStringLiteral("<p>12345</p>");
  text += QStringLiteral("</r>");
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // Encodes the text by hand in either byte order, with or without the byte order mark, so that
  // the test does not rest on a converter's choices.
  auto wide = [&](bool big, bool mark) {
    QByteArray out = mark ? (big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) : QByteArray();
    for (const QChar c : text) {
      const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
      // QByteArray{1, c} is an array of one byte, so + joins two bytes; adding the plain chars
      // would give a sum.
      out += big ? QByteArray{1, high} + low : QByteArray{1, low} + high;
    }
    return out;
  };
  const Case cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-16, little-endian", wide(false, true)},
      {"UTF-16, big-endian", wide(true, true)},
      {"UTF-16 without its mark", wide(false, false)},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closed before the parse, so that the buffered bytes are in the file when it is read.
    f.close();
    // Xml_Progress_Length turns the size in bytes into a length that fits the count. In UTF-16 the
    // text takes 7214 bytes without its mark; measured against that, the bar would stop near 46
    // percent.
    const std::vector<double> reported =
        Progress_Reported(Xml_Progress_Length(path, c.bytes.size()), [&](xmlSaxClass& h) { return Sax_Parse_File(path, h); });
    ASSERT_GE(reported.size(), 20u);
    // An element of 12 characters counts as 3 + 5 + 3 = 11, since an end tag adds its name + 2.
    // The whole comes to 3306 of 3607, about 92 percent, so the last step lies above 90 but short
    // of 100.
    EXPECT_GE(reported.back(), 90.0);
    EXPECT_LE(reported.back(), 100.0);
  }
}

TEST(XmlSaxParser, RefusesEntityDeclarationsAndLoadsNothingFromOutside) {
  QTemporaryDir dir;
  const QString secret = dir.filePath("secret.txt");
  QFile f(secret);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("SECRET");
  f.close();
  // An entity that names an outside file, nested entities declared inside the document, and an
  // outside DTD without any entity of its own.
  const QByteArray cases[] = {
      "<!DOCTYPE r [<!ENTITY x SYSTEM 'file://" + secret.toUtf8() + "'>]><r>&x;</r>",
      "<!DOCTYPE r [<!ENTITY a 'aaaaaaaa'><!ENTITY b '&a;&a;&a;&a;'>]><r>&b;</r>",
      "<!DOCTYPE r SYSTEM 'file://" + secret.toUtf8() + "'><r>text</r>",
  };
  for (const auto& xml : cases) {
    Recorder rec;
    xmlSaxClass h;
    const auto r = Parse_Gpx(xml.constData(), rec, h);
    for (const auto& s : rec.seen) EXPECT_FALSE(s.text.contains("SECRET")) << xml.toStdString();
    // The third document may parse or fail; for it the test asks just that the file's text does
    // not turn up.
    if (xml.contains("ENTITY")) {
      EXPECT_FALSE(r.ok) << xml.toStdString();
    }
  }
}

TEST(XmlSaxParser, MalformedDocumentsFailWithAPositionAndWindows1252IsRead) {
  // In turn: no input, an unclosed element, a wrong end tag, a repeated attribute and text without
  // a root.
  for (const char* bad : {"", "<r>", "<r></s>", "<r a='1' a='2'/>", "text"}) {
    Recorder rec;
    xmlSaxClass h;
    const auto r = Parse_Gpx(bad, rec, h);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_FALSE(r.message.isEmpty()) << bad;
    EXPECT_EQ(rec.ends, 0) << bad;
  }
  Recorder rec;
  xmlSaxClass h;
  // In the declared encoding the byte 0x80 is the euro sign and 0xE9 is the accented e; neither
  // would be valid alone in UTF-8, which XML assumes without a declaration.
  const auto r = Parse_Gpx("<?xml version='1.0' encoding='windows-1252'?><r>\x80 caf\xe9</r>", rec, h);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(rec.Find("R")->text, QString::fromUtf8("\u20ac caf\u00e9"));
  // A file that can't be opened gives a failed result like any parse error.
  const auto missing = Sax_Parse_File("/nonexistent/none.xml", h);
  EXPECT_FALSE(missing.ok);
}

// The device description of a mass-storage unit.
struct DeviceCase {
  const char* what;
  const char* body;  // inside <Device>
  // The parts found, as bits: a version and a description give 1 + 2, a direction into the unit
  // adds 4, and a folder to load from adds 8. So 11 lacks the direction into the unit, and 15 is
  // complete.
  int found;
  int version;
  const char* name;
  const char* load;
  const char* save;
  int fit;
};

// Supplies the two lowest bits by itself, so a case without usable folders still ends at 3.
const char kModel[] =
    "<Model><PartNumber>006-B0001</PartNumber><SoftwareVersion>260</SoftwareVersion>"
    "<Description>Unit 60</Description></Model>";

// InputToUnit sets the folder to save to; OutputFromUnit and InputOutput set the one to load from,
// a later one replacing an earlier. In the second case G2 therefore replaces Garmin/GPX and the
// save folder stays empty. A direction uses the last path read so far, so in the third case both
// folders are A and the later B is not taken.
const DeviceCase kDeviceCases[] = {
    {"gpx folders both ways",
     "<MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>Garmin/GPX</Path>"
     "<FileExtension>GPX</FileExtension></Location><TransferDirection>InputToUnit</TransferDirection></File>"
     "<File><Location><Path>Garmin/GPX/Current</Path></Location><TransferDirection>OutputFromUnit"
     "</TransferDirection></File></DataType></MassStorageMode>",
     15, 260, "Unit 60", "Garmin/GPX/Current", "Garmin/GPX", 0},
    {"no direction into the unit",
     "<MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>Garmin/GPX</Path></Location>"
     "<TransferDirection>OutputFromUnit</TransferDirection></File><File><Location><Path>G2</Path></Location>"
     "<TransferDirection>InputOutput</TransferDirection></File></DataType></MassStorageMode>",
     11, 260, "Unit 60", "G2", "", 0},
    {"direction before location takes the previous folder",
     "<MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>A</Path></Location>"
     "<TransferDirection>OutputFromUnit</TransferDirection></File><File><TransferDirection>InputToUnit"
     "</TransferDirection><Location><Path>B</Path></Location></File></DataType></MassStorageMode>",
     15, 260, "Unit 60", "A", "A", 0},
    {"direction with no folder at all",
     "<MassStorageMode><DataType><Name>GPSData</Name><File><TransferDirection>InputToUnit"
     "</TransferDirection></File></DataType></MassStorageMode>",
     7, 260, "Unit 60", "", "", 0},
    {"fit folder",
     "<MassStorageMode><DataType><Name>FITBinary</Name><File><Location><Path>Garmin/Activities</Path>"
     "</Location><TransferDirection>OutputFromUnit</TransferDirection></File></DataType>"
     "<DataType><Name>GPSData</Name><File><Location><Path>Garmin/GPX</Path></Location>"
     "<TransferDirection>InputToUnit</TransferDirection></File></DataType></MassStorageMode>",
     15, 260, "Unit 60", "Garmin/Activities", "Garmin/GPX", 1},
    {"other data types are ignored",
     "<MassStorageMode><DataType><Name>Voices</Name><File><Location><Path>V</Path></Location>"
     "<TransferDirection>InputToUnit</TransferDirection></File></DataType></MassStorageMode>",
     3, 260, "Unit 60", "", "", 0},
};

TEST(XmlSaxClass, DeviceDescriptionTable) {
  for (const auto& c : kDeviceCases) {
    xmlSaxClass h;  // one fresh handler per unit, as ClearBuffer keeps the found values
    h.XmlType = 0;
    h.ClearBuffer();
    // Set by hand to give the cases without a fit folder a known start.
    h.GarmingFitSupport = 0;
    const QByteArray xml = QByteArray("<?xml version='1.0'?><Device xmlns='http://www.garmin.com/xmlschemas/GarminDevice/v2'>") +
                           kModel + c.body + "</Device>";
    const auto r = Sax_Parse_Bytes(xml, h);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
    EXPECT_EQ(h.GarminFound, c.found) << c.what;
    EXPECT_EQ(h.GarmingVersion, c.version) << c.what;
    EXPECT_EQ(h.GarmingName, c.name) << c.what;
    EXPECT_EQ(h.GarmingPathToLoad, c.load) << c.what;
    EXPECT_EQ(h.GarmingPathToSave, c.save) << c.what;
    EXPECT_EQ(h.GarmingFitSupport, c.fit) << c.what;
  }
}

TEST(XmlSaxClass, AfterAllFourBitsTheRestOfTheDescriptionIsIgnoredAndClearBufferKeepsFoundValues) {
  xmlSaxClass h;
  h.XmlType = 0;
  h.ClearBuffer();
  // The folders come before the model here, the reverse of the table test, so the four bits fill
  // in another order. They are complete at the first description, and "Later" is not taken.
  const QByteArray xml = QByteArray("<Device>") + kDeviceCases[0].body + kModel +
                         "<Model><Description>Later</Description></Model></Device>";
  ASSERT_TRUE(Sax_Parse_Bytes(xml, h).ok);
  EXPECT_EQ(h.GarminFound, 15);
  EXPECT_EQ(h.GarmingName, "Unit 60");
  h.ClearBuffer();
  // The bits are cleared while the name and folders stay, so GarminFound tells whether the values
  // belong to the current parse.
  EXPECT_EQ(h.GarminFound, 0);
  EXPECT_EQ(h.GarmingName, "Unit 60");
  EXPECT_EQ(h.GarmingPathToSave, "Garmin/GPX");
}

}  // namespace
