// GPX: symbol names both ways, the document as written (checked by the GPX 1.1 schema,
// gpsbabel and GDAL), the element handling of reading by its table of cases, the
// fixtures of other programs, and damaged files.

#include "tests/formats/formats_fixture.h"

#include "core/library.h"
#include "files/format_table.h"
#include "files/open_dispatch.h"
#include "formats/exchange/exchange_common.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/gpx_format.h"
#include "formats/exchange/gpx_parts.h"
#include "platform/xml_sax.h"
#include "tests/support/crowded_names.h"
#include "tests/support/utf16_document.h"

#include <QRegularExpression>
#include <charconv>
#include <clocale>
#include <cstring>
#include <expat.h>
#include <functional>
#include <optional>
#include <random>
#include <tuple>

namespace {

// A test's names for the defaults it writes, kept for the run: a default views its texts.
std::string_view Kept(std::string_view text) {
  static SaxTexts texts;
  return texts.Keep(text);
}

class GpxTest : public FormatTest {
 protected:
  QString save(const QString& name, std::uint8_t mask = 7) {
    file_ = path(name);
    QString error;
    EXPECT_TRUE(Write_GPX_File(file_, mask, false, &error)) << error.toStdString();
    return file_;
  }
  // Reads a document (its body inside a GPX 1.1 root unless whole); the kinds read.
  std::uint8_t read(const QByteArray& body, bool whole = false, bool* ok = nullptr, std::uint8_t mask = 7) {
    const QString file = path("in.gpx");
    writeFile(file, whole ? body : "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1' version='1.1'>" + body + "</gpx>");
    return Read_GPX_File(file, mask, ok);
  }
  // What a read leaves in the store, one run (one core) or in parts; without the parts'
  // work with `work` false.
  struct Stored {
    bool ok = false;
    QStringList shown;
    std::int32_t tracks = 0;
    std::vector<QString> names;
    std::vector<std::tuple<double, double, float, std::int32_t, std::int32_t>> points;
  };
  // Parts are cut after every track point unless `partBytes` is given.
  Stored stored(const QByteArray& body, bool inParts, bool work = true, bool whole = false, qint64 partBytes = 1) {
    const SaxParts saved = Sax_Parts();
    if (inParts) {
      Sax_Parts().smallestFile = 0;
      Sax_Parts().headBytes = 1;
      Sax_Parts().partBytes = partBytes;
      Sax_Parts().givenTimes = 0;
      Sax_Parts().threads = 4;
    } else {
      Sax_Parts().threads = 1;
    }
    Sax_Parts().work = work;
    // The work is asked at every point, so that every form meets it, unless a test asks
    // otherwise.
    Sax_Parts().retryBytes = retryBytes_;
    Sax_Parts().pieceBytes = pieceBytes_;
    Reset_Store();
    Stored r;
    read(body, whole, &r.ok);
    Sax_Parts() = saved;
    r.shown = messages();
    r.tracks = TrackCount;
    for (std::int32_t t = 1; t <= TrackCount; ++t) r.names.push_back(TrackName[size_t(t)]);
    for (std::int32_t p = 1; p <= PointCount + 1; ++p)
      r.points.emplace_back(PointLat[size_t(p)], PointLon[size_t(p)], PointAltitude[size_t(p)], PointTime[size_t(p)],
                            PointOwner[size_t(p)]);
    return r;
  }
  // The same store, messages and outcome in both reads.
  static void Expect_Same_Store(const Stored& got, const Stored& want) {
    EXPECT_EQ(got.ok, want.ok);
    EXPECT_EQ(got.shown, want.shown);
    EXPECT_EQ(got.tracks, want.tracks);
    EXPECT_EQ(got.names, want.names);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (size_t i = 0; i < got.points.size(); ++i) ASSERT_EQ(got.points[i], want.points[i]) << "point " << i + 1;
  }
  std::size_t retryBytes_ = 0;  // see SaxParts::retryBytes
  std::size_t pieceBytes_ = SaxParts().pieceBytes;

  static bool schemaValid(const QString& file, QString* why = nullptr) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                         Shared_Fixture("schema/gpx-1.1.xsd"), file});
    p.waitForFinished(-1);
    if (why) *why = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
};

TEST_F(GpxTest, SymbolNamesBothWays) {
  TextTable names(274);
  Fill_English_Symbol_Names(names);
  struct Out {
    std::int16_t icon;
    const char* name;
  };
  for (const Out& c : {Out{19, "Lodging"}, Out{48, "Waypoint"}, Out{300, "Waypoint"}, Out{200, "Fishing Hot Spot Facility"},
                       Out{245, "Contact,Dreadlocks"}, Out{31, "Residence"}, Out{183, "Buoy, White"}}) {
    QString text;
    EXPECT_EQ(gpx::GpxSymbolName(names, c.icon, text), 0);
    EXPECT_EQ(text, QString::fromLatin1(c.name)) << c.icon;
  }
  for (const Out& c : {Out{48, "waypoint"}, Out{31, "House"}, Out{31, "Residence"}, Out{123, "Fishing Hot Spot Facility"},
                       Out{183, " White Buoy "}, Out{184, "Dot, White"}, Out{10, "Small City"}, Out{48, "no such symbol"},
                       Out{19, "Hotel"}, Out{19, "Lodging"}}) {
    QString text = QString::fromLatin1(c.name);
    EXPECT_EQ(gpx::GpxSymbolName(names, 0, text), c.icon) << c.name;
  }
}

TEST_F(GpxTest, FastTimesAgreeWithTheCalendar) {
  for (std::int64_t t = -86400LL * 400; t <= 2147483647LL; t += 86400LL * 37 + 3541)
    ASSERT_EQ(gpx::Iso_Time_Text(std::int32_t(t)), Format_ISO_Time(std::int32_t(t))) << t;
  for (const char* text : {"2005-06-24T00:50:24Z", "1989-12-31T00:00:00Z", "2000-02-29T23:59:59Z", "2000-02-30T00:00:00Z",
                           "2100-01-01T00:00:00Z", "2005-06-24T00:50:24+02:00", "2005-06-24T0a:50:24Z", "2005-06-24 00:50:24Z",
                           // fractions, zones and fields out of range
                           "2005-06-24T00:50:24.999Z", "2005-06-24T00:50:24.5", "2005-06-24T00:50:24.Z", "2005-06-24T00:50:24z",
                           "2005-06-24T00:50:24+0530", "2005-06-24T00:50:24-03", "2005-06-24T00:50:24+05:", "2005-06-24T00:50:24+24:00",
                           "2005-06-24T00:50:24+05:60", "2005-06-24T00:50:24+02:00Z", "2005-06-24T00:50:24Zz", "2005-06-24T00:50:24+5",
                           "2005-06-24T24:00:00Z", "2005-06-24T23:60:00Z", "2005-06-24T23:59:60Z", "2001-02-29T00:00:00Z",
                           "2000-13-01T00:00:00Z", "2000-00-10T00:00:00Z", "2000-01-00T00:00:00Z", "2000-04-31T00:00:00Z",
                           "0000-01-01T00:00:00Z", "2005-6-24T00:50:24Z", "2005-06-24T00:50Z", "\xd9\xa2" "005-06-24T00:50:24Z",
                           // the edges of the window, also reached through an offset
                           "1940-01-01T00:00:00Z", "1939-12-31T23:59:59Z", "2039-11-30T23:59:59Z", "2039-12-01T00:00:00Z",
                           "1940-01-01T00:30:00+01:00", "2039-11-30T23:00:00-02:00", "2039-12-01T00:30:00+01:00"})
    EXPECT_EQ(gpx::Iso_Time_Value(QString::fromUtf8(text)), Parse_ISO_Time(QString::fromUtf8(text))) << text;
  // Every day of the window in every zone form, across day, month and year ends.
  for (std::int64_t t = -86400LL * 18300; t <= 86400LL * 18300; t += 86400LL * 3 + 3541) {
    const QString base = Format_ISO_Time(std::int32_t(t)).chopped(1);
    for (const char* zone : {"Z", "", ".250Z", "+05:30", "-0800", "+14", "-23:59"}) {
      const QString text = base + QLatin1String(zone);
      ASSERT_EQ(gpx::Iso_Time_Value(text), Parse_ISO_Time(text)) << text.toStdString();
    }
  }
}

// Declarations of the prefixes q0 to q(count - 1), each of its own namespace.
QByteArray Numbered_Prefixes(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += " xmlns:q" + QByteArray::number(i) + "='urn:q" + QByteArray::number(i) + "'";
  return out;
}

// `count` attributes, each after a blank, named `stem` and their number and valued their
// number.
QByteArray Numbered_Attributes(int count, const QByteArray& stem = "a") {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += " " + stem + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
  return out;
}

// A point read from its bytes spans the characters its events span, as the reader counts
// them for its progress (UTF-16 units, a line end one, a reference its character), and
// holds the same values: characters beyond ASCII of one byte (ISO-8859-1, Windows-1252),
// two, three and four, in texts kept and not, in sections, after references and line ends;
// attributes under prefixes by their local names; attributes a document type gives.
// A work given another prolog where one it read by stood, once that one is gone (as each
// part read again has its own), reads by the other's defaults.
TEST(GpxPointWork, AnotherPrologWhereOneWasIsLookedAtAnew) {
  struct Sink final : gpx::Point_Sink {
    gpx::Part_Points taken;
    void Take_Points(const gpx::Part_Points& points, size_t first, size_t count) override {
      taken.insert(taken.end(), points.begin() + qsizetype(first), points.begin() + qsizetype(first + count));
    }
  };
  const std::string_view point = "<trkpt lat='1' lon='2'><ele>3</ele></trkpt>";
  const char* const none[] = {nullptr};
  const SaxPrefixes noPrefixes;
  const SaxScope scope(noPrefixes);
  const SaxDefaults first = {{"trkpt", "src", "gps", true}, {"ele", "k", "v", true}},
                    second = {{"time", "z", "1", true}, {"ele", "longer", "another value", true}};
  // The characters each spans read by a work of its own.
  auto chars = [&](const SaxDefaults& defaults) {
    Sink sink;
    const std::unique_ptr<SaxPartWork> work = gpx::Track_Point_Work(sink);
    for (const char* name : {"gpx", "trk", "trkseg"}) work->startElement(name, none);
    SaxProlog prolog;
    prolog.defaults = defaults;
    EXPECT_EQ(work->Items_Ahead(point, scope, prolog).items, 1);
    work->Hand_Over(1);
    return sink.taken.at(0).chars;
  };
  Sink sink;
  const std::unique_ptr<SaxPartWork> work = gpx::Track_Point_Work(sink);
  for (const char* name : {"gpx", "trk", "trkseg"}) work->startElement(name, none);
  std::optional<SaxProlog> prolog;
  for (const SaxDefaults* defaults : {&first, &second}) {
    // The one before is gone first, this one in its place.
    prolog.emplace().defaults = *defaults;
    ASSERT_EQ(work->Items_Ahead(point, scope, *prolog).items, 1);
    work->Hand_Over(1);
  }
  ASSERT_EQ(sink.taken.size(), 2u);
  EXPECT_NE(chars(first), chars(second));
  EXPECT_EQ(sink.taken[0].chars, chars(first));
  EXPECT_EQ(sink.taken[1].chars, chars(second));
}

TEST(GpxPointWork, APointReadFromItsBytesSpansWhatItsEventsSpan) {
  struct Sink final : gpx::Point_Sink {
    gpx::Part_Points taken;
    void Take_Points(const gpx::Part_Points& points, size_t first, size_t count) override {
      taken.insert(taken.end(), points.begin() + qsizetype(first), points.begin() + qsizetype(first + count));
    }
  };
  // The events a parser with namespaces makes of the point within gpx/trk/trkseg, each
  // given to the work.
  auto fromEvents = [](const char* encoding, const QByteArray& point, const char* type) {
    Sink sink;
    const std::unique_ptr<SaxPartWork> work = gpx::Track_Point_Work(sink);
    XML_Parser parser = XML_ParserCreateNS(nullptr, SaxContentHandler::kSeparator);
    XML_SetUserData(parser, work.get());
    XML_SetElementHandler(
        parser,
        [](void* w, const XML_Char* name, const XML_Char** atts) {
          static_cast<SaxPartWork*>(w)->startElement(SaxContentHandler::Local_Part(name), atts);
        },
        [](void* w, const XML_Char* name) { static_cast<SaxPartWork*>(w)->endElement(SaxContentHandler::Local_Part(name)); });
    XML_SetCharacterDataHandler(parser, [](void* w, const XML_Char* text, int length) {
      static_cast<SaxPartWork*>(w)->characters(std::string_view(text, size_t(length)));
    });
    XML_SetUnknownEncodingHandler(
        parser,
        [](void*, const XML_Char* name, XML_Encoding* info) {
          *info = {};
          return Sax_Encoding_Table(name, info->map) ? int(XML_STATUS_OK) : int(XML_STATUS_ERROR);
        },
        nullptr);
    const QByteArray doc = "<?xml version='1.0' encoding='" + QByteArray(encoding) + "'?>" + type + "<gpx><trk><trkseg>" +
                           point + "</trkseg></trk></gpx>";
    EXPECT_EQ(XML_Parse(parser, doc.constData(), int(doc.size()), 1), XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    work->Hand_Over(1);
    return sink.taken;
  };
  // The point's bytes read where the parser would stand after gpx, trk and trkseg (`items`:
  // 0 where they are left to the parser).
  auto fromBytes = [](const char* name, SaxEncoding encoding, const QByteArray& point, const SaxDefaults& defaults,
                      size_t items = 1, const SaxPrefixes& declared = {}, bool skips = false) {
    SaxProlog prolog;
    prolog.encoding = encoding;
    prolog.defaults = defaults;
    prolog.skipsUndeclared = skips;
    if (encoding == SaxEncoding::Table) {
      EXPECT_TRUE(Sax_Encoding_Table(name, prolog.table));
    }
    Sink sink;
    const std::unique_ptr<SaxPartWork> work = gpx::Track_Point_Work(sink);
    const char* const none[] = {nullptr};
    for (const char* name : {"gpx", "trk", "trkseg"}) work->startElement(name, none);
    const SaxPartWork::Ahead ahead =
        work->Items_Ahead(std::string_view(point.constData(), size_t(point.size())), SaxScope(declared), prolog);
    EXPECT_EQ(ahead.items, items);
    EXPECT_EQ(ahead.bytes, items > 0 ? size_t(point.size()) : 0);
    if (ahead.items > 0) work->Hand_Over(ahead.items);
    return sink.taken;
  };
  // The point read from its bytes and from its events: one point, spanning the same
  // characters, with the same values.
  auto expectAlike = [&](const char* encoding, SaxEncoding bytesEncoding, const QByteArray& point, const char* type,
                         const SaxDefaults& defaults, bool skips = false) {
    const gpx::Part_Points events = fromEvents(encoding, point, type),
                           bytes = fromBytes(encoding, bytesEncoding, point, defaults, 1, {}, skips);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes[0].chars, events[0].chars);
    EXPECT_EQ(std::tie(bytes[0].lat, bytes[0].lon, bytes[0].ele, bytes[0].time),
              std::tie(events[0].lat, events[0].lon, events[0].ele, events[0].time));
  };
  struct Case {
    const char* encoding;
    SaxEncoding bytes;
    QByteArray point;
    const char* type = "";
    SaxDefaults defaults = {};
  };
  // A document type giving defaults, and what the parser takes of it: the first declaration
  // of an attribute binds, #IMPLIED among them.
  const char* const type =
      "<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA 'gps' lat CDATA '9'><!ATTLIST ele a CDATA 'x&amp;&#x1F600;&#9;y'"
      " b CDATA #IMPLIED><!ATTLIST ele b CDATA 'late' c CDATA #FIXED '\xC3\xA9'><!ATTLIST time a CDATA '1' b CDATA '2'"
      " c CDATA '3' d CDATA '4' e CDATA '5'><!ATTLIST e p CDATA 'q'>]>";
  const SaxDefaults defaults = {{"trkpt", "src", "gps", true}, {"trkpt", "lat", "9", true},
                                {"ele", "a", "x&\xF0\x9F\x98\x80\ty", true}, {"ele", "b", "", false},
                                {"ele", "c", "\xC3\xA9", true}, {"time", "a", "1", true}, {"time", "b", "2", true},
                                {"time", "c", "3", true}, {"time", "d", "4", true}, {"time", "e", "5", true},
                                {"e", "p", "q", true}};
  // One giving tokenized types, whose values the parser trims and makes one blank of each run
  // of blanks in, its defaults among them.
  const char* const typed =
      "<!DOCTYPE gpx [<!ATTLIST trkpt lon NMTOKEN #IMPLIED src NMTOKENS ' a   b '><!ATTLIST ele k (x|y) ' y' n ID #IMPLIED>"
      "<!ATTLIST ele n CDATA 'late' m CDATA #IMPLIED>]>";
  const SaxDefaults typedDefaults = {{"trkpt", "lon", "", false, true}, {"trkpt", "src", "a b", true, true},
                                     {"ele", "k", "y", true, true},     {"ele", "n", "", false, true},
                                     {"ele", "m", "", false, false}};
  const Case cases[] = {
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1.5' lon='2'><ele>3</ele><time>2021-03-01T10:20:30Z</time></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><?a b?><ele>3<?c \xC3\xA9\r\n?>4</ele><name><?d?>e</name><time>2021-03-01T10:20:30Z</time></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><ele a='x&amp;y&#x1F600;\r\n\tz&lt;' b=\"\xC3\xA9'\xF0\x9F\x98\x80\r\">3</ele><e c='&#13;&quot;'/></trkpt>"},
      {"windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><ele a='\x80\xE9 \x81'>3</ele></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lon='2' lat='1' src='gps' n='&#233;&amp;\r\n' c='' d='4' e='5'><ele>3</ele></trkpt>"},
      // Other attributes among the first two, where the reader looks for the position: the
      // one it does not find is 0; lat or lon in another case, the last of each taken.
      {"UTF-8", SaxEncoding::Utf8, "<trkpt ele='5' lat='1' lon='2'><ele>3</ele></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' id='a&amp;b\r\n' lon='2'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt LAT='1' Lon='2' lat='3'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' LAT='2' lon='3'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt xmlns:p='urn:p' h\xC3\xB6he='1' lon='2' p:lat='3'/>"},
      // Names beginning with "xml" but for a prefix, the element's own.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt xmlid='1' lat='2' lon='3'><e XMLx='2' xmlns:p='urn:p' p:xmlns='3' p:xmlq='4' xml:xmlns='5' xmlnsx='6'/></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' xmlns:xmlp='urn:p' xmlns:XMLNS='urn:q'><xmlp:e xmlp:a='1' XMLNS:b='2' xmlp:xmlns='3'/></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt a='1' b='2' lat='3' lon='4'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lon='1' src=' x ' lat='2'/>", typed, typedDefaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt xmlns:p='urn:p' p:lat='1' p:lon='2'/>"},
      // The position written otherwise than as handed over.
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='&#49;.5' lon=' 2\t\r\n'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1&#x2E;5\r' lon='2&amp;'><ele>3</ele></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1\xB0' lon='\n2'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lon='&#32; 2 &#9;' lat='\t1\n' src='a\tb'/>", typed, typedDefaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt xml:lang='en' lat='1' lon='2'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><xml:ele xml:a='1'>5</xml:ele><xml:e><xml:f/></xml:e></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' xmlns:xml='http://www.w3.org/XML/1998/namespace'><e xml:lang='x' "
       "xmlns:xml='http://www.w3.org/XML/1998/namespace'/></trkpt>"},
      // One local name under prefixes of two namespaces, on the point and within it, a
      // prefix declared again within.
      {"UTF-8", SaxEncoding::Utf8, "<trkpt xmlns:a='urn:a' xmlns:b='urn:b' a:lat='1' b:lat='2' lon='3'/>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' xmlns:p='urn:p'><e xmlns:p='urn:q' xmlns:q='urn:p' p:x='1' q:x='2' xml:x='3'>"
       "<f p:y='1' q:y='2'/></e></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" a:id=\"5\" b:id=\"1\"/>"
       "</extensions></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><e xmlns:a='urn:a' xmlns:b='urn:b' a:\xE9='1' b:\xE9='2'/></trkpt>"},
      {"windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2' xmlns:a='urn:a' xmlns:b='urn:b' a:x='1' b:x='2'/>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1'><?\xC3\xA9t\xC3\xA9 x?><ele>3<?a\xC3\xA9?></ele></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt><?\xE9t\xE9?></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt p:\xC3\xA9='1' lat='2' xmlns:p='urn:p'><ele>4</ele></trkpt>"},
      // Under the prefix xml, always in scope.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' xml:lang='en'><name xml:lang='de' xml:space='preserve'>x</name><e a='1' xml:b='2' c='3'/></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' xmlns:p='urn:p' p:src='gps'><ele p:src='baro' src='x' q:a='1' xmlns:q='urn:q'>3</ele></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><name>\xF0\x9F\x98\x80 a \xC3\xA9 \xE6\x9D\xB1 \xF4\x8F\xBF\xBF</name>"
       "<desc><![CDATA[\xF0\x9F\x9A\xB2\r\n]]>&#x1F600;&amp;</desc><!-- \xF0\x9F\x98\x80 -->"
       "<ele>\xF0\x9F\x8F\x94 3\r\n</ele><time>&#32;2021-03-01T10:20:30Z<![CDATA[\xF0\x90\x80\x80]]></time></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1,
       "<trkpt lat='1' lon='2'><name>Caf\xE9 \xFF\r</name><ele>\xE9 4</ele><time>2021-03-01T10:20:30Z</time></trkpt>"},
      {"windows-1252", SaxEncoding::Table,
       "<trkpt lat='1' lon='2'><name>\x80 \x81\x9F\xE9</name><ele>\x80 4</ele><time>\x93" "2021-03-01T10:20:30Z</time></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><ele c='given'>3</ele><time b='x' xmlns:p='urn:p' p:a='y'>2021-03-01T10:20:30Z</time>"
       "<e/><e p='1'></e><e xmlns='urn:e'>1</e><f/></trkpt>",
       type, defaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lon='2' lat='1' src='mine'/>", type, defaults},
      // Fewer than two written: those the type gives after them among the first two.
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lon='2'/>", type, defaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt/>", type, defaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt src='x'><ele>3</ele></trkpt>", type, defaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' xmlns:p='urn:p'/>", type, defaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1'/>", typed, typedDefaults},
      {"windows-1250", SaxEncoding::Table,
       "<trkpt lat='1' lon='2'><name>P\xF8\xED" "bram \x81\x98</name><ele a='\xBC'>\x8A 4</ele><time>\xA0" "2021-03-01T10:20:30Z</time>"
       "<!-- \xFF --><desc><![CDATA[\xE8]]></desc></trkpt>"},
      {"KOI8-R", SaxEncoding::Table, "<trkpt lat='1' lon='2'><name>\xED\xCF\xD3\xCB\xD7\xC1</name><ele>4\xC1</ele></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lon='2' lat='1' xmlns:p='urn:p' p:src='mine'><ele>4</ele></trkpt>", type, defaults},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><ele n='a b' m=' c  '>3</ele></trkpt>", typed, typedDefaults},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lon='2' lat=' 1 ' src='\xC3\xA9 d' xmlns:p='urn:p' p:k=' e '><ele k='x' n=''>3</ele></trkpt>", typed,
       typedDefaults},
      // Names beyond ASCII: upper-cased longer (stra\xC3\x9F" "e, STRASSE), or to a name the
      // reader knows (t\xC4\xB1me, TIME, whose text is then the time), on the point and within.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' h\xC3\xB6he='5' \xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF='x'><ele>3</ele>"
       "<t\xC4\xB1me>2021-03-01T10:20:30Z</t\xC4\xB1me><extensions><stra\xC3\x9F" "e \xC3\x9F='1' a='2' \xCE\xAC='3'>4</stra\xC3\x9F" "e>"
       "<\xE6\x97\xA5\xE6\x9C\xAC\xC2\xB7x/><\xD0\xB6 xmlns:q='urn:q' q:a='1'>\xC3\xA9</\xD0\xB6></extensions></trkpt>"},
      // More names beyond ASCII in a tag than the reader keeps in mind, after a name upper-cased
      // longer.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><\xC3\x9F" + Numbered_Attributes(9, "a\xC3\xA9") + ">1</\xC3\x9F></trkpt>"},
      // Names beyond ASCII in one-byte encodings, read as the parser hands them over in UTF-8.
      {"ISO-8859-1", SaxEncoding::Latin1,
       "<trkpt lat='1' lon='2' h\xF6he='1'><stra\xDF" "e \xDF='\xE9'>1</stra\xDF" "e><\xC9l\xB7" "a/></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2' \xAA='1'><\xB5s a\xBA='2'>1</\xB5s><\xBA\xB7/></trkpt>"},
      // Prefixes beyond ASCII declared within the point, and defaults a document type gives
      // elements of such names (in UTF-8, as the parser hands it over).
      {"ISO-8859-1", SaxEncoding::Latin1,
       "<trkpt lat='1' lon='2' xmlns:\xFC='urn:p'><\xFC:a \xFC:b='1'/><e xmlns:\xE9='urn:e'><\xE9:f/></e></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><x/><h\xF6he/><h\xF6he b='1'>2</h\xF6he></trkpt>",
       "<!DOCTYPE gpx [<!ATTLIST h\xF6he a CDATA 'v' b CDATA 'w'>]>",
       {{"h\xC3\xB6he", "a", "v", true}, {"h\xC3\xB6he", "b", "w", true}}},
      {"windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><\x8A" "a/><\x8A" "a a='x'/></trkpt>",
       "<!DOCTYPE gpx [<!ATTLIST \x8A" "a a CDATA 'v'>]>", {{"\xC5\xA0" "a", "a", "v", true}}},
      {"windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><\x8A" "a \x9Ex='1'>1</\x8A" "a></trkpt>"},
      {"KOI8-R", SaxEncoding::Table, "<trkpt lat='1' lon='2'><\xD7\xD9\xD3\xCF\xD4\xC1 \xC9\xCD\xD1='1'/></trkpt>"},
      // Under prefixes and as prefixes, declared on the point and within.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' xmlns:p='urn:p' \xC3\xBC:a='1' xmlns:\xC3\xBC='urn:u'><p:h\xC3\xB6he p:\xC3\x9F='1'>2</p:h\xC3\xB6he>"
       "<\xC3\xBC:a/><e xmlns:\xE6\x97\xA5='urn:j'><\xE6\x97\xA5:stra\xC3\x9F" "e/></e></trkpt>"},
      // DEL, a character XML takes, in a value, texts kept and not, a comment, a section and an
      // instruction.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2' a='\x7F'><name>a\x7F</name><ele>\x7F" "3</ele><!--\x7F--><desc><![CDATA[\x7F]]></desc>"
       "<?p \x7F?></trkpt>"},
      // Brackets in texts kept and not, "]]" and "]>" among them (where "]]>" is a fault).
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><name>WPT[1] ]] ]>]</name><ele>[3]</ele><time>2021-03-01T10:20:30Z]]]</time>"
       "<desc>]<b>]]</b>]</desc></trkpt>"},
      // Texts and elements mixed: in the point, in its children, and in an ele and a time,
      // whose value is then the text after their last element.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'>x &amp; y<ele>3<b/>4</ele>\r\n<time>2020<x a='1'>y<z/>w</x>2021-03-01T10:20:30Z</time>"
       "<desc>a<b>c</b>d &#233; <![CDATA[e]]><!-- f --></desc> z\r\n</trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><ele><v>3</v></ele><time><t/>\r\n\t2021-03-01T10:20:30Z <!-- c -->\r</time></trkpt>"},
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><ele>1<b><c>2</c>x</b><?p?>\xC3\xA9<![CDATA[ 8]]>&#x39;\n</ele><time>1<t>2</t></time></trkpt>"},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><ele>\xE9<b/>5\xB0</ele><name>a<b/>\xE9</name></trkpt>"},
      // A combining accent, a Thai name with its vowel marks, a digit beyond ASCII within.
      {"UTF-8", SaxEncoding::Utf8,
       "<trkpt lat='1' lon='2'><ae\xCC\x80>1</ae\xCC\x80><\xE0\xB8\x84\xE0\xB8\xA7\xE0\xB8\xB2\xE0\xB8\xA1\xE0\xB8\xAA"
       "\xE0\xB8\xB9\xE0\xB8\x87 a\xD9\xA0='1'/></trkpt>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.toStdString());
    expectAlike(c.encoding, c.bytes, c.point, c.type, c.defaults);
  }
  // Values of tokenized types, which the parser trims and makes one blank of each run of
  // blanks, tabs, line ends and references to a blank in, where it keeps references to a tab
  // or a line end: counted as it hands them over, and lat and lon read so.
  const char* const spaced =
      "<!DOCTYPE gpx [<!ATTLIST trkpt lat NMTOKENS #IMPLIED lon NMTOKEN #IMPLIED a NMTOKENS #IMPLIED b ID #IMPLIED"
      " c (x|y) #IMPLIED><!ATTLIST e k NMTOKENS #IMPLIED m NMTOKENS #IMPLIED>]>";
  const SaxDefaults spacedDefaults = {{"trkpt", "lat", "", false, true}, {"trkpt", "lon", "", false, true},
                                      {"trkpt", "a", "", false, true},   {"trkpt", "b", "", false, true},
                                      {"trkpt", "c", "", false, true},   {"e", "k", "", false, true},
                                      {"e", "m", "", false, true}};
  for (const char* point : {"<trkpt lat=' 1.5 ' lon='  2'/>", "<trkpt lon='2   ' lat='1  5'/>", "<trkpt lat='1' lon='2' a='x  y'/>",
                            "<trkpt lat='1' lon='2' a='\tx\r\n\ry\n' b=' z '/>",
                            "<trkpt lat='1' lon='2' a='&#32;x&#x20; &#32;y&#32;' b='&#9;x&#10;' c=' x&#13;'/>",
                            "<trkpt lat='1' lon='2' a=' &#233;  \xC3\xA9 &amp; &#x1F600; '/>",
                            "<trkpt lat='1' lon='2'><e k='x\r\n' m=' '/><e k='  ' m='&#32;&#32;'>1</e></trkpt>",
                            "<trkpt lat='1' lon='2' a='1' a2=' 1 ' a3='1' a4='1' c=' y '/>"}) {
    SCOPED_TRACE(point);
    expectAlike("UTF-8", SaxEncoding::Utf8, point, spaced, spacedDefaults);
  }
  // Many lists of one element, and of two in turn, read from bytes as the parser reads them:
  // values of tokenized types looked up among many, in turn and once sorted; tags of many
  // attributes meeting many defaults, some under a prefix, and one under another prefix of
  // the same local name, which the parser may take as the same attribute, left to it.
  {
    QByteArray type = "<!DOCTYPE gpx [<!ATTLIST trkpt lat NMTOKEN #IMPLIED", inner = "<!ATTLIST e", attributes;
    SaxDefaults many = {{"trkpt", "lat", "", false, true}};
    for (int i = 0; i < 100; ++i) {
      const QByteArray n = QByteArray::number(i);
      type += " t" + n + " NMTOKENS #IMPLIED d" + n + " CDATA 'v" + n + "'";
      inner += " d" + n + " CDATA 'w' p:k" + n + " CDATA 'x'";
      many.push_back({"trkpt", Kept("t" + n.toStdString()), "", false, true});
      many.push_back({"trkpt", Kept("d" + n.toStdString()), Kept("v" + n.toStdString()), true});
    }
    for (int i = 0; i < 100; ++i) {
      const std::string n = std::to_string(i);
      many.push_back({"e", Kept("d" + n), "w", true});
      many.push_back({"e", Kept("p:k" + n), "x", true, false, true});
      if (i < 12) {
        inner += " m" + QByteArray::number(i) + " NMTOKENS #IMPLIED";
        many.push_back({"e", Kept("m" + n), "", false, true});
      }
    }
    type += ">" + inner + ">]>";
    // Tags of an element naming its tokenized types more often than they are looked over in
    // turn.
    QByteArray spread = "<trkpt lat='1' lon='2' xmlns:p='urn:p'>";
    for (int i = 11; i >= 0; --i) spread += "<e m" + QByteArray::number(i) + "=' " + QByteArray::number(i) + "  x '/>";
    spread += "</trkpt>";
    for (int i = 0; i < 40; ++i) attributes += " d" + QByteArray::number(2 * i) + "='" + QByteArray::number(i) + "'";
    const QByteArray points[] = {
        "<trkpt lat=' 1.5 ' lon='2' t7='  a   b ' d5='x' t99=' y  z ' t0='q'/>",
        "<trkpt lon='2' lat='1' xmlns:p='urn:p'><e" + attributes + " p:k3='1' p:k99='2' a='3'/><e d1='1'/><e/></trkpt>",
        "<trkpt lat='1' lon='2' xmlns:p='urn:p'" + QByteArray(attributes).replace(" d", " t") + " t98='  c '><e" + attributes + "/></trkpt>",
        spread,
    };
    for (const QByteArray& point : points) {
      SCOPED_TRACE(point.toStdString());
      expectAlike("UTF-8", SaxEncoding::Utf8, point, type.constData(), many);
    }
    // The lists of two elements declared in turn, one by one, as a stranger's type may.
    QByteArray turns = "<!DOCTYPE gpx [";
    SaxDefaults turned;
    for (int i = 0; i < 100; ++i) {
      const std::string n = std::to_string(i);
      turns += QByteArray::fromStdString("<!ATTLIST trkpt t" + n + " NMTOKENS 'v" + n + "'><!ATTLIST e d" + n + " CDATA 'w'>");
      turned.push_back({"trkpt", Kept("t" + n), Kept("v" + n), true, true});
      turned.push_back({"e", Kept("d" + n), "w", true});
    }
    turns += "]>";
    for (const QByteArray& point : points) {
      SCOPED_TRACE(point.toStdString());
      expectAlike("UTF-8", SaxEncoding::Utf8, point, turns.constData(), turned);
    }
    const QByteArray other = "<trkpt lat='1' lon='2' xmlns:p='urn:p' xmlns:q='urn:q'><e" + attributes + " q:k5='1'/></trkpt>";
    EXPECT_EQ(fromEvents("UTF-8", other, type.constData()).size(), 1u);
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, other, many, 0).empty());
    // The same, where a stranger wrote the local names to fall on one slot of a hash table
    // a quarter full.
    QByteArray crowdedType = "<!DOCTYPE gpx [<!ATTLIST e";
    SaxDefaults crowded;
    for (const std::string& local : Crowded_Names("k", 40)) {
      crowdedType += " p:" + QByteArray::fromStdString(local) + " CDATA 'x'";
      crowded.push_back({"e", Kept("p:" + local), "x", true, false, true});
    }
    crowdedType += ">]>";
    const QByteArray third = QByteArray::fromStdString(std::string(crowded[37].attribute.substr(2)));
    const QByteArray held = "<trkpt lat='1' lon='2' xmlns:p='urn:p' xmlns:q='urn:q'><e" + attributes + " p:" + third + "='1'/></trkpt>";
    expectAlike("UTF-8", SaxEncoding::Utf8, held, crowdedType.constData(), crowded);
    const QByteArray elsewhere = QByteArray(held).replace(" p:" + third, " q:" + third);
    EXPECT_EQ(fromEvents("UTF-8", elsewhere, crowdedType.constData()).size(), 1u);
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, elsewhere, crowded, 0).empty());
    // Named beyond ASCII in Windows-1252, whose bytes stand in another order than the
    // characters they are.
    QByteArray wide = "<!DOCTYPE gpx [<!ATTLIST trkpt";
    SaxDefaults wideDefaults;
    const std::pair<const char*, const char*> letters[] = {{"\x83", "\xC6\x92"}, {"\x8A", "\xC5\xA0"}, {"\xE9", "\xC3\xA9"}};
    for (const auto& [written, handed] : letters)
      for (int i = 0; i < 4; ++i) {
        wide += " t" + QByteArray(written) + QByteArray::number(i) + " NMTOKEN #IMPLIED";
        wideDefaults.push_back({"trkpt", Kept("t" + std::string(handed) + std::to_string(i)), "", false, true});
      }
    wide += ">]>";
    for (const char* point : {"<trkpt lat='1' lon='2' t\x8A" "2=' a  b ' t\x83" "0='c '/>", "<trkpt lat='1' lon='2' t\xE9" "3=' d'/>"}) {
      SCOPED_TRACE(point);
      expectAlike("windows-1252", SaxEncoding::Table, point, wide.constData(), wideDefaults);
    }
  }
  // References to entities never declared, in a document whose type names an external
  // subset (never read): skipped, in texts kept and not, in sections as they stand, and in
  // values of both kinds.
  const char* const external = "<!DOCTYPE gpx SYSTEM 'gpx.dtd' [<!ATTLIST e k NMTOKENS #IMPLIED>]>";
  const SaxDefaults externalDefaults = {{"e", "k", "", false, true}};
  for (const char* point : {"<trkpt lat='1' lon='2'><name>a&nbsp;b &x_1.y;</name><ele>1&deg;2</ele><time>&t;2021-03-01T10:20:30Z"
                            "&z;</time><desc><![CDATA[&nbsp;]]></desc></trkpt>",
                            "<trkpt lat='1&x;.5' lon='&y;2'/>",
                            "<trkpt lat='1' lon='2' a='&x;b &AMP;'><e k=' a &x; b &y;' m='&q;'/><ele>&a;<b/>&c;7</ele></trkpt>",
                            // Named beyond ASCII.
                            "<trkpt lat='1' lon='2' a='&caf\xC3\xA9;'><name>&\xC3\xA9t\xC3\xA9;x</name><e k=' &\xE6\x97\xA5; y'/>"
                            "<ele>&a\xCC\x80;5</ele></trkpt>"}) {
    SCOPED_TRACE(point);
    expectAlike("UTF-8", SaxEncoding::Utf8, point, external, externalDefaults, true);
    // Where none is skipped, they are faults the parser finds.
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, point, externalDefaults, 0).empty());
  }
  // In one-byte encodings, named as the parser takes names there.
  const struct {
    const char* encoding;
    SaxEncoding bytes;
  } oneByte[] = {{"ISO-8859-1", SaxEncoding::Latin1}, {"windows-1252", SaxEncoding::Table}};
  for (const auto& e : oneByte) {
    const QByteArray point = "<trkpt lat='1' lon='2' a='&\xE9t\xE9;'><name>&caf\xE9;x</name><ele>&b\xB7;5</ele></trkpt>";
    SCOPED_TRACE(e.encoding);
    expectAlike(e.encoding, e.bytes, point, external, externalDefaults, true);
  }
  // Nor one whose name is no name the parser takes: a colon, which namespace processing
  // refuses there, a first character no name begins with, a character no name holds, bytes
  // that are no character.
  for (const char* point : {"<trkpt lat='1' lon='2'><name>&a:b;</name></trkpt>", "<trkpt lat='1' lon='2'><name>&1;</name></trkpt>",
                            "<trkpt lat='1' lon='2'><name>&\xC2\xB7;</name></trkpt>", "<trkpt lat='1' lon='2'><name>&a\xE2\x80\x94;</name></trkpt>",
                            "<trkpt lat='1' lon='2'><name>&a\xC3;</name></trkpt>", "<trkpt lat='1' lon='2' a='&\xC3\xA9'/>",
                            "<trkpt lat='1' lon='2'><name>&;</name></trkpt>", "<trkpt lat='1' lon='2' a='&b'/>"})
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, point, {}, 0, {}, true).empty()) << point;
  EXPECT_TRUE(fromBytes("ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><name>&a\xD7;</name></trkpt>", {}, 0, {}, true)
                  .empty());
  EXPECT_TRUE(fromBytes("windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><name>&a\x81;</name></trkpt>", {}, 0, {}, true)
                  .empty());
  // Namespace declarations and attributes under prefixes that a document type gives where
  // tags leave them out: read as if the tags held them, on the point and within it, beside
  // those written and those without a prefix, tokenized ones among them.
  const char* const qualified =
      "<!DOCTYPE gpx [<!ATTLIST trkpt xmlns:p CDATA #FIXED 'urn:p' src CDATA 'gps'><!ATTLIST e xmlns:q CDATA 'urn:q'"
      " q:k CDATA 'v&amp;w' m CDATA 'n' xmlns CDATA 'urn:d' q:t NMTOKENS #IMPLIED><!ATTLIST p:x p:z CDATA '1'>]>";
  const SaxDefaults qualifiedDefaults = {
      {"trkpt", "xmlns:p", "urn:p", true, false, true}, {"trkpt", "src", "gps", true},
      {"e", "xmlns:q", "urn:q", true, false, true},     {"e", "q:k", "v&w", true, false, true},
      {"e", "m", "n", true},                            {"e", "xmlns", "urn:d", true, false, true},
      {"e", "q:t", "", false, true, true},              {"p:x", "p:z", "1", true, false, true}};
  for (const char* point :
       {"<trkpt lat='1' lon='2'><p:ele>3</p:ele><e/><e a='1'/><e q:k='x'>t</e><p:x/><e><q:f q:g='1'/></e></trkpt>",
        "<trkpt lat='1' lon='2' a='1' xmlns:p='urn:o'><p:x p:y='2'/><e xmlns:q='urn:r' q:j='1' q:t=' a  b '/></trkpt>",
        "<trkpt lat='1' lon='2' src='x'><e m='1' q:k='2' b='3' c='4'/><e q:t='  c '/></trkpt>"}) {
    SCOPED_TRACE(point);
    expectAlike("UTF-8", SaxEncoding::Utf8, point, qualified, qualifiedDefaults);
  }
  // A document type of many lists, as one declaring every element of a schema is: each tag
  // looked up among its own element's, 64 of them on the point, tokenized and given, and
  // more of CDATA without a default, which change nothing; the elements more than are
  // looked for one by one.
  {
    QByteArray full = "<!DOCTYPE gpx [";
    SaxDefaults fullDefaults;
    for (const std::string element : {"wpt", "trkpt", "rtept", "bounds", "link", "email", "copyright", "person", "ele", "time",
                                      "e", "f", "name", "xxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx"}) {
      const int count = element == "trkpt" ? 64 : 5;
      full += "<!ATTLIST " + QByteArray(element.c_str());
      for (int i = 0; i < count; ++i) {
        const std::string k = "k" + std::to_string(i);
        // Each of the point's changes its tags.
        const bool point = element == "trkpt", given = point ? i % 4 != 3 : i % 3 == 0,
                   tokenized = point ? i % 2 == 1 : i % 4 == 1;
        full += " " + QByteArray(k.c_str()) + (tokenized ? " NMTOKENS" : " CDATA") + (given ? " ' v  w '" : " #IMPLIED");
        fullDefaults.push_back({Kept(element), Kept(k), given ? (tokenized ? "v w" : " v  w ") : "", given, tokenized});
      }
      for (int i = 0; element == "trkpt" && i < 100; ++i) {
        const std::string j = "j" + std::to_string(i);
        full += " " + QByteArray(j.c_str()) + " CDATA #IMPLIED";
        fullDefaults.push_back({Kept(element), Kept(j), "", false, false});
      }
      full += ">";
    }
    full += "]>";
    // (Names longer than those kept in mind among them.)
    const QByteArray longName(255, 'x');
    for (const QByteArray& point :
         {QByteArray("<trkpt lat='1' lon='2'><ele>3</ele><time>2021-03-01T10:20:30Z</time><e/><f k1=' x  y '/></trkpt>"),
          QByteArray("<trkpt k0='a' lat='1' k1=' b  c ' lon='2' k63='d'><name k3='n'>x</name><g/></trkpt>"),
          QByteArray("<trkpt j0=' a  b ' lat='1' lon='2' j99='c'/>"),
          "<trkpt lat='1' lon='2'><" + longName + "/><" + longName.left(15) + "/><" + longName.left(16) + "/><e/></trkpt>"}) {
      SCOPED_TRACE(point.constData());
      expectAlike("UTF-8", SaxEncoding::Utf8, point, full, fullDefaults);
    }
  }
  // Under prefixes beginning with "xml" or "xmlns" or beyond ASCII, or of local names beyond
  // ASCII, as namespace processing takes them; in UTF-8 and in a document of one-byte
  // characters.
  expectAlike("UTF-8", SaxEncoding::Utf8,
              "<trkpt lat='1' lon='2' xmlns:\xC3\xA9='urn:e' xmlns:p='urn:p' xmlns:xmlnsx='urn:n'><e/><e p:h\xC3\xB6he='5' a='6'/>"
              "<e><xmlp:f/></e></trkpt>",
              "<!DOCTYPE gpx [<!ATTLIST e xmlns:xmlp CDATA 'urn:x' xmlp:k CDATA '1' \xC3\xA9:k CDATA '2' p:h\xC3\xB6he CDATA '3'"
              " xmlnsx:z CDATA '4'>]>",
              {{"e", "xmlns:xmlp", "urn:x", true, false, true},
               {"e", "xmlp:k", "1", true, false, true},
               {"e", "\xC3\xA9:k", "2", true, false, true},
               {"e", "p:h\xC3\xB6he", "3", true, false, true},
               {"e", "xmlnsx:z", "4", true, false, true}});
  expectAlike("ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2' xmlns:\xE9='urn:e' xmlns:p='urn:p'><e/><e p:h\xF6he='5'/></trkpt>",
              "<!DOCTYPE gpx [<!ATTLIST e \xE9:k CDATA '2' p:h\xF6he CDATA '3'>]>",
              {{"e", "\xC3\xA9:k", "2", true, false, true}, {"e", "p:h\xC3\xB6he", "3", true, false, true}});
  // Two of one local name under prefixes, one attribute where the two stand for one
  // namespace (a fault the parser finds), two where not.
  {
    const char* const shared = "<!DOCTYPE gpx [<!ATTLIST e xmlns:p CDATA 'urn:a' p:k CDATA '1' q:k CDATA '2' r:k CDATA '3'>]>";
    const SaxDefaults sharedDefaults = {{"e", "xmlns:p", "urn:a", true, false, true},
                                        {"e", "p:k", "1", true, false, true},
                                        {"e", "q:k", "2", true, false, true},
                                        {"e", "r:k", "3", true, false, true}};
    for (const char* point : {"<trkpt lat='1' lon='2' xmlns:q='urn:b' xmlns:r='urn:c'><e/><e a='4'/><f q:k='5'/></trkpt>",
                              "<trkpt lat='1' lon='2' xmlns:q='urn:b'><e xmlns:r='urn:d'/><e xmlns:p='urn:c' xmlns:r='urn:a'/></trkpt>"}) {
      SCOPED_TRACE(point);
      expectAlike("UTF-8", SaxEncoding::Utf8, point, shared, sharedDefaults);
    }
    for (const char* point : {"<trkpt lat='1' lon='2' xmlns:q='urn:a' xmlns:r='urn:c'><e/></trkpt>",
                              "<trkpt lat='1' lon='2' xmlns:q='urn:b'><e xmlns:r='urn:b'/></trkpt>",
                              "<trkpt lat='1' lon='2' xmlns:q='urn:b' xmlns:r='urn:c'><e xmlns:p='urn:c'/></trkpt>"})
      EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, point, sharedDefaults, 0).empty()) << point;
  }
  // Nor where such a default makes a fault or may be read otherwise: a prefix never
  // declared, one undeclared, the namespace of xml, a prefix beginning with "xml", a local
  // name held under another prefix too (the two may be one attribute in one namespace).
  const struct {
    SaxDefault given;
    const char* point;
  } faulty[] = {{{"e", "z:k", "1", true, false, true}, "<trkpt lat='1' lon='2'><e/></trkpt>"},
                {{"e", "xmlns:p", "", true, false, true}, "<trkpt lat='1' lon='2'><e/></trkpt>"},
                {{"trkpt", "xmlns:p", "http://www.w3.org/XML/1998/namespace", true, false, true}, "<trkpt lat='1' lon='2'/>"},
                {{"e", "xmlns:xmlns", "urn:x", true, false, true}, "<trkpt lat='1' lon='2'><e a='1'/></trkpt>"},
                {{"e", "xmlnsx:z", "1", true, false, true}, "<trkpt lat='1' lon='2'><e/></trkpt>"},
                {{"e", "\xC3\xA9:k", "1", true, false, true}, "<trkpt lat='1' lon='2' xmlns:\xC3\xA8='urn:e'><e/></trkpt>"},
                {{"e", "p:a", "1", true, false, true}, "<trkpt lat='1' lon='2' xmlns:p='urn:a' xmlns:r='urn:a'><e r:a='2'/></trkpt>"}};
  for (const auto& f : faulty)
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, f.point, {f.given}, 0).empty()) << f.given.attribute << " " << f.point;
  // A stranger's hundreds of prefixes declared within a point, one declared again within
  // and leaving the scope, are read however many (looked up by hash), and so are those a
  // stranger wrote to fall on one slot; where the parser finds fault with them (one
  // attribute twice in a namespace, a prefix out of scope, one declared twice in a tag),
  // they are left to it. In scope around the point they are read, however many.
  QByteArray declarations;
  SaxPrefixes around;
  for (int i = 0; i < 300; ++i) {
    const QByteArray n = QByteArray::number(i);
    declarations += " xmlns:q" + n + "='urn:" + n + "'";
    if (i < 65) around.push_back({"q" + n.toStdString(), "urn:" + n.toStdString()});
  }
  const QByteArray declaring = "<trkpt lat='1' lon='2'" + declarations;
  expectAlike("UTF-8", SaxEncoding::Utf8, declaring + "/>", "", {});
  expectAlike("UTF-8", SaxEncoding::Utf8,
              declaring + "><e q299:a='1' q0:a='2'><f xmlns:q5='urn:6' q7:b='1'/></e><g q5:a='1' q6:a='2'/><h xmlns:q5='urn:5'"
                          " q5:c='3'/></trkpt>",
              "", {});
  const std::vector<std::string> crowded = Crowded_Names("p", 40);
  // Those 40 declared on a point, the last and the fourth used within it, the fourth declared
  // again inside; `shared`: the fourth of the namespace of the last, both naming one attribute.
  auto fallen = [&](bool shared) {
    const QByteArray last(crowded.back().c_str()), fourth(crowded[3].c_str());
    QByteArray point = "<trkpt lat='1' lon='2'";
    for (const std::string& prefix : crowded) point += " xmlns:" + QByteArray(prefix.c_str()) + "='urn:" + prefix.c_str() + "'";
    return point + "><e " + last + ":a='1' " + fourth + ":b='2'><f xmlns:" + fourth + "='urn:" + (shared ? last : "again") + "' " +
           last + ":c='3' " + fourth + ":c='4'/></e></trkpt>";
  };
  expectAlike("UTF-8", SaxEncoding::Utf8, fallen(false), "", {});
  for (const QByteArray& point : {declaring + "><e xmlns:q5='urn:6'><f q5:a='1' q6:a='2'/></e></trkpt>",
                                  declaring + "><e xmlns:z='urn:z'/><g z:a='1'/></trkpt>", declaring + " xmlns:q17='urn:x'/>",
                                  fallen(true)})
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, point, {}, 0).empty()) << point.right(80).constData();
  EXPECT_EQ(fromBytes("UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'/>", {}, 1, {around.begin(), around.end() - 1}).size(), 1u);
  EXPECT_EQ(fromBytes("UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><q64:e q0:a='1'/></trkpt>", {}, 1, around).size(), 1u);
  EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><q65:e/></trkpt>", {}, 0, around).empty());
  // Attributes a document type gives named beyond ASCII or beginning with "xml": counted as
  // the reader counts their names, upper-cased; in UTF-8, and in documents of one-byte
  // characters, whose tags write them otherwise than the parser hands them over. A name no
  // byte of the encoding writes is left to the parser.
  {
    const char* const named = "<!DOCTYPE gpx [<!ATTLIST trkpt h\xC3\xB6he CDATA '1'><!ATTLIST e xmlid CDATA '2'"
                              " \xC3\xA9t\xC3\xA9 NMTOKEN ' x '>]>";
    const SaxDefaults namedDefaults = {{"trkpt", "h\xC3\xB6he", "1", true},
                                       {"e", "xmlid", "2", true},
                                       {"e", "\xC3\xA9t\xC3\xA9", "x", true, true}};
    for (const char* point : {"<trkpt lat='1' lon='2'><e/><e \xC3\xA9t\xC3\xA9=' y  z ' xmlid='3'/></trkpt>", "<trkpt lat='1'/>",
                              "<trkpt lat='1' lon='2' h\xC3\xB6he='5'><e a='1' b='2'/></trkpt>"}) {
      SCOPED_TRACE(point);
      expectAlike("UTF-8", SaxEncoding::Utf8, point, named, namedDefaults);
    }
    // (The upper case of \xDF is two letters, as the reader counts it.)
    SaxDefaults given = {{"trkpt", "h\xC3\xB6he", "1", true}, {"e", "\xC3\xA9t\xC3\xA9", "x", true, true},
                         {"e", "stra\xC3\x9F" "e", "z", true}};
    QByteArray type = "<!DOCTYPE gpx [<!ATTLIST trkpt h\xF6he CDATA '1'><!ATTLIST e \xE9t\xE9 NMTOKEN ' x ' stra\xDF" "e CDATA 'z'";
    for (const auto& e : oneByte) {
      SCOPED_TRACE(e.encoding);
      // In Windows-1252, a letter beyond ISO-8859-1 too (\x8A, U+0160), looked up in its table.
      if (e.bytes == SaxEncoding::Table) {
        given.push_back({"e", "\xC5\xA0x", "y", true});
        type += " \x8Ax CDATA 'y'";
      }
      for (const char* point : {"<trkpt lat='1' lon='2'><e/><e \xE9t\xE9=' y  z '/></trkpt>", "<trkpt lat='1' lon='2' h\xF6he='5'/>"})
        expectAlike(e.encoding, e.bytes, point, type + ">]>", given);
    }
    EXPECT_TRUE(
        fromBytes("ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'/>", {{"trkpt", "\xE6\x97\xA5", "1", true}}, 0).empty());
  }
  // Attributes under the prefix xml a document type gives, counted by their local names.
  {
    const char* const xmlType = "<!DOCTYPE gpx [<!ATTLIST e xml:lang CDATA 'en'><!ATTLIST trkpt xml:space CDATA 'preserve'>]>";
    const SaxDefaults xmlDefaults = {{"e", "xml:lang", "en", true, false, true}, {"trkpt", "xml:space", "preserve", true, false, true}};
    for (const char* point : {"<trkpt lat='1' lon='2'><e/><e xml:lang='de' a='1'/></trkpt>", "<trkpt lon='1' lat='2' xml:space='x'/>"}) {
      SCOPED_TRACE(point);
      expectAlike("UTF-8", SaxEncoding::Utf8, point, xmlType, xmlDefaults);
    }
  }
  // Nor the prefix xmlns declared, which the parser finds fault with.
  EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:xmlns='urn:p'/></trkpt>", {}, 0).empty());
  // Nor a text holding "]]>", which the parser finds fault with.
  for (const char* point : {"<trkpt lat='1' lon='2'><name>a]]>b</name></trkpt>", "<trkpt lat='1' lon='2'><ele>]]]></ele></trkpt>",
                            "<trkpt lat='1' lon='2'>]]></trkpt>"})
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, point, {}, 0).empty()) << point;
  // Namespaces written with references, tabs, line ends or characters beyond ASCII, in
  // UTF-8 and in one-byte encodings, compared as the parser hands them over: one local
  // name under two prefixes is two attributes where they differ so, and a fault where they
  // are one namespace so, or where one so is that of xml, or empty under a prefix; of a
  // tokenized type, trimmed and their blanks made one.
  const char* const spacedNamespace = "<!DOCTYPE gpx [<!ATTLIST e xmlns:b NMTOKEN #IMPLIED>]>";
  const SaxDefaults spacedNamespaceDefaults = {{"e", "xmlns:b", "", false, true, true}};
  const struct {
    const char* encoding;
    SaxEncoding bytes;
    const char* point;
    bool apart;
    bool spaced = false;
    SaxPrefixes declared = {};
  } namespaces[] = {
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><e xmlns:a='urn:a' xmlns:b='urn:\xE9' a:x='1' b:x='2'/></trkpt>", true},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><e xmlns:a='urn:a' xmlns:\xE9='urn:b' a:x='1' \xE9:x='2'/></trkpt>",
       true},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><e xmlns:a='urn:\xE9' xmlns:b='urn:&#xE9;' a:x='1' b:x='2'/></trkpt>",
       false},
      {"windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2' xmlns:a='urn:\x80'><e xmlns:b='urn:&#x20AC;' a:x='1' b:x='2'/></trkpt>",
       false},
      {"windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2' xmlns:a='urn:\x80'><e xmlns:b='urn:&#x80;' a:x='1' b:x='2'/></trkpt>",
       true},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:a='urn:a&amp;b' xmlns:b='urn:a&amp;c' a:x='1' b:x='2'/></trkpt>",
       true},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2' xmlns:a='urn:\tx' xmlns:b='urn: x' a:x='1' b:x='2'/>", false},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2' xmlns:a='urn:\xC3\xA9' xmlns:b='urn:&#233;' a:x='1' b:x='2'/>", false},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:p='http://www.w3.org/XML/1998/namespac&#101;'/></trkpt>", false},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:b=' urn:a ' xmlns:a='urn:a' a:x='1' b:x='2'/></trkpt>", true},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:b=' urn:a ' xmlns:a='urn:a' a:x='1' b:x='2'/></trkpt>", false,
       true},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:b='&#32; ' b:x='1'/></trkpt>", true},
      {"UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e xmlns:b='&#32; ' b:x='1'/></trkpt>", false, true},
      // Beside one the parser handed over, in UTF-8, from an open element.
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><e xmlns:b='urn:\xE9' \xFC:x='1' b:x='2'/></trkpt>", false, false,
       {{"\xC3\xBC", "urn:\xC3\xA9"}}},
      {"ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><e xmlns:b='urn:\xE9' \xFC:x='1' b:x='2'/></trkpt>", true, false,
       {{"\xC3\xBC", "urn:\xC3\xA8"}}},
  };
  for (const auto& n : namespaces) {
    SCOPED_TRACE(n.point);
    const SaxDefaults& given = n.spaced ? spacedNamespaceDefaults : SaxDefaults();
    if (n.apart && n.declared.empty()) expectAlike(n.encoding, n.bytes, n.point, n.spaced ? spacedNamespace : "", given);
    else if (n.apart) EXPECT_EQ(fromBytes(n.encoding, n.bytes, n.point, given, 1, n.declared).size(), 1u);
    else EXPECT_TRUE(fromBytes(n.encoding, n.bytes, n.point, given, 0, n.declared).empty());
  }
  // A prefix beyond ASCII in a document of one-byte characters, declared on an open element,
  // is looked up as the parser handed it over, in UTF-8.
  EXPECT_EQ(fromBytes("ISO-8859-1", SaxEncoding::Latin1, "<trkpt lat='1' lon='2'><\xFC:a \xFC:b='1'/></trkpt>", {}, 1,
                      {{"\xC3\xBC", "urn:u"}})
                .size(),
            1u);
  // A tag of any number of attributes is read from bytes, lat and lon among them: those up
  // to 16 names are looked over, more hashed. One name twice, or one local name under two
  // prefixes of one namespace, before the 16th or after, is left to the parser; under
  // prefixes of two namespaces it is two attributes.
  for (const int n : {30, 31, 32, 33, 2000}) {
    const QByteArray attributes = Numbered_Attributes(n);
    for (const QByteArray& tag : {"<e" + attributes + "/>", "<e" + attributes + " a1='x'/>", "<e a1='x'" + attributes + "/>",
                                  "<e xmlns:p='urn:p' xmlns:q='urn:q'" + attributes + " p:b='1' q:b='2'/>",
                                  "<e xmlns:p='urn:p' xmlns:q='urn:p'" + attributes + " p:b='1' q:b='2'/>",
                                  "<e xmlns:p='urn:p' q:b='2'" + attributes + " p:b='1' xmlns:q='urn:p'/>",
                                  "<e xmlns:p='urn:p'" + attributes + " p:a1='1' b='2'/>"}) {
      for (const QByteArray& point : {"<trkpt lat='1' lon='2'>" + tag + "</trkpt>",
                                      "<trkpt lat='1' lon='2'" + tag.mid(2, tag.size() - 4) + "/>"}) {
        SCOPED_TRACE(point.left(80).toStdString() + "... " + std::to_string(n));
        const bool twice = tag.indexOf("a1='x'") >= 0, taken = !twice && tag.indexOf("xmlns:q='urn:p'") < 0;
        const gpx::Part_Points bytes = fromBytes("UTF-8", SaxEncoding::Utf8, point, {}, taken);
        if (taken) {
          const gpx::Part_Points events = fromEvents("UTF-8", point, "");
          ASSERT_EQ(events.size(), 1u);
          EXPECT_EQ(bytes.at(0).chars, events[0].chars);
        }
      }
    }
  }
  // Names a stranger wrote to fall on one place among those hashed (FNV-1a, the same low 12
  // bits) can't make the reading slow: their tag is read from bytes all the same, their
  // names told apart another way; one of them twice, or under two prefixes of one namespace,
  // is left to the parser.
  {
    QByteArray colliding;
    const std::vector<std::string> names = Crowded_Names("a", 200, 0xFFF, 0xA5A);
    for (size_t i = 0; i < names.size(); ++i) colliding += " " + QByteArray::fromStdString(names[i]) + "='" + QByteArray::number(qulonglong(i)) + "'";
    const QByteArray first = QByteArray::fromStdString(names.front());
    const QByteArray point = "<trkpt lat='1' lon='2'><e" + colliding + "/></trkpt>";
    const gpx::Part_Points events = fromEvents("UTF-8", point, ""), bytes = fromBytes("UTF-8", SaxEncoding::Utf8, point, {});
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes[0].chars, events[0].chars);
    for (const QByteArray& again : {" " + first + "='x'", " xmlns:p='urn:p' xmlns:q='urn:p' p:" + first + "='1' q:" + first + "='2'",
                                    " xmlns:p='urn:p' p:" + first + "='1' p:" + first + "='2'"})
      EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, "<trkpt lat='1' lon='2'><e" + colliding + again + "/></trkpt>", {}, 0).empty());
    const QByteArray apart = "<trkpt lat='1' lon='2'><e" + colliding + " xmlns:p='urn:p' xmlns:q='urn:q' p:" + first + "='1' q:" +
                             first + "='2'/></trkpt>";
    EXPECT_EQ(fromBytes("UTF-8", SaxEncoding::Utf8, apart, {}).size(), 1u);
  }
  // Nor does it take a name the parser refuses: one beginning with a mark, or a broken form.
  for (const char* point : {"<trkpt lat='1' lon='2'><\xE3\x83\xBC" "a/></trkpt>", "<trkpt lat='1' lon='2'><a\xC3/></trkpt>",
                            "<trkpt lat='1' lon='2' a\xC0\xA9='1'/>"})
    EXPECT_TRUE(fromBytes("UTF-8", SaxEncoding::Utf8, point, {}, 0).empty()) << point;
  for (const char* point : {"<trkpt lat='1' lon='2'><a\xD7/></trkpt>", "<trkpt lat='1' lon='2'><\xB7/></trkpt>"})
    EXPECT_TRUE(fromBytes("ISO-8859-1", SaxEncoding::Latin1, point, {}, 0).empty()) << point;
  // The ordinals and the micro sign, letters in ISO-8859-1 alone.
  EXPECT_TRUE(fromBytes("windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><\xB5/></trkpt>", {}, 0).empty());
  // A prefix written in Windows-1252 whose bytes are those of one declared above, as the
  // parser handed it over in UTF-8 (\xCA there): another prefix, never declared, which the
  // parser finds fault with.
  EXPECT_TRUE(fromBytes("windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><\xC3\x8A:a/></trkpt>", {}, 0,
                        {{"\xC3\x8A", "urn:u"}})
                  .empty());
  EXPECT_TRUE(fromBytes("windows-1252", SaxEncoding::Table, "<trkpt lat='1' lon='2'><a\x81/></trkpt>", {}, 0).empty());
}

// The short decimals read directly are the doubles from_chars gives, to the last bit.
TEST(ShortDecimal, AgreesWithFromChars) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> length(1, 17), digit(0, 9), coin(0, 1);
  for (int k = 0; k < 200000; ++k) {
    std::string t = coin(rng) ? "-" : "";
    const int n = length(rng), point = std::uniform_int_distribution<int>(-1, n)(rng);
    for (int i = 0; i < n; ++i) {
      if (i == point) t += '.';
      t += char('0' + digit(rng));
    }
    if (point == n) t += '.';
    double ours = 0, theirs = 0;
    const bool taken = exchange::Short_Decimal(t.data(), t.data() + t.size(), ours);
    ASSERT_EQ(taken, n <= 15) << t;
    ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), theirs).ec, std::errc()) << t;
    if (taken) {
      ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << t << " " << ours << " " << theirs;
    }
  }
  for (const char* bad : {"", "-", ".", "-.", "1e5", "+1", "1.2.3", " 1", "1 ", "0x1"}) {
    double v = 0;
    EXPECT_FALSE(exchange::Short_Decimal(bad, bad + std::strlen(bad), v)) << bad;
  }
}

// Numbers as Basic reads them, texts beyond ASCII and the 255-character cut.
TEST_F(GpxTest, NumbersAndTextsAsRead) {
  struct Number {
    const char* text;
    float altitude;
  };
  const Number numbers[] = {{"12.5", 12.5f}, {"+5", 5},        {"1e3", 1000},   {"1E+3", 1000}, {"1d3", 1000},
                            {"&amp;H10", 16},    {"12abc", 12},    {"abc", 0},      {"-.5", -0.5f}, {"1 5", 15},
                            {"inf", 0},      {"nan", 0},       {"1e400", 0},    {"60000", 0},   {"-49999.5", -49999.5f},
                            {"\xd9\xa1", 0}, {"  7.25\t", 7.25f}, {"0x10", 0}};
  QByteArray body = "<trk><trkseg>";
  for (const Number& n : numbers) body += QByteArray("<trkpt lat=' 1.5' lon='+2'><ele>") + n.text + "</ele></trkpt>";
  body += "</trkseg></trk>";
  const QString long300 = QString(300, QChar(0xE9));
  body += "<wpt lat='1' lon='1'><name>Caf\xc3\xa9 \xc3\xbc</name><cmt>" + long300.toUtf8() + "</cmt></wpt>";
  Reset_Store();
  bool ok = false;
  read(body, false, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(PointCount, std::int32_t(std::size(numbers)));
  for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_EQ(PointAltitude[i + 1], numbers[i].altitude) << numbers[i].text;
  EXPECT_DOUBLE_EQ(PointLat[1], 1.5);
  EXPECT_DOUBLE_EQ(PointLon[1], 2);
  EXPECT_EQ(WaypointName[1], QString::fromUtf8("Caf\u00e9 \u00fc"));
  EXPECT_EQ(WaypointComment[1], long300.left(255));
  EXPECT_TRUE(messages().isEmpty());
}

// Data of every kind with a waypoint without position, in another datum, under a comma
// locale: the schema takes it, and gpsbabel and GDAL read the positions we meant.
TEST_F(GpxTest, WrittenDocumentPassesSchemaAndReadsBackElsewhere) {
  exampleDocument();
  Add_Route(2, QStringLiteral(" Back home "));
  Add_Waypoint(QStringLiteral("Nowhere"), -9999, -9999);
  WaypointName[1] = QStringLiteral("Spring & <well>");
  // The stored positions are in another datum; the file holds them in WGS 84.
  useDatum(30);
  for (std::int32_t p = 1; p <= PointCount; ++p) exchange::From_Wgs84(PointLat[size_t(p)], PointLon[size_t(p)]);
  exchange::From_Wgs84(WaypointLat[1], WaypointLon[1]);
  std::vector<std::pair<double, double>> wgs;
  for (std::int32_t p = 1; p <= PointCount; ++p) {
    double lat = PointLat[size_t(p)], lon = PointLon[size_t(p)];
    exchange::To_Wgs84(lat, lon);
    wgs.emplace_back(lat, lon);
  }
  double wLat = WaypointLat[1], wLon = WaypointLon[1];
  exchange::To_Wgs84(wLat, wLon);
  wgs.emplace_back(wLat, wLon);
  EXPECT_GT(std::fabs(wLat - WaypointLat[1]), 1e-5);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  QLocale::setDefault(QLocale(QLocale::German));
  const QString file = save(QStringLiteral("all.gpx"));
  std::setlocale(LC_ALL, "C.UTF-8");
  QLocale::setDefault(QLocale::c());
  const QByteArray bytes = readFile(file);
  EXPECT_TRUE(bytes.startsWith("<?xml version='1.0' encoding='UTF-8' standalone='no'?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\""));
  EXPECT_FALSE(bytes.contains("-9999"));
  EXPECT_FALSE(bytes.contains("Nowhere"));
  EXPECT_TRUE(bytes.contains("<name>Back home</name>"));
  EXPECT_TRUE(bytes.contains("<name>Spring &amp; &lt;well&gt;</name>"));
  EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d,\\d")).match(QString::fromUtf8(bytes)).hasMatch());
  if (have("gpsbabel")) {
    const auto w = babel("-w", "gpx", file);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(cell(w, 1, "Name"), QStringLiteral("Spring & <well>"));
    EXPECT_NEAR(cell(w, 1, "Latitude").toDouble(), wgs.back().first, 1e-9);
    EXPECT_NEAR(cell(w, 1, "Longitude").toDouble(), wgs.back().second, 1e-9);
    EXPECT_EQ(cell(w, 1, "Altitude"), QStringLiteral("812.5"));
    const auto t = babel("-t", "gpx", file);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(cell(t, 2, "Latitude").toDouble(), wgs[1].first, 1e-9);
    EXPECT_NEAR(cell(t, 2, "Longitude").toDouble(), wgs[1].second, 1e-9);
    const auto r = babel("-r", "gpx", file);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(cell(r, 1, "Name"), QStringLiteral("Spring"));
    EXPECT_NEAR(cell(r, 3, "Latitude").toDouble(), wgs[4].first, 1e-9);
  }
  if (have("ogrinfo")) {
    const QString info = run(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), file});
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 1"))) << info.toStdString();
    const auto m = QRegularExpression(QStringLiteral("POINT \\(([-0-9.]+) ([-0-9.]+)\\)")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), wgs.back().second, 1e-9);
    EXPECT_NEAR(m.captured(2).toDouble(), wgs.back().first, 1e-9);
    EXPECT_TRUE(info.contains(QStringLiteral("name (String) = Spring & <well>"))) << info.toStdString();
  }
  // Last, as it needs the published schema from the outside fixtures.
  SKIP_WITHOUT_SHARED_FIXTURE("schema/gpx-1.1.xsd");
  QString why;
  if (have("xmllint")) { EXPECT_TRUE(schemaValid(file, &why)) << why.toStdString(); }
}

TEST_F(GpxTest, MasksAndBounds) {
  Add_Route(3, QStringLiteral("R"));
  Add_Waypoint(QStringLiteral("Far"), -9999, 10);
  const QByteArray tracksOnly = readFile(save(QStringLiteral("t.gpx"), 2));
  EXPECT_TRUE(tracksOnly.endsWith("</metadata></gpx>")) << tracksOnly.toStdString();
  // Bounds over the route only: the waypoint has no position.
  EXPECT_TRUE(tracksOnly.contains("<bounds minlat=\"-10.030000\" minlon=\"-50.000000\" maxlat=\"-10.010000\" maxlon=\"-50.000000\"/>"))
      << tracksOnly.toStdString();
  Reset_Store();
  const QByteArray empty = readFile(save(QStringLiteral("e.gpx")));
  EXPECT_TRUE(empty.contains("<bounds minlat=\"0.000000\" minlon=\"0.000000\" maxlat=\"0.000000\" maxlon=\"0.000000\"/>"));
}

TEST_F(GpxTest, SelectedOnlyWritesTheChosenItems) {
  Add_Waypoint(QStringLiteral("W1"), 1, 1);
  Add_Waypoint(QStringLiteral("W2"), 2, 2);
  Add_Track(3, 5);
  Add_Track(2, 6);
  Add_Route(2, QStringLiteral("R1"));
  Add_Route(3, QStringLiteral("R2"));
  SelectedWaypointCount = 1;
  SelectedWaypoints[1] = 2;
  SelectedPointCount = 0;
  for (std::int32_t p : {4, 5, 6, 7}) SelectedPoints[size_t(++SelectedPointCount)] = p;  // track 2 and route 1
  QString error;
  ASSERT_TRUE(Write_GPX_File(path(QStringLiteral("sel.gpx")), gpx::AllKinds, true, &error)) << error.toStdString();
  Reset_Store();
  Read_GPX_File(path(QStringLiteral("sel.gpx")), gpx::AllKinds);
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("W2"));
  EXPECT_EQ(TrackCount, 1);
  ASSERT_EQ(PointCount, 4);
  EXPECT_NEAR(PointLat[1], 6.001, 1e-9);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("R1"));
  EXPECT_EQ(PointOwner[4], RouteOwnerBase + 1);
}

TEST_F(GpxTest, OwnFileReadsBackThroughTheDispatcher) {
  exampleDocument();
  Add_Track(3, 5);
  Add_Route(2, QStringLiteral("Second"));
  WaypointIcon[1] = 200;
  const QString file = save(QStringLiteral("own.gpx"));
  const std::int32_t points = PointCount;
  const QString trackName = TrackName[1];
  Reset_Store();
  FormatRead read;
  ASSERT_TRUE(Program_Format_Table().Named("gpx")->read(file, read));
  EXPECT_STORE_OK();
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointIcon[1], 123);
  EXPECT_EQ(WaypointName[1], QStringLiteral("Spring"));
  EXPECT_EQ(WaypointComment[1], QStringLiteral("Water"));
  EXPECT_EQ(WaypointTime[1], 479831400);
  EXPECT_DOUBLE_EQ(WaypointLat[1], -23.5);
  // The one-point route "To camp" is not read back.
  EXPECT_EQ(PointCount, points - 1);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(TrackName[1], trackName);
  EXPECT_EQ(PointTime[2], 479831740);
  EXPECT_FLOAT_EQ(PointAltitude[2], 821.5f);
  EXPECT_EQ(PointOwner[size_t(PointCount)], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("Second"));
  EXPECT_EQ(RouteStops[2].Name, QStringLiteral("Second-2"));
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(GpxTest, ElementCases) {
  Expect_Element_Cases({
      {"wpt without children is kept", "<wpt lat='-23.5' lon='-46.25'/><wpt lat='1' lon='2'><name> A </name></wpt>",
       [] {
         ASSERT_EQ(WaypointCount, 2);
         EXPECT_EQ(WaypointName[1], QStringLiteral("WPT001"));
         EXPECT_DOUBLE_EQ(WaypointLat[1], -23.5);
         EXPECT_DOUBLE_EQ(WaypointLon[1], -46.25);
         EXPECT_EQ(WaypointStyleIndex[1], 3);
         EXPECT_EQ(WaypointIcon[1], 48);
         EXPECT_EQ(WaypointName[2], QStringLiteral("A"));
       }},
      {"empty name, desc after cmt, big ele, time, sym",
       "<wpt lat='x' lon='2'><ele>60000</ele><name></name><cmt>c</cmt><desc>d</desc><time>2005-06-24T00:50:24Z</time>"
       "<sym>House</sym></wpt><wpt lat='1' lon='2'><desc>d</desc><ele>-12.5</ele></wpt>",
       [] {
         ASSERT_EQ(WaypointCount, 2);
         EXPECT_EQ(WaypointName[1], QString());
         EXPECT_DOUBLE_EQ(WaypointLat[1], 0);
         EXPECT_EQ(WaypointAltitude[1], 0.0f);
         EXPECT_EQ(WaypointComment[1], QStringLiteral("c"));
         EXPECT_EQ(WaypointIcon[1], 31);
         EXPECT_EQ(WaypointTime[1], Parse_ISO_Time(QStringLiteral("2005-06-24T00:50:24Z")));
         EXPECT_EQ(WaypointComment[2], QStringLiteral("d"));
         EXPECT_EQ(WaypointAltitude[2], -12.5f);
       }},
      {"two segments make one track; one-point and empty tracks leave nothing",
       "<trk><name>T</name><trkseg><trkpt lat='1' lon='1'><ele>5</ele></trkpt><trkpt lat='1' lon='2'/><trkpt lat='1' lon='3'/></trkseg>"
       "<trkseg><trkpt lat='2' lon='1'/><trkpt lat='2' lon='2'/><trkpt lat='2' lon='3'><time>2005-06-24T00:50:24Z</time></trkpt></trkseg></trk>"
       "<trk><name>one</name><trkseg><trkpt lat='5' lon='5'/></trkseg></trk><trk><trkseg/></trk><trk><name>none</name></trk>",
       [] {
         ASSERT_EQ(TrackCount, 1);
         ASSERT_EQ(PointCount, 6);
         EXPECT_EQ(TrackName[1], QStringLiteral("T"));
         EXPECT_EQ(PointAltitude[1], 5.0f);
         EXPECT_DOUBLE_EQ(PointLon[2], 2);
         EXPECT_NE(PointTime[6], 0);
         EXPECT_EQ(PointOwner[6], 1);
         EXPECT_EQ(PointOwner[7], 0);
       }},
      {"routes before tracks still come after them; a one-point route leaves no gap",
       "<rte><name>A</name><rtept lat='1' lon='1'><name>A1234567890X</name></rtept><rtept lat='1' lon='2'/></rte>"
       "<rte><name>single</name><rtept lat='9' lon='9'><name>S</name></rtept></rte>"
       "<rte><desc>from desc</desc><rtept lat='3' lon='1'><sym>Lodging</sym><cmt>c</cmt></rtept><rtept lat='3' lon='2'><ele>7</ele></rtept></rte>"
       "<trk><trkseg><trkpt lat='0' lon='1'/><trkpt lat='0' lon='2'/></trkseg></trk>",
       [] {
         ASSERT_EQ(PointCount, 6);
         EXPECT_EQ(PointOwner[2], 1);
         EXPECT_EQ(PointOwner[3], RouteOwnerBase + 1);
         EXPECT_EQ(PointOwner[5], RouteOwnerBase + 2);
         EXPECT_EQ(RouteStops[1].Name, QStringLiteral("A123456789"));
         EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("A"));
         EXPECT_EQ(RouteStops[2].Symbol, 48);
         EXPECT_EQ(RouteStops[3].RouteName, QStringLiteral("from desc"));
         EXPECT_EQ(RouteStops[3].Symbol, 19);
         EXPECT_EQ(RouteStops[3].Comment, QStringLiteral("c"));
         EXPECT_EQ(PointAltitude[6], 7.0f);
         EXPECT_STORE_OK();
       }},
      {"an ele or a time under another element at a point's level sets the last point's, of this track only",
       "<trk><trkseg><e><ele>1</ele></e><trkpt lat='1' lon='1'/><trkpt lat='1' lon='2'><ele>2</ele></trkpt>"
       "<e><ele>7</ele><x><ele>8</ele></x></e><e><time>2005-06-24T00:50:24Z</time></e></trkseg></trk>"
       "<trk><trkseg><e><ele>9</ele></e><trkpt lat='2' lon='1'/><trkpt lat='2' lon='2'/></trkseg></trk>",
       [] {
         ASSERT_EQ(PointCount, 4);
         EXPECT_EQ(PointAltitude[0], 0.0f);
         EXPECT_EQ(PointAltitude[1], 0.0f);
         EXPECT_EQ(PointAltitude[2], 7.0f);
         EXPECT_EQ(PointTime[2], Parse_ISO_Time(QStringLiteral("2005-06-24T00:50:24Z")));
         EXPECT_EQ(PointAltitude[3], 0.0f);
         EXPECT_EQ(PointAltitude[4], 0.0f);
         EXPECT_STORE_OK();
       }},
      {"kinds not asked for stay out; other elements are ignored",
       "<metadata><name>m</name></metadata><extensions><wpt lat='1' lon='1'><name>x</name></wpt></extensions>",
       [] {
         EXPECT_EQ(WaypointCount, 0);
         EXPECT_EQ(TrackCount, 0);
       }},
  }, [this](const QByteArray& body) {
    bool ok = false;
    read(body, false, &ok);
    return ok;
  });
}

TEST_F(GpxTest, MaskPointsInMemoryAndManyRoutes) {
  // Only the kinds asked for; a one-point track already in memory is never touched.
  Add_Track(1, 3);
  const QByteArray body = "<wpt lat='1' lon='1'><name>w</name></wpt><trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk>"
                          "<trk><trkseg/></trk>";
  EXPECT_EQ(read(body, false, nullptr, 2), 2);
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(read(body, false, nullptr, 1), 1);
  EXPECT_EQ(WaypointCount, 1);

  Reset_Store();
  QByteArray many;
  for (int r = 1; r <= 300; ++r)
    many += QStringLiteral("<rte><name>R%1</name><rtept lat='1' lon='%1'/><rtept lat='2' lon='%1'/></rte>").arg(r).toLatin1();
  EXPECT_EQ(read(many), 4);
  ASSERT_EQ(PointCount, 600);
  EXPECT_EQ(PointOwner[600], RouteOwnerBase + 300);
  EXPECT_EQ(RouteStops[600].RouteName, QStringLiteral("R300"));
  EXPECT_STORE_OK();
}

TEST_F(GpxTest, DamagedFilesKeepWhatWasRead) {
  // Not well formed after a waypoint and a track: both stay, the route buffered is lost.
  bool ok = true;
  read("<?xml version='1.0'?><gpx><wpt lat='1' lon='1'><name>kept</name></wpt>"
       "<trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='1' lon='2'/></trkseg></trk>"
       "<rte><rtept lat='1' lon='1'/><rtept lat='1' lon='2'/></rte><wpt></gpx>",
       true, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_EQ(PointCount, 2);
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("line"))) << shown[0].toStdString();

  // An external entity is never fetched.
  const QString secret = path("secret.txt");
  writeFile(secret, "TOPSECRET");
  Reset_Store();
  read(("<?xml version='1.0'?><!DOCTYPE gpx [<!ENTITY x SYSTEM 'file://" + secret.toUtf8() +
        "'>]><gpx><wpt lat='1' lon='1'><name>&x;</name></wpt></gpx>"),
       true, &ok);
  EXPECT_FALSE(ok);
  for (std::int32_t w = 1; w <= WaypointCount; ++w) EXPECT_FALSE(WaypointName[size_t(w)].contains(QStringLiteral("TOPSECRET")));
  messages();

  // Deep nesting is refused with a message, no crash.
  Reset_Store();
  QByteArray deep = "<gpx>";
  for (int k = 0; k < 40; ++k) deep += "<a>";
  read(deep, true, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(messages().size(), 1);
}

// A damaged file keeps what was read before the fault, and the message counts what stays: a
// point alone in the track the fault cut goes, as at the track's end, and the open leaves
// the points the message counts.
TEST_F(GpxTest, DamagedFilesCountWhatStays) {
  const QByteArray points = "<trkpt lat='1' lon='1'/><trkpt lat='1' lon='2'/>";
  struct Case {
    const char* what;
    QByteArray body;
    std::int32_t points, tracks;
  };
  const Case cases[] = {
      {"a track's single point before the fault", "<trk><trkseg>" + points + "</trkseg></trk><trk><trkseg><trkpt lat='2' lon='1'/><x></y>", 2, 1},
      {"a track begun without points", "<trk><trkseg>" + points + "</trkseg></trk><trk><name>n</name><trkseg><x></y>", 2, 1},
      {"two points of a track cut", "<trk><trkseg>" + points + "</trkseg></trk><trk><trkseg>" + points + "<x></y>", 4, 2},
      {"in a point's child", "<trk><trkseg>" + points + "<trkpt lat='3' lon='3'><ele>5</ele><time></x>", 3, 1},
  };
  const QString file = path("cut.gpx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray document = "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1'>" + c.body;
    // Read alone, in one run and in parts: the same store and message.
    const Stored alone = stored(document, false, false, true);
    EXPECT_FALSE(alone.ok);
    ASSERT_EQ(alone.shown.size(), 1);
    const QString counted = QStringLiteral("%1 points").arg(c.points);
    EXPECT_TRUE(alone.shown[0].contains(counted)) << alone.shown[0].toStdString();
    EXPECT_EQ(std::int32_t(alone.points.size()) - 1, c.points);
    Expect_Same_Store(stored(document, false, true, true), alone);
    Expect_Same_Store(stored(document, true, true, true), alone);
    // Through the open: the points the message counts stay.
    Reset_Store();
    writeFile(file, document);
    EXPECT_FALSE(Open_Data_File(OpenRequest{{file}, true}, false));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(counted)) << shown[0].toStdString();
    EXPECT_EQ(PointCount, c.points);
    EXPECT_EQ(TrackCount, c.tracks);
    EXPECT_STORE_OK();
  }
}

// Documents whose track points the work of the parts might read otherwise than the reader:
// texts, numbers, times, names, namespaces, nesting and faults within points.
struct Track_Case {
  const char* what;
  QByteArray body;
};
std::vector<Track_Case> Tricky_Track_Documents() {
  QByteArray plain;
  for (int i = 1; i <= 12; ++i)
    plain += "\n  <trkpt lat='" + QByteArray::number(i * 1.5) + "' lon='-" + QByteArray::number(i) + "'><ele>" +
             QByteArray::number(i * 3) + "</ele><time>2021-03-0" + QByteArray::number(i % 9 + 1) + "T10:20:3" +
             QByteArray::number(i % 10) + "Z</time></trkpt>";
  QByteArray deep = "<trkpt lat='1' lon='2'>";
  for (int k = 0; k < 30; ++k) deep += "<e>";
  return {
      {"tracks, a track of one point, a name after the points",
       "<trk><name>a</name><trkseg>" + plain + "</trkseg></trk><trk><trkseg><trkpt lat='5' lon='5'/></trkseg></trk>" +
           "<trk><trkseg>" + plain + "</trkseg><name>late</name></trk>"},
      {"texts with tabs, line breaks and blanks; numbers and times in other forms",
       "<trk><trkseg>" + plain + "<trkpt lon='+2.5' lat='-1e1'><ele>\t 12.5\n</ele><time> 2020-01-02T03:04:05.5+02:00 </time></trkpt>" +
           "<trkpt lat='x' lon='1,5'><ele>1e3</ele><time>2020-02-30T00:00:00Z</time></trkpt>" +
           "<trkpt lat='3' lon='4'><ele>99999</ele><time>20 Jan 2020</time></trkpt>" +
           "<trkpt lat='3' lon='4'><ELE>7</ELE><Time>2019-05-06T07:08:09-0130</Time></trkpt>" + plain + "</trkseg></trk>"},
      {"names beyond ASCII, repeated and nested children",
       "<trk><trkseg>" + plain + "<trkpt lat='1' lon='2'><t\xC4\xB1me>2020-01-02T03:04:05Z</t\xC4\xB1me><\xC3\xA9le>4</\xC3\xA9le></trkpt>" +
           "<trkpt lat='1' lon='2'><ele>1</ele><ele>2<b/>3</ele><extensions><x><ele>9</ele></x></extensions></trkpt>" +
           plain + "</trkseg></trk>"},
      {"a namespace declared within a point",
       "<trk><trkseg>" + plain + "<trkpt lat='1' lon='2'><e xmlns='urn:e'><ele>5</ele></e><ele>6</ele></trkpt>" + plain +
           "</trkseg></trk>"},
      {"nested deeper than the reader keeps, within a point", "<trk><trkseg>" + plain + deep + plain},
      {"a fault after points", "<trk><trkseg>" + plain + "<trkpt lat='1' lon='2'></trkseg>" + plain + "</trkseg></trk>"},
      {"a fault after a track's first point",
       "<trk><trkseg>" + plain + "</trkseg></trk><trk><trkseg><trkpt lat='1' lon='2'/>\n<trkpt lat='1' lon='2'></trkseg>"},
      {"an ele and a time under other elements at a point's level",
       "<trk><trkseg>" + plain + "<e><ele>7</ele><x><ele>8</ele></x></e>" + plain + "<e><time>2020-01-02T03:04:05Z</time></e>" +
           plain + "</trkseg></trk>"},
      // Points after points, where the reader may take them from their bytes: the forms it
      // takes, and those it must leave to the parser.
      {"points in the forms read from their bytes",
       "<trk><trkseg>" + plain + "\n<trkpt lat = \"1.5\"\tlon='-2' ><ele>5</ele>\n <sat>7</sat><time>2021-03-01T10:20:30Z</time></trkpt>" +
           "<trkpt lon='3' lat='4'/>\t<trkpt lat='5' lon='6'><ELE>8</ELE><Time>2020-01-02T03:04:05+01:00</Time><ele></ele></trkpt>" +
           "<trkpt lat='+7.25' lon='1e2'><ele>x</ele><time>20 Jan</time><trkpt>9</trkpt></trkpt>\r\n<trkpt lat='9'\r\n lon='8'>" +
           "\r\n  <ele>3</ele>\r\n  <time>2021-03-01T10:20:30Z</time>\r\n</trkpt>\r<trkpt lat='7' lon='6'>\r</trkpt>" + plain +
           "</trkseg></trk>"},
      {"points in near forms, some left to the parser",
       "<trk><trkseg>" + plain + "<trkpt lat='1' lon='2'><ele> 5</ele></trkpt><trkpt lat='1' lon='2'><ele>&#53;</ele></trkpt>" +
           "<trkpt lat='1' lon='2'><ele><![CDATA[6]]></ele></trkpt><trkpt lat='&#49;' lon='2'/><trkpt lat='1\t' lon='2'/>" +
           "<trkpt lat='1' lon='2'><ele/><time>2021-03-01T10:20:30Z</time></trkpt><trkpt lat='1' lon='2' e='3'/>" +
           "<trkpt LAT='4' lon='2'/><trkpt lat='1' lon='2'><!-- c --><ele>7</ele></trkpt><trkpt lat='1' lon='2'><e a='1'>8</e></trkpt>" +
           "<trkpt lat='1' lon='2'><\xC3\xA9le>4</\xC3\xA9le><ele>9\xC2\xB0</ele></trkpt>\r\n<trkpt lat='2' lon='3'/>\r\n" + plain +
           "</trkseg></trk>"},
      {"points within a comment and a section, after a point",
       "<trk><trkseg>" + plain + "<!-- </trkpt> <trkpt lat='1' lon='2'></trkpt> --><![CDATA[</trkpt> <trkpt lat='3' lon='4'></trkpt>]]>" +
           plain + "</trkseg></trk>"},
      {"a point named twice after points", "<trk><trkseg>" + plain + " <trkpt lat='1' lat='2'/>" + plain + "</trkseg></trk>"},
      {"a point without a blank between its attributes", "<trk><trkseg>" + plain + " <trkpt lat='1'lon='2'/>" + plain + "</trkseg></trk>"},
      {"a point whose end tag is another's", "<trk><trkseg>" + plain + " <trkpt lat='1' lon='2'><ele>1</ele></trkseg>" + plain + "</trkseg></trk>"},
  };
}

// Track points read where the parts of a large file are parsed land in the store as one
// run puts them there, texts, numbers, times, names and faults alike.
TEST_F(GpxTest, TrackPointsReadInPartsAreThoseOfOneRun) {
  for (const Track_Case& c : Tricky_Track_Documents()) {
    SCOPED_TRACE(c.what);
    const Stored one = stored(c.body, false);
    EXPECT_GT(one.points.size(), 12u);
    Expect_Same_Store(stored(c.body, true), one);
  }
}

// In one run the work of the parts takes the track points too: the store, the messages and
// the faults are those of the reader taking every element itself, for damaged files too.
TEST_F(GpxTest, TrackPointsTakenWholeInOneRunAreThoseOfTheReader) {
  for (const Track_Case& c : Tricky_Track_Documents()) {
    SCOPED_TRACE(c.what);
    Expect_Same_Store(stored(c.body, false), stored(c.body, false, false));
  }
  // Cut at every byte: faults before, within and after points, after a point's first child.
  const QByteArray whole =
      "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1'><trk><name>a</name><trkseg>\n"
      "<trkpt lat='1' lon='2'><ele>3</ele><time>2021-03-01T10:20:30Z</time></trkpt>\n"
      "<trkpt lat='2' lon='3'><extensions><x>1</x></extensions><ele> 4 </ele></trkpt><trkpt lat='3' lon='4'/>"
      "</trkseg></trk><wpt lat='5' lon='6'><name>w</name></wpt></gpx>";
  for (qsizetype n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    const QByteArray cut = whole.left(n);
    Expect_Same_Store(stored(cut, false, true, true), stored(cut, false, false, true));
  }
}

// Points with extensions under prefixes the root declares, as fitness devices write them,
// nested within and beyond the depth the reader keeps, and names under prefixes not
// declared there or reserved: read from their bytes, in parts, or by the reader alone, they
// give the same store and the same faults.
TEST_F(GpxTest, ExtensionsReadAsTheReaderReads) {
  const QByteArray head = "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1' "
                          "xmlns:tpx='http://www.garmin.com/xmlschemas/TrackPointExtension/v1' version='1.1'><trk><trkseg>\n";
  QByteArray points;
  for (int i = 1; i <= 6; ++i)
    points += "<trkpt lat='" + QByteArray::number(i) + "' lon='2'><ele>" + QByteArray::number(i * 2) +
              "</ele><time>2021-03-01T10:20:3" + QByteArray::number(i) + "Z</time><extensions>\n <tpx:TrackPointExtension>"
              "<tpx:hr>9" + QByteArray::number(i) + "</tpx:hr><tpx:cad>0</tpx:cad></tpx:TrackPointExtension>\n</extensions></trkpt>\n";
  auto nested = [](int depth) { return QByteArray("<e>").repeated(depth) + "1" + QByteArray("</e>").repeated(depth); };
  for (const QByteArray& within :
       {QByteArray("<tpx:ele>7</tpx:ele><tpx:time>2020-01-02T03:04:05Z</tpx:time>"), nested(26), nested(27),
        QByteArray("<ele><tpx:x>1</tpx:x></ele>"), QByteArray("<foo:x>1</foo:x>"), QByteArray("<xml:x>1</xml:x>"),
        QByteArray("<tpx:x>1</tpx:y>"), QByteArray("<tpx:>1</tpx:>")}) {
    SCOPED_TRACE(within.toStdString());
    const QByteArray document = head + points + "<trkpt lat='8' lon='9'>" + within + "</trkpt>\n" + points + "</trkseg></trk></gpx>";
    const Stored alone = stored(document, false, false, true);
    EXPECT_GE(alone.points.size(), 7u);
    Expect_Same_Store(stored(document, false, true, true), alone);
    Expect_Same_Store(stored(document, true, true, true, 256), alone);
  }
}

// The shapes other programs write: points closing themselves, the GPX elements under a
// prefix, extensions declaring their own namespaces in each point, texts holding blanks,
// attributes, comments, sections and empty elements within points, namespaces declared on
// tracks and segments; and near forms that must be left to the parser, faults among them. Read from their bytes, in parts, or by the reader alone, they
// give the same store and the same faults.
TEST_F(GpxTest, ShapesOfOtherProgramsReadAsTheReaderReads) {
  // Twelve points of a form, %1 their number.
  auto run = [](const char* form, int from = 1) {
    QByteArray out;
    for (int i = from; i < from + 12; ++i) out += QString::fromLatin1(form).arg(i).toLatin1() + '\n';
    return out;
  };
  const QByteArray gpx = "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1' version='1.1'>\n",
                   prefixed = "<?xml version='1.0'?><gpx:gpx xmlns:gpx='http://www.topografix.com/GPX/1/1' version='1.1'>\n";
  const QByteArray plain = run("<trkpt lat='%1.5' lon='-%1'><ele>%1</ele><time>2021-03-01T10:20:%1Z</time></trkpt>");
  const QByteArray closed = run("<trkpt lat=\"%1.25\" lon=\"2\"/>");
  const QByteArray underPrefix =
      run("<gpx:trkpt lat='%1' lon='2'><gpx:ele>%1</gpx:ele><gpx:time>2021-03-01T10:20:%1Z</gpx:time></gpx:trkpt>");
  const QByteArray ownNamespace =
      run("<trkpt lat='%1' lon='2'><ele>%1</ele><extensions><ns3:TrackPointExtension "
          "xmlns:ns3='http://www.garmin.com/xmlschemas/TrackPointExtension/v1'><ns3:hr>%1</ns3:hr>"
          "</ns3:TrackPointExtension><e xmlns=\"urn:e\" xmlns:f='urn:f'><f:g>1</f:g></e></extensions></trkpt>");
  const QByteArray blanks = run("<trkpt lat='%1' lon='2'><name>Point %1</name><desc> a\tb\nc </desc><ele> %1 </ele>"
                                "<time>\t2021-03-01T10:20:%1Z\n</time><cmt> </cmt></trkpt>");
  struct Case {
    const char* what;
    QByteArray document;
  };
  auto track = [&](const QByteArray& within) { return gpx + "<trk><trkseg>\n" + plain + within + plain + "</trkseg></trk></gpx>"; };
  std::vector<Case> cases = {
      {"points closing themselves", track(closed + "<trkpt lat='1' lon='2' />\n<trkpt lon='3' lat='4'\n/>\n" + closed)},
      {"the GPX elements under a prefix",
       prefixed + "<gpx:trk><gpx:name>a b</gpx:name><gpx:trkseg>\n" + underPrefix +
           run("<gpx:trkpt lat='%1' lon='3'/>") + underPrefix + "</gpx:trkseg></gpx:trk></gpx:gpx>"},
      {"extensions declaring their own namespaces", track(ownNamespace)},
      {"texts holding blanks, tabs and line feeds", track(blanks)},
      {"texts beyond ASCII and references in names, descriptions and extensions",
       track(run("<trkpt lat='%1' lon='2'><name>Caf\xC3\xA9 &amp; \xE6\x9D\xB1\xE4\xBA\xAC %1 &#233;&#xe9;&#xE9;&#x1F600;&#13;&#0032;</name>"
                 "<desc>&lt;a&gt; &quot;b&apos; \xC2\x80\xEF\xBC\xA1\xED\x9F\xBF</desc><extensions><ele>&amp;</ele></extensions>"
                 "<ele>%1</ele></trkpt>"))},
      {"attributes on elements within points",
       track(run("<trkpt lat='%1' lon='2'><ele src=\"baro\">%1</ele><time a='1' b=\"x y\" c=''>2021-03-01T10:20:%1Z</time>"
                 "<extensions><e xmlns:p='urn:p' k = 'v' l='w' xmlns='urn:d' m='x' n='y' o='z'><p:f q='1'>1</p:f></e>"
                 "</extensions><name a-b.c='&gt;'>n</name></trkpt>"))},
      {"line ends of every kind in texts not kept",
       track(run("<trkpt lat='%1' lon='2'><desc>a\r\nb\rc\n\r\r\nd\r</desc><name><![CDATA[x\r\ny\r]]>\r</name>"
                 "<ele>%1</ele></trkpt>"))},
      {"comments, sections and elements closing themselves within points",
       track(run("<trkpt lat='%1' lon='2'>\n <!-- c\xC3\xA9 <x> & ] -->\n<ele/><cmt/><ele>%1</ele>"
                 "<name>a<!--x-->b<![CDATA[ <c> & ]] ]>\t\n ]]>d</name><extensions><!----><e/><f a='1' />"
                 "<g><!-- g --> <h/><!----></g></extensions><time>2021-03-01T10:20:%1Z</time><desc><![CDATA[]]></desc>"
                 "<!-- - --></trkpt>"))},
      {"namespaces declared on tracks and segments",
       gpx + "<trk xmlns:t='urn:t'><trkseg xmlns='http://www.topografix.com/GPX/1/1' xmlns:s='urn:s'>\n" + plain +
           run("<trkpt lat='%1' lon='2'><t:x>1</t:x><s:y>2</s:y></trkpt>") + "</trkseg></trk><trk xmlns:t='urn:t'>" +
           "<trkseg xmlns='http://www.topografix.com/GPX/1/1' xmlns:s='urn:s'>\n" + ownNamespace + "</trkseg></trk></gpx>"},
      // More than are looked over in turn: a prefix declared again on a track stands for its
      // namespace there alone.
      {"a stranger's many prefixes declared on the root and a track",
       gpx.left(gpx.lastIndexOf('>')) + Numbered_Prefixes(300) + ">\n<trk" + Numbered_Prefixes(5) + " xmlns:q7='urn:again'><trkseg>\n" +
           run("<trkpt lat='%1' lon='2'><q7:e q299:a='1' q0:b='2' q7:b='3'/><q5:f/></trkpt>") +
           "</trkseg></trk><trk><trkseg>\n" + run("<trkpt lat='%1' lon='2'><q7:e q7:a='1' q299:a='2'/></trkpt>") +
           "</trkseg></trk></gpx>"},
      {"a stranger's many prefixes, one declared again to another's namespace: one attribute twice",
       gpx.left(gpx.lastIndexOf('>')) + Numbered_Prefixes(300) + ">\n<trk><trkseg>\n" + plain + "</trkseg></trk><trk xmlns:q7='urn:q0'>"
           "<trkseg>\n" + plain + run("<trkpt lat='%1' lon='2'><e q0:b='2' q7:b='3'/></trkpt>") + "</trkseg></trk></gpx>"},
      {"a stranger's hundreds of prefixes declared in each point, one again within it",
       track(run("<trkpt lat='%1' lon='2'" + Numbered_Prefixes(300) + "><e q299:a='%1' q0:a='2'><f xmlns:q5='urn:q6' q7:b='1'/>"
                 "</e><ele>%1</ele><g q5:a='1' q6:a='2'/></trkpt>") + plain)},
      {"a carriage return in a text", track(run("<trkpt lat='%1' lon='2'><ele>\r%1</ele><name>a\r\nb</name></trkpt>"))},
      {"character references in a kept text", track(run("<trkpt lat='%1' lon='2'><ele>&#49;%1</ele></trkpt>"))},
      {"references, line ends, comments and sections in the texts kept",
       track(run("<trkpt lat='%1' lon='2'><ele>&#32;%1&#9;&#10;</ele><time><!-- t -->2021-03-01T10:20:%1<![CDATA[Z]]>\r\n</time>"
                 "</trkpt>") +
             run("<trkpt lat='%1' lon='2'><ele>\r\n%1&#13;</ele><time>&#x32;021-03-01T10:20:%1Z&amp;&#xE9;&#x1F600;</time></trkpt>") +
             run("<trkpt lat='%1' lon='2'><ele><![CDATA[ %1\r]]>&lt;</ele><time>2021-03-01T10:20:%1&#x5A;</time></trkpt>"))},
      {"characters of four bytes in texts kept and not, comments and sections",
       track(run("<trkpt lat='%1' lon='2'><name>\xF0\x9F\x98\x80 %1 \xF4\x8F\xBF\xBF\xF0\x90\x80\x80</name>"
                 "<!-- \xF0\x9F\x9A\xB2 --><desc><![CDATA[\xF1\x80\x80\x80]]>\xF3\xBF\xBF\xBE</desc>"
                 "<ele>%1\xF0\x9F\x8F\x94</ele><time>\xF0\x9F\x95\x90" "2021-03-01T10:20:%1Z</time></trkpt>"))},
      {"names beyond ASCII on points, within them and in their attributes",
       track(run("<trkpt lat='%1' lon='2' h\xC3\xB6he='%1'><ele>%1</ele><extensions><stra\xC3\x9F" "e \xC3\x9F='1' a='2'>%1"
                 "</stra\xC3\x9F" "e><\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/><\xD0\xB6 xmlns:q='urn:q' q:a='%1'>\xC3\xA9</\xD0\xB6>"
                 "</extensions><t\xC4\xB1me>2021-03-01T10:20:%1Z</t\xC4\xB1me></trkpt>") +
             "<trkpt lat='1' lon='2'><ae\xCC\x80>1</ae\xCC\x80></trkpt>\n" + plain)},
      {"brackets in texts", track(run("<trkpt lat='%1' lon='2'><name>WPT[%1]</name><ele>%1]</ele><desc>]] ]></desc></trkpt>"))},
      {"texts and elements mixed within points, and in their ele and time",
       track(run("<trkpt lat='%1' lon='2'>\n<ele>1<b/>%1</ele><time><t>x</t>2021-03-01T10:20:%1Z</time><desc>a<b>%1</b>c"
                 "</desc><extensions><e>x<f/>y</e></extensions>z</trkpt>") +
             plain)},
      {"tags of many attributes, up to those the byte reader looks over and past them",
       track(run("<trkpt lat='%1' lon='2' a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9'><ele>%1</ele>"
                 "<extensions><e" + Numbered_Attributes(32) + "/><f" + Numbered_Attributes(12) + ">%1</f></extensions></trkpt>") +
             run("<trkpt lat='%1' lon='2'><e" + Numbered_Attributes(300) + "/></trkpt>") + plain)},
      {"prefixes beyond ASCII declared on the root and within points",
       "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1' xmlns:\xC3\xA9='urn:e' version='1.1'>\n"
       "<trk><trkseg>\n" + plain +
           run("<trkpt lat='%1' lon='2' \xC3\xA9:a='%1'><\xC3\xA9:h\xC3\xB6he>%1</\xC3\xA9:h\xC3\xB6he><ele>%1</ele>"
               "<\xD0\xB6:x xmlns:\xD0\xB6='urn:z' \xD0\xB6:\xC3\x9F='1'/></trkpt>") +
           plain + "</trkseg></trk></gpx>"},
      {"processing instructions within points",
       track(run("<trkpt lat='%1' lon='2'><?note x?>\n<ele>%1<?a?></ele><name>a<?b c\r\n?>b</name><?xml-stylesheet href='s'?>"
                 "<time><?t ?" "?>2021-03-01T10:20:%1Z</time><extensions><?e?><e><?f \xC3\xA9 <x> & ]]> ?></e></extensions>"
                 "<desc><?g?><![CDATA[h]]></desc><?z\t?></trkpt>"))},
      {"namespaces declared on points",
       track(run("<trkpt lat='%1' lon='2' xmlns:p='urn:p'><p:ele>3</p:ele></trkpt>") +
             run("<trkpt xmlns='urn:d' xmlns:q='urn:q' lon='2' xmlns:r='urn:r' lat='%1'><r:e q:f='1'/><ele>%1</ele></trkpt>") +
             run("<q:trkpt xmlns:q='http://www.topografix.com/GPX/1/1' lat='%1' lon='2'><q:ele>%1</q:ele></q:trkpt>") +
             run("<trkpt xmlns:p='urn:p' lat='%1' lon='2'/>"))},
      {"namespaces written with references, blanks and characters beyond ASCII declared within points",
       track(run("<trkpt lat='%1' lon='2' xmlns:p='urn:&amp;\xC3\xA9'><e xmlns:q='urn:&#233;&#x1F600;\t\r\n' p:id='%1' q:id='1'/>"
                 "<ele>%1</ele></trkpt>") +
             "<trkpt lat='1' lon='2' xmlns:p='urn:\xC3\xA9'><e xmlns:q='urn:&#233;' p:id='1' q:id='1'/></trkpt>\n" + plain)},
      {"attributes on points after their lat and lon",
       track(run("<trkpt lat='%1' lon='2' src='gps' n=\"&#233; &amp; x\ty\" xmlns:p='urn:p' c='3' d='4' e='5'><ele>%1</ele></trkpt>") +
             run("<trkpt lon='%1' lat='2' a=''/>") + run("<trkpt xmlns='urn:d' lat='%1' lon='2' a='1'/>"))},
      {"attributes under prefixes on points and within them",
       track(run("<trkpt lat='%1' lon='2' xmlns:p='urn:p' p:src='gps'><ele p:src='baro' src='x'>%1</ele>"
                 "<e q:a='1' xmlns:q='urn:q' p:b='&amp;'><q:f q:c='2' p:c='3'/></e></trkpt>") +
             run("<trkpt lat='%1' lon='2'><e xmlns:p='urn:p' p:a='1' a='2' xmlns='urn:d'/><ele>%1</ele></trkpt>") +
             run("<trkpt xmlid='%1' lat='%1' lon='2' XMLx='1'><e xmlns:p='urn:p' p:xmlns='1' xml:xmlq='2' xmlnsx='3'/></trkpt>"))},
      // Attributes a document type gives: lat to points without it (which the parser reads),
      // and others within points read from bytes; in every part too.
      {"attributes a document type gives",
       "<?xml version='1.0'?><!DOCTYPE gpx [<!ATTLIST trkpt lat CDATA '5' src CDATA 'gps'><!ATTLIST ele src CDATA 'baro'>"
       "<!ATTLIST name a CDATA #IMPLIED><!ATTLIST name a CDATA '&#233;'>]>" + gpx.mid(gpx.indexOf("<gpx")) +
           "<trk><trkseg>\n" + plain + run("<trkpt lon='%1'><ele>%1</ele><name>n</name></trkpt>") + blanks +
           run("<trkpt lat='%1' lon='3' src='mine'/>") + plain + "</trkseg></trk></gpx>"},
      // Tokenized types: values read from bytes as the parser hands them over, trimmed and
      // their blanks made one; in every part too.
      {"attributes a document type gives tokenized types",
       "<?xml version='1.0'?><!DOCTYPE gpx [<!ATTLIST trkpt lon NMTOKEN #IMPLIED src NMTOKENS 'g  p'>"
       "<!ATTLIST ele k NMTOKENS #IMPLIED n ID #IMPLIED><!ATTLIST ele k CDATA 'late'>]>" + gpx.mid(gpx.indexOf("<gpx")) +
           "<trk><trkseg>\n" + plain + run("<trkpt lat='%1' lon=' 2 '><ele k='x  y'>%1</ele></trkpt>") + plain +
           run("<trkpt lat='%1' lon='2' src=' a\tb '><ele n='&#32;m'>%1</ele><e k=' z '/></trkpt>") + plain +
           run("<trkpt lat='%1' lon='2' src='a b'><ele k='x y' n='m'>%1</ele></trkpt>") + "</trkseg></trk></gpx>"},
      // Left to the parser.
      {"a prefix declared in an earlier point or element only",
       track(ownNamespace + "<trkpt lat='1' lon='2'><ns3:hr>1</ns3:hr></trkpt>\n")},
      {"a prefix declared in an earlier element only",
       track(ownNamespace + "<trkpt lat='1' lon='2'><e xmlns:p='urn:p'><p:f>1</p:f></e><p:g>2</p:g></trkpt>\n" + ownNamespace)},
      {"a prefix undeclared as empty", track("<trkpt lat='1' lon='2'><e xmlns:p=''><p:f/></e></trkpt>\n")},
      {"the xml prefix and the namespaces of xml declared",
       track("<trkpt lat='1' lon='2'><e xmlns:xml='http://www.w3.org/XML/1998/namespace'>1</e></trkpt>\n"
             "<trkpt lat='1' lon='2'><e xmlns:p='http://www.w3.org/2000/xmlns/'>1</e></trkpt>\n" + plain +
             "<trkpt lat='1' lon='2'><e xmlns:xmlp='urn:x'><xmlp:f>1</xmlp:f></e></trkpt>\n")},
      {"a prefix declared twice in a tag", track("<trkpt lat='1' lon='2'><e xmlns:p='urn:a' xmlns:p='urn:b'>1</e></trkpt>\n")},
      {"a declaration with an attribute", track("<trkpt lat='1' lon='2'><e xmlns:p='urn:a' p:a='1'>1</e></trkpt>\n")},
      {"bytes that are no UTF-8 and references of other kinds",
       track(QByteArray("<trkpt lat='1' lon='2'><name>&#233;&#x1F600;</name><desc>\xEF\xBB\xBF</desc></trkpt>\n") +
             "<trkpt lat='1' lon='2'><ele>5&amp;</ele><time>\xC2\xA0" "2021-03-01T10:20:30Z</time></trkpt>\n" + plain +
             "<trkpt lat='1' lon='2'><name>\xED\xA0\x80</name></trkpt>\n")},
      {"a reference never declared after points", track("<trkpt lat='1' lon='2'><name>&nbsp;</name></trkpt>\n")},
      {"a text holding \"]]>\" after points", track("<trkpt lat='1' lon='2'><name>a]]>b</name></trkpt>\n" + plain)},
      {"bytes beyond ASCII in a document of another encoding",
       "<?xml version='1.0' encoding='US-ASCII'?><gpx xmlns='http://www.topografix.com/GPX/1/1' version='1.1'>"
       "<trk><trkseg>\n" + plain + "<trkpt lat='1' lon='2'><name>Caf\xC3\xA9</name></trkpt>\n" + plain + "</trkseg></trk></gpx>"},
      {"a point under a prefix never declared", track("<q:trkpt lat='1' lon='2'/>\n" + closed)},
      {"a point under a prefix it declares amiss",
       track(closed + "<q:trkpt lat='1' lon='2' xmlns:q=''/>\n" + closed + "<q:trkpt xmlns:r='urn:r' lat='1' lon='2'/>\n")},
      {"a point closed under another name",
       prefixed + "<gpx:trk><gpx:trkseg>\n" + underPrefix + "<gpx:trkpt lat='1' lon='2'></trkpt>\n" + underPrefix +
           "</gpx:trkseg></gpx:trk></gpx:gpx>"},
      {"a point closing itself amiss", track(closed + "<trkpt lat='1' lon='2'/ >\n" + closed)},
  };
  // Documents in the one-byte encodings read from bytes, named as writers name them: every
  // byte beyond ASCII one character, in texts kept and not, comments and sections, the
  // bytes Windows-1252 leaves unassigned among them, and in names; and a fault after such
  // points.
  for (const char* encoding : {"ISO-8859-1", "iso-8859-1", "windows-1252", "Windows-1252", "CP1252", "windows-1250", "KOI8-R"}) {
    const QByteArray head = "<?xml version='1.0' encoding='" + QByteArray(encoding) +
                            "'?><gpx xmlns='http://www.topografix.com/GPX/1/1' version='1.1'><trk><trkseg>\n";
    cases.push_back({encoding, head + plain +
                                   run("<trkpt lat='%1' lon='2'><name>Caf\xC3\xA9 \xE9 \x80\x81\x9F\xFF</name><!-- \xE0\x8D -->"
                                       "<desc><![CDATA[\xE9\x90]]></desc><ele>%1\x9D</ele><time>2021-03-01T10:20:%1Z\xA0</time>"
                                       "</trkpt>") +
                                   plain + "<trkpt lat='1' lon='2' n='\xE9'><e a='\xE9'>1</e><ele>\xE9</ele></trkpt>\n" + plain +
                                   "</trkseg></trk></gpx>"});
    cases.push_back({encoding, head + plain + run("<trkpt lat='%1' lon='2'><name>\xE9\x80</name></trkpt>") +
                                   "<trkpt lat='1'></trkseg>"});
    // Names beyond ASCII, every such byte here a letter.
    cases.push_back({encoding, head + plain + run("<trkpt lat='%1' lon='2' \xE9='1'><h\xF6he>%1</h\xF6he><ele>%1</ele></trkpt>") +
                                   plain + "</trkseg></trk></gpx>"});
    // Prefixes beyond ASCII declared on the root, and defaults a document type gives
    // elements of names beyond ASCII.
    cases.push_back({encoding, "<?xml version='1.0' encoding='" + QByteArray(encoding) +
                                   "'?><!DOCTYPE gpx [<!ATTLIST h\xF6he a CDATA 'v'><!ATTLIST \xE9:e b CDATA 'w'>]>"
                                   "<gpx xmlns='http://www.topografix.com/GPX/1/1' xmlns:\xE9='urn:e' version='1.1'><trk><trkseg>\n" +
                                   plain + run("<trkpt lat='%1' lon='2' \xE9:a='1'><h\xF6he>%1</h\xF6he><\xE9:e/></trkpt>") +
                                   plain + "</trkseg></trk></gpx>"});
    // Namespaces beyond ASCII declared within points, one local name under prefixes of two;
    // then two written apart that are one namespace in all but KOI8-R, a fault there.
    cases.push_back({encoding, head + plain +
                                   run("<trkpt lat='%1' lon='2'><e xmlns:a='urn:a' xmlns:b='urn:b\xE9' a:id='%1' b:id='1'/></trkpt>") +
                                   plain + "<trkpt lat='1' lon='2'><e xmlns:a='urn:\xE9' xmlns:b='urn:&#xE9;' a:x='1' b:x='2'/></trkpt>\n" +
                                   plain + "</trkseg></trk></gpx>"});
    // The ordinals and the micro sign: letters in ISO-8859-1, a fault elsewhere.
    cases.push_back({encoding, head + plain + run("<trkpt lat='%1' lon='2' \xAA='1'><\xB5s>%1</\xB5s><n\xBA/></trkpt>") +
                                   plain + "</trkseg></trk></gpx>"});
  }
  // A document type that declares nothing, elements and notations, or attributes without a
  // prefix, or names an external subset or refers to a parameter entity, is read as any
  // other (in a document that does not stand alone, a reference never declared is then
  // skipped, and no declaration after a parameter entity read); one with other attribute
  // lists is left to the parser.
  for (const char* type : {"<!DOCTYPE gpx>", "<!DOCTYPE gpx >\n", "<!DOCTYPE trk>", "<!DOCTYPE gpx SYSTEM 'gpx.dtd'>",
                           "<!DOCTYPE gpx PUBLIC '-//x//y' 'gpx.dtd'>", "<!DOCTYPE gpx []>",
                           "<!DOCTYPE gpx [<!ATTLIST ele src CDATA 'baro' xmlns:p CDATA 'urn:p'>]>",
                           "<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA 'gps' lat CDATA '9'><!ATTLIST time a CDATA ''>]>",
                           "<!DOCTYPE gpx [<!ATTLIST trkpt lat NMTOKEN #IMPLIED>]>", "<!DOCTYPE gpx [<!ATTLIST ele xmlns CDATA 'urn:e'>]>",
                           "<!DOCTYPE gpx [%p;<!ATTLIST ele src CDATA 'baro'>]>",
                           "<!DOCTYPE gpx [<!-- </trkpt> -->]>",
                           "<!DOCTYPE gpx [<!ELEMENT gpx ANY><!ELEMENT trkpt (ele?)><!NOTATION n SYSTEM 'n'><?p </trkpt>?>]>",
                           "<!DOCTYPE gpx [<!ELEMENT gpx ANY> %p; <!ATTLIST ele src CDATA 'baro'>]>",
                           "<!DOCTYPE gpx [%p;<!ELEMENT gpx ANY>]>",
                           "<!DOCTYPE gpx SYSTEM 'gpx.dtd' [<!ATTLIST trkpt src CDATA 'gps'>%p;<!ATTLIST ele src CDATA 'baro'>]>",
                           "<!DOCTYPE gpx PUBLIC '-//x//y' 'gpx.dtd' [<!ATTLIST ele k NMTOKENS #IMPLIED src CDATA 'baro'>]>",
                           "<!DOCTYPE gpx [<!ATTLIST trkpt h\xC3\xB6he CDATA '1' lon CDATA '3'><!ATTLIST ele xmlid CDATA '2'>]>",
                           "<!DOCTYPE gpx [<!ATTLIST ele xml:lang CDATA 'en'>]>",
                           "<!DOCTYPE gpx [<!ATTLIST ele a0 CDATA #IMPLIED a1 CDATA #IMPLIED a2 CDATA #IMPLIED a3 CDATA #IMPLIED"
                           " a4 CDATA #IMPLIED a5 CDATA #IMPLIED a6 CDATA #IMPLIED a7 CDATA #IMPLIED a8 CDATA #IMPLIED a9 CDATA #IMPLIED"
                           " b0 CDATA #IMPLIED b1 CDATA #IMPLIED b2 CDATA #IMPLIED b3 CDATA #IMPLIED b4 CDATA #IMPLIED b5 CDATA #IMPLIED"
                           " b6 CDATA #IMPLIED b7 CDATA #IMPLIED b8 CDATA #IMPLIED b9 CDATA #IMPLIED c0 CDATA #IMPLIED c1 CDATA #IMPLIED"
                           " c2 CDATA #IMPLIED c3 CDATA #IMPLIED c4 CDATA #IMPLIED c5 CDATA #IMPLIED c6 CDATA #IMPLIED c7 CDATA #IMPLIED"
                           " c8 CDATA #IMPLIED c9 CDATA #IMPLIED d0 CDATA #IMPLIED d1 CDATA #IMPLIED src CDATA 'baro'>]>"})
    for (const char* declaration : {"<?xml version='1.0'?>", "<?xml version='1.0' standalone='yes'?>"})
      cases.push_back({type, declaration + QByteArray(type) + gpx.mid(gpx.indexOf("<gpx")) + "<trk><trkseg>\n" + plain + blanks +
                                 "<trkpt lon='2'/>\n<trkpt src='x'><ele>3</ele></trkpt>\n" + plain +
                                 "<trkpt lat='1' lon='2'><name>&nbsp;</name><ele>3</ele></trkpt>\n" + plain +
                                 run("<trkpt lat='%1' lon='2' a='&x;&p:q;'><name>a&nbsp;%1&caf\xC3\xA9;&:c;</name><ele>&d;%1</ele></trkpt>") +
                                 plain + "</trkseg></trk></gpx>"});
  // A stranger's type of more than a thousand lists on the points, of tokenized types and
  // defaults, read from bytes as any other.
  QByteArray thousands = "<!DOCTYPE gpx [";
  for (int i = 0; i < 1'200; ++i)
    thousands += "<!ATTLIST trkpt a" + QByteArray::number(i) + (i % 2 ? " NMTOKEN #IMPLIED>" : " CDATA 'v'>");
  cases.push_back({"a document type of thousands of lists",
                   "<?xml version='1.0'?>" + thousands + "<!ATTLIST ele k NMTOKENS ' x  y '>]>" + gpx.mid(gpx.indexOf("<gpx")) +
                       "<trk><trkseg>\n" + plain + run("<trkpt lat='%1' lon='2' a7=' 1  2 ' a1199='x' a4='w'><ele k='z'>%1</ele></trkpt>") +
                       plain + "</trkseg></trk></gpx>"});
  // A stranger's type declaring thousands of names again and again, in another order each
  // time, more than are looked over by where the parser holds them: the first of each name
  // of each element binds, as the parser takes it, lat among them.
  QByteArray again = "<!DOCTYPE gpx [<!ATTLIST ele lat CDATA '9' k CDATA ' first '><!ATTLIST trkpt lat CDATA '5'>";
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 3'000; ++i) {
      const int k = (i * 7 + round * 13) % 3'000;
      again += "<!ATTLIST " + QByteArray(k % 2 ? "trkpt" : "ele") + " a" + QByteArray::number(k) +
               (round ? " NMTOKEN ' late '" : " CDATA ' v '") + (k == 1'500 ? " k NMTOKEN 'late'>" : k == 1'501 ? " lat CDATA '9'>" : ">");
    }
  cases.push_back({"a document type declaring thousands of names again",
                   "<?xml version='1.0'?>" + again + "]>" + gpx.mid(gpx.indexOf("<gpx")) + "<trk><trkseg>\n" + plain +
                       run("<trkpt lon='%1'><ele>%1</ele></trkpt>") + plain +
                       run("<trkpt lat='%1' lon='2' a7=' 1  2 '><ele a8='x'>%1</ele></trkpt>") + "</trkseg></trk></gpx>"});
  // A stranger's type of a thousand elements, each declared three times apart, of a few
  // tokenized types, which tags name with values the parser trims.
  QByteArray apart = "<!DOCTYPE gpx [";
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 1'000; ++i)
      apart += "<!ATTLIST e" + QByteArray::number(i) + " a" + QByteArray::number(round) + (round == 1 ? " CDATA" : " NMTOKENS") +
               " ' x  y '>";
  cases.push_back({"a document type of elements declared apart",
                   "<?xml version='1.0'?>" + apart + "]>" + gpx.mid(gpx.indexOf("<gpx")) + "<trk><trkseg>\n" + plain +
                       run("<trkpt lat='%1' lon='2'><e%1 a2=' 1  2 ' a1=' 3 '/><e99%1 a0=' 4 '>%1</e99%1><e5/></trkpt>") +
                       plain + "</trkseg></trk></gpx>"});
  // A type named with a colon and nothing after it, which only namespace processing
  // refuses, then a fault within a point, after points read from bytes and after one left to
  // the parser: what was read before the fault is kept, as by the handler alone.
  for (const char* fault : {"<trkpt lat='1' lon='2'><ele>3</ele>", "<trkpt lat='1' lon='2'><e xmlns:p='urn:p'><p:f/></e><ele>4</ele>\n<trkpt lat="})
    cases.push_back({"a type named with a colon alone, then a fault",
                     "<?xml version='1.0' encoding='ISO-8859-1'?><!DOCTYPE gpx:[]>" + gpx.mid(gpx.indexOf("<gpx")) +
                         "<trk><trkseg>\n" + plain + fault});
  // A skipped reference named with a colon, which namespace processing refuses, in a text
  // or a value, before a fault: the same points kept and the same message with the byte
  // reader as without it, and in parts.
  for (const char* reference : {"<name>&a:b;x</name>", "<e k='&a:b;'/>", "<e k=\"x&#38;&:c;\" m='&b;'/>"})
    cases.push_back({reference, "<?xml version='1.0'?><!DOCTYPE gpx SYSTEM 'gpx.dtd'>" + gpx.mid(gpx.indexOf("<gpx")) +
                                    "<trk><trkseg>\n" + plain + "<trkpt lat='1' lon='2'><ele>0</ele>" + reference + "</trkpt>\n" +
                                    plain + "<trkpt lat='3' lon='4'><ele>2</ele></trLpt>\n" + plain + "</trkseg></trk></gpx>"});
  // Documents in UTF-16 with their byte order marks, little- and big-endian, read from the
  // bytes of their UTF-8; units that make no character and faults after points, and one
  // without its mark, are left to a parse in the document's own encoding.
  const QByteArray wide =
      run("<trkpt lat='%1' lon='2'><name>\xF0\x9F\x98\x80 Caf\xC3\xA9 %1 \xE6\x9D\xB1</name><ele>%1\xC2\xA0</ele>"
          "<time>2021-03-01T10:20:%1Z</time><!-- \xE2\x82\xAC --></trkpt>");
  std::vector<Case> named;
  for (const bool big : {false, true}) {
    const QByteArray root = gpx.mid(gpx.indexOf("<gpx")) + "<trk><trkseg>\n",
                     declared = "<?xml version='1.0' encoding='UTF-16'?>" + root, end = "</trkseg></trk></gpx>";
    auto wideText = [big](const QByteArray& utf8) { return Utf16_Document(utf8, big).mid(2); };
    cases.push_back({"UTF-16", Utf16_Document(declared + plain + wide + blanks + plain + end, big)});
    cases.push_back({"UTF-16 without its declaration", Utf16_Document(root + plain + wide + end + "\r\n", big)});
    cases.push_back({"UTF-16 with a fault", Utf16_Document(declared + plain + wide + "<trkpt lat='1'>" + end, big)});
    cases.push_back({"UTF-16 with a skipped name with a colon",
                     Utf16_Document("<?xml version='1.0' encoding='UTF-16'?><!DOCTYPE gpx SYSTEM 'gpx.dtd'>" + root + plain +
                                        "<trkpt lat='1' lon='2'><e k='&a:b;'/></trkpt>\n" + plain + "<trkpt lat='3' lon='4'></trLpt>\n" +
                                        end,
                                    big)});
    // A high surrogate alone, before a letter and at the end; a low one alone; a pair the
    // wrong way round.
    const QByteArray high = big ? QByteArray("\xD8\x3D", 2) : QByteArray("\x3D\xD8", 2),
                     low = big ? QByteArray("\xDE\x00", 2) : QByteArray("\x00\xDE", 2);
    for (const QByteArray& bad : {high + wideText("a"), low, low + high})
      cases.push_back({"UTF-16 holding no character",
                       Utf16_Document(declared + plain + "<trkpt lat='1' lon='2'><name>", big,
                                      bad + wideText("</name></trkpt>\n" + plain + end))});
    cases.push_back({"UTF-16 ending amiss", Utf16_Document(declared + plain + end, big, high)});
    cases.push_back({"UTF-16 ending on an odd byte", Utf16_Document(declared + plain + end + "\n", big, "\n")});
    cases.push_back({"UTF-16 without its mark", wideText(declared + plain + wide + end)});
    // Declared under other names: the parser alone tells which it takes (before any point).
    for (const char* name : {"utf-16", "UTF-16LE", "UTF-16BE", "UTF-8", "ISO-8859-1", "windows-1252", "x-none"})
      named.push_back({name, Utf16_Document("<?xml version='1.0' encoding='" + QByteArray(name) + "'?>" + root + plain + end, big)});
  }
  // Bytes that are no UTF-8 or no character of XML, each after points read from bytes: too
  // short, overlong, a surrogate, U+FFFE and U+FFFF, beyond U+10FFFF, of two to five bytes.
  for (const char* bytes : {"\xC2", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xE1\x80",
                            "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80", "\xF0\x8F\xBF\xBF", "\xF0\x9F\x98",
                            "\xF0\x9F\x98 ", "\xF0\x9F\x98\xC0", "\xF8\x88\x80\x80\x80"})
    cases.push_back({bytes, track(QByteArray("<trkpt lat='1' lon='2'><name>a") + bytes + "</name></trkpt>\n")});
  // Attributes within a point: values the parser reads otherwise than as they stand (read
  // from bytes, counted as the parser hands them over), and attributes it finds fault with,
  // each after points read from bytes.
  for (const char* attributes : {"a='1' a='2'", "xml:lang='en'", "xml:space='preserve' xml:lang='de' a='1'",
                                 "xml:lang='a' xml:lang='b'", "xmlns:p='urn:p' xml:lang='x' p:lang='y'", "xml:xmlx='1'",
                                 "XML:lang='1'", "xml:='1'", "xmlns:p='urn:p' p:lang='y' xml:lang='x'", "xmlnsx='1'", "XMLa='1'", "p:a='1'", "a='&amp;'",
                                 "a='x\ty'", "a='x\ny'", "a='x\r\ny\rz'", "a='&#49;&#x1F600;&#13;'", "a='&nbsp;'",
                                 "a='&#0;'", "a='&#xD800;'", "a='&amp'", "a='\x01'", "a='\x7F'", "a='<'", "a", "a=",
                                 "a='1'b='2'", "a=\"1'", "a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9'",
                                 "a='\xC3\xA9' b=\"\xF0\x9F\x98\x80\"", "a='\xC0\xAF'", "a='\xED\xA0\x80'", "a='\xE9'",
                                 "xmlns:p='urn:p' p:a='1' p:a='2'", "xmlns:p='urn:p' p:='1'", "xmlns:p='urn:p' p:a:b='1'",
                                 "xmlns:p='urn:p' p:xmla='1'", "xmlns:xmlp='urn:p' xmlp:a='1'", "xmlns:p='urn:p' p:a",
                                 "xmlns:p='urn:a' xmlns:q='urn:a' p:a='1' q:a='2'", "xmlns:p='urn:a' xmlns:q='urn:b' p:a='1' q:a='2'"})
    cases.push_back({attributes, track(QByteArray("<trkpt lat='1' lon='2'><ele ") + attributes + ">3</ele></trkpt>\n")});
  // Declarations on a point's own tag that the parser finds fault with or reads otherwise,
  // each after points read from bytes.
  for (const char* declarations : {"xmlns:p='urn:a' xmlns:p='urn:b'", "xmlns='urn:a' xmlns='urn:b'", "xmlns:p=''",
                                   "xmlns:xml='urn:x'", "xmlns:p='http://www.w3.org/2000/xmlns/'", "xmlns:xmlp='urn:x'",
                                   "xmlns:p='a&amp;b'", "xmlns:p", "xmlns:='urn:a'", "xmlnsx='1'", "lat='3'",
                                   "a='1' a='2'", "XMLa='1'", "p:a='1'", "a='<'", "a b='1'", "a='\x01'", "a='&nbsp;'",
                                   "a='1' b='2' c='3' d='4' e='5' f='6' g='7'", "xmlns:p='urn:a' xmlns:q='urn:a' p:a='1' q:a='2'",
                                   "p:a='1' xmlns:p='urn:a' p:a='2'", "xml:lang='en'",
                                   "xmlns:p='urn:a' xmlns:q='urn:b' p:a='1' q:a='2'", "xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:lang='en'",
                                   "xmlns:xml='http://www.w3.org/XML/1998/namespace' xmlns:xml='http://www.w3.org/XML/1998/namespace'", "xmlns:xml='urn:x'", "xmlns:q='urn:b' p:a='1' q:a='2' xmlns:p='urn:b'"})
    cases.push_back({declarations, track(QByteArray("<trkpt lat='1' lon='2' ") + declarations + "><ele>3</ele></trkpt>\n")});
  // Attributes before lat and lon, where the reader looks for them in the first two, and
  // declarations made twice around them.
  for (const char* tag : {"<trkpt ele='5' lat='1' lon='2'>", "<trkpt lat='1' ele='5' lon='2'>", "<trkpt LAT='1' lon='2'>",
                          "<trkpt Lat='1' LON='2' lat='3'>", "<trkpt lat='1' LAT='2' lon='3'>", "<trkpt id='&amp;' lat='1'>",
                          "<trkpt h\xC3\xB6he='1' lat='2'>", "<trkpt lat='1'>", "<trkpt>", "<trkpt lat='1' lat='2'>",
                          "<trkpt p:lat='1' lon='2' xmlns:p='urn:p'>", "<trkpt lat='&#49;' lon='2'>", "<trkpt xml:lang='en' lat='1'>",
                          "<trkpt xmlns:p='urn:p' p:a='1' lat='2' lon='3'>", "<trkpt XMLa='1' lat='2'>",
                          "<trkpt q:lat='1' lon='2'>", "<trkpt xmlns:p='urn:a' xmlns:q='urn:b' p:lat='1' q:lat='2'>",
                          "<trkpt xmlns:p='urn:p' p:lat='1' p:lon='2'>", "<trkpt xmlns:p='urn:p' p:xmlid='1' lat='2'>",
                          "<trkpt lat='1' xml:lang='en'>", "<trkpt xmlns:p='urn:a' xmlns:q='urn:a' p:lat='1' q:lat='2'>",
                          "<trkpt xmlns:p='urn:a' p:lat='1' p:lat='2'>", "<trkpt lat='1\n' lon='\t2'>", "<trkpt lat='1&#x2E;5' lon='2&#xD800;'>",
                          "<trkpt lat='1&x;' lon='2'>", "<trkpt lon='2'>", "<trkpt\n>",
                          "<trkpt xmlns='urn:a' lat='1' lon='2' a='1' xmlns='urn:b'>", "<trkpt xmlns:p='urn:a' lat='1' lon='2' xmlns:p='urn:b'>"})
    cases.push_back({tag, track(QByteArray(tag) + "<ele>3</ele></trkpt>\n")});
  // Comments, sections and empty elements within a point that the parser reads otherwise
  // than as they stand, or finds fault with, each after points read from bytes.
  for (const char* within : {"<!-- a -- b -->", "<!-- a --->", "<!-- \x01 -->", "<!-- \xC0\xAF -->", "<!-- a",
                             "<name><![CDATA[a\r\nb]]></name>", "<name><![CDATA[a]]</name>", "<name><![CDATA[\x01]]></name>",
                             "<name><![CDATA[\xF0\x9F\x98\x80]]></name>", "<name><![CDATA[a]]><![CDATA[", "<![CDATA[x]]>",
                             "<ele><![CDATA[5]]></ele>", "<ele><!-- c -->5</ele>", "<ele>5<!-- c --></ele>", "<time/ >",
                             "<e / >", "<e/><e//>", "<e><!-- c --> x <f/></e>", "<!-- c --> x", "<e><![CDATA[x]]><f/></e>",
                             "<!DOCTYPE x>", "<![CDATA[<ele>7</ele>]]>", "<name>&#0;</name>", "<name>&#xD800;</name>",
                             "<name>&#xFFFE;</name>", "<name>&#x110000;</name>", "<name>&#000000032;</name>",
                             "<name>&#X41;</name>", "<name>&#;</name>", "<name>&#x;</name>", "<name>&#12a;</name>",
                             "<name>&#8</name>", "<name>&#31;</name>", "<name>&#4294967328;</name>", "<?xml x?>",
                             "<?XmL?>", "<?x:y z?>", "<?x", "<?x?", "<?x y", "<?a!?>", "<? x?>", "<?1x?>", "<?x?y?>",
                             "<?x \x01?>", "<?x \xC0\xAF?>", "<name>a<?x</name>", "<?\xC3\xA9t\xC3\xA9 x?>", "<?a\xC3\xA9?>",
                             "<?\xC2\xB7x?>", "<?\xC3\xA9:x?>", "<?\xC3?>", "<?\xE6\x97\xA5\xC3\xA9",
                             "<xml:ele>4</xml:ele>", "<xml:x xmlns:xml='http://www.w3.org/XML/1998/namespace'><xml:y/></xml:x>", "<XML:x/>", "<xml:/>",
                             "<xml:xml/>"})
    cases.push_back({within, track(QByteArray("<trkpt lat='1' lon='2'>") + within + "<ele>3</ele></trkpt>\n")});
  for (const Case& c : cases) {
    SCOPED_TRACE(QByteArray(c.what).toHex().toStdString());
    const Stored alone = stored(c.document, false, false, true);
    EXPECT_GE(alone.points.size(), 13u);
    Expect_Same_Store(stored(c.document, false, true, true), alone);
    Expect_Same_Store(stored(c.document, true, true, true, 256), alone);
  }
  int refused = 0;
  for (const Case& c : named) {
    SCOPED_TRACE(c.what);
    const Stored alone = stored(c.document, false, false, true);
    refused += !alone.ok;
    Expect_Same_Store(stored(c.document, false, true, true), alone);
  }
  EXPECT_GT(refused, 0);
}

// Namespace declarations and prefixed attributes a document type gives where tags leave
// them out read as those written in the tags, in one run and in parts, points read so
// beyond them; where they make a fault (a prefix never declared, one undeclared, one name
// twice in a namespace), the written ones make the same, after the same points.
TEST_F(GpxTest, NamespacesADocumentTypeGivesReadAsWrittenOnes) {
  auto run = [](const char* form) {
    QByteArray out;
    for (int i = 1; i <= 12; ++i) out += QString::fromLatin1(form).arg(i).toLatin1() + '\n';
    return out;
  };
  const QByteArray plain = run("<trkpt lat='%1.5' lon='-%1'><ele>%1</ele><time>2021-03-01T10:20:%1Z</time></trkpt>");
  auto document = [&](const char* type, const QByteArray& segment, const QByteArray& within) {
    return "<?xml version='1.0'?><!DOCTYPE gpx [" + QByteArray(type) +
           "]><gpx xmlns='http://www.topografix.com/GPX/1/1' xmlns:q='urn:a' version='1.1'><trk>" + segment + "\n" + plain +
           within + plain + "</trkseg></trk></gpx>";
  };
  struct Case {
    const char* type;
    QByteArray given, written;  // the points, their declarations left to the type or written
    const char* segment = "<trkseg>";
    const char* writtenSegment = "<trkseg>";
  };
  const Case cases[] = {
      {"<!ATTLIST trkpt xmlns:p CDATA #FIXED 'urn:p'><!ATTLIST name xmlns CDATA 'urn:n'>",
       run("<trkpt lat='%1' lon='2'><p:ele>%1</p:ele><name>a</name><time>2021-03-01T10:20:%1Z</time></trkpt>"),
       run("<trkpt lat='%1' lon='2' xmlns:p='urn:p'><p:ele>%1</p:ele><name xmlns='urn:n'>a</name>"
           "<time>2021-03-01T10:20:%1Z</time></trkpt>")},
      {"<!ATTLIST ele q:src CDATA 'baro' src CDATA 'gps'>", run("<trkpt lat='%1' lon='2'><ele>%1</ele></trkpt>"),
       run("<trkpt lat='%1' lon='2'><ele q:src='baro' src='gps'>%1</ele></trkpt>")},
      {"<!ATTLIST trkseg xmlns:r CDATA #FIXED 'urn:r'>", run("<trkpt lat='%1' lon='2'><r:ele>%1</r:ele></trkpt>"),
       run("<trkpt lat='%1' lon='2'><r:ele>%1</r:ele></trkpt>"), "<trkseg>", "<trkseg xmlns:r='urn:r'>"},
      // Faults, at the point between the others.
      {"<!ATTLIST e z:src CDATA 'x'>", "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e z:src='x'/></extensions></trkpt>\n"},
      {"<!ATTLIST e xmlns:p CDATA ''>", "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e xmlns:p=''/></extensions></trkpt>\n"},
      {"<!ATTLIST e xmlns:p CDATA 'urn:a' q:a CDATA '1'>",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e p:a='2'/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e xmlns:p='urn:a' p:a='2' q:a='1'/></extensions></trkpt>\n"},
      {"<!ATTLIST e xmlns:xml CDATA 'urn:x'>", "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e xmlns:xml='urn:x'/></extensions></trkpt>\n"},
      // Two defaults of one local name under prefixes, in one namespace (a fault) and in two.
      {"<!ATTLIST e xmlns:p CDATA 'urn:a' p:a CDATA '1' q:a CDATA '2'>",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e xmlns:p='urn:a' p:a='1' q:a='2'/></extensions></trkpt>\n"},
      {"<!ATTLIST e xmlns:p CDATA 'urn:b' p:a CDATA '1' q:a CDATA '2'>",
       run("<trkpt lat='%1' lon='2'><ele>%1</ele><extensions><e/></extensions></trkpt>"),
       run("<trkpt lat='%1' lon='2'><ele>%1</ele><extensions><e xmlns:p='urn:b' p:a='1' q:a='2'/></extensions></trkpt>")},
      // Under prefixes beginning with "xml" and beyond ASCII, of local names beyond ASCII; one
      // never declared (a fault).
      {"<!ATTLIST e xmlns:xmlp CDATA 'urn:x' xmlp:a CDATA '1' \xC3\xA9:b CDATA '2' q:h\xC3\xB6he CDATA '3'>",
       run("<trkpt lat='%1' lon='2' xmlns:\xC3\xA9='urn:e'><ele>%1</ele><extensions><e/></extensions></trkpt>"),
       run("<trkpt lat='%1' lon='2' xmlns:\xC3\xA9='urn:e'><ele>%1</ele><extensions><e xmlns:xmlp='urn:x' xmlp:a='1' "
           "\xC3\xA9:b='2' q:h\xC3\xB6he='3'/></extensions></trkpt>")},
      {"<!ATTLIST e xmlnsx:a CDATA '1'>", "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e xmlnsx:a='1'/></extensions></trkpt>\n"},
      // More than four without a prefix before one under a prefix, declared or never (a fault).
      {"<!ATTLIST e a CDATA '1' b CDATA '2' c CDATA '3' d CDATA '4' f CDATA '5' q:g CDATA '6'>",
       run("<trkpt lat='%1' lon='2'><ele>%1</ele><extensions><e b='%1'/></extensions></trkpt>"),
       run("<trkpt lat='%1' lon='2'><ele>%1</ele><extensions><e b='%1' a='1' c='3' d='4' f='5' q:g='6'/></extensions></trkpt>")},
      {"<!ATTLIST e a CDATA '1' b CDATA '2' c CDATA '3' d CDATA '4' f CDATA '5' z:g CDATA '6'>",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e b='0'/></extensions></trkpt>\n",
       "<trkpt lat='1' lon='2'><ele>3</ele><extensions><e b='0' a='1' c='3' d='4' f='5' z:g='6'/></extensions></trkpt>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const QByteArray typed = document(c.type, c.segment, c.given), written = document("", c.writtenSegment, c.written);
    const Stored alone = stored(typed, false, true, true), expected = stored(written, false, true, true);
    EXPECT_EQ(alone.ok, expected.ok);
    EXPECT_EQ(alone.shown.isEmpty(), expected.shown.isEmpty());
    EXPECT_EQ(alone.points, expected.points);
    EXPECT_EQ(alone.points.size(), alone.ok ? 37u : 14u);
    Expect_Same_Store(stored(typed, true, true, true, 256), alone);
  }
}

// Documents in the one-byte encodings of other scripts, as older programs of those lands
// write them, read to the same names whichever way they are read; a byte such an encoding
// leaves unassigned is a fault where it stands, and encodings of more bytes a character, or
// whose bytes mean what the bytes before make them, are refused before any point.
TEST_F(GpxTest, DocumentsInTheOneByteEncodingsOfOtherScriptsRead) {
  struct Case {
    const char* encoding;
    QByteArray name;
    const char16_t* want;  // null: not read
    bool known = true;     // the encoding, where it is not read
  };
  const Case cases[] = {
      {"windows-1250", "P\xF8\xED" "bram", u"P\u0159\u00EDbram"},
      {"ISO-8859-2", "\xA3\xF3" "d\xBC", u"\u0141\u00F3d\u017A"},
      {"KOI8-R", "\xED\xCF\xD3\xCB\xD7\xC1", u"\u041C\u043E\u0441\u043A\u0432\u0430"},
      {"Windows-1251", "\xCC\xEE\xF1\xEA\xE2\xE0", u"\u041C\u043E\u0441\u043A\u0432\u0430"},
      {"iso-8859-15", "\xA4 5", u"\u20AC 5"},
      {"ISO-8859-8", "\xE0\xE1 \xA2", u"\u05D0\u05D1 \u00A2"},
      {"ISO-8859-8", "\xE0\xA1", nullptr},
      {"Shift_JIS", "\x93\x8C\x8B\x9E", nullptr, false},
      {"UTF-7", "+AOk-", nullptr, false},
      {"UTF8", "\xC3\xA9", nullptr, false},
      {"x-none", "a", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    QByteArray points;
    for (int i = 1; i <= 12; ++i)
      points += "<trkpt lat='" + QByteArray::number(i) + "' lon='2'><name>" + c.name + "</name><ele>" + QByteArray::number(i) +
                "</ele></trkpt>\n";
    const QByteArray document = "<?xml version='1.0' encoding='" + QByteArray(c.encoding) +
                                "'?><gpx xmlns='http://www.topografix.com/GPX/1/1' version='1.1'><trk><name>" + c.name +
                                "</name><trkseg>\n" + points + "</trkseg></trk></gpx>";
    const Stored alone = stored(document, false, false, true);
    Expect_Same_Store(stored(document, false, true, true), alone);
    Expect_Same_Store(stored(document, true, true, true, 256), alone);
    if (c.want) {
      EXPECT_TRUE(alone.ok);
      ASSERT_EQ(alone.names.size(), 1u);
      EXPECT_EQ(alone.names[0], QString::fromUtf16(c.want));
      EXPECT_EQ(alone.points.size(), 13u);
    } else {
      EXPECT_FALSE(alone.ok);
      EXPECT_EQ(alone.tracks, 0);
      ASSERT_EQ(alone.shown.size(), 1);
      EXPECT_EQ(alone.shown[0].contains(QLatin1String("unknown encoding")), !c.known) << alone.shown[0].toStdString();
    }
  }
}

// A document larger than the pieces a file is read in, its points in every form above, so
// that points stand across the pieces' and the parts' edges: read from their bytes or by the
// parser, in one run and in parts of a few points, it gives what the reader gives alone.
TEST_F(GpxTest, PointsAcrossPiecesReadAsTheReaderReads) {
  QByteArray body = "<trk><name>long</name><trkseg>";
  const std::vector<Track_Case> cases = Tricky_Track_Documents();
  for (int round = 0; body.size() < 700'000; ++round) {
    // Those without a fault or a namespace of their own, which would leave the whole file
    // to one parse.
    for (const Track_Case& c : {cases[0], cases[1], cases[7], cases[8], cases[9], cases[10]}) {
      // Their points, without the tracks around them.
      const qsizetype from = c.body.indexOf("<trkpt"), to = c.body.lastIndexOf("</trkpt>") + 8;
      body += c.body.mid(from, to - from);
    }
    body += round % 2 ? "\n" : "</trkseg><trkseg>";
  }
  body += "</trkseg></trk>";
  const Stored alone = stored(body, false, false);
  EXPECT_TRUE(alone.ok);
  EXPECT_GT(alone.points.size(), 5'000u);
  Expect_Same_Store(stored(body, false), alone);
  Expect_Same_Store(stored(body, true, true, false, 4096), alone);
  // Asked again only further on after points it left, as a file is read.
  retryBytes_ = SaxParts().retryBytes;
  Expect_Same_Store(stored(body, false), alone);
  Expect_Same_Store(stored(body, true, true, false, 4096), alone);
  // Long points, of many attributes or long texts, across the pieces the file is read in,
  // some longer than a piece; one of a stranger's many prefixes among them, left to the
  // parser; a fault after them.
  retryBytes_ = 0;
  QByteArray stranger;
  for (int k = 0; k < 65; ++k) stranger += " xmlns:q" + QByteArray::number(k) + "='urn:" + QByteArray::number(k) + "'";
  QByteArray longBody = "<trk><name>long</name><trkseg>\n";
  for (int i = 0; longBody.size() < 1'000'000; ++i) {
    const QByteArray n = QByteArray::number(i);
    QByteArray attributes;
    for (int k = 0, count = i % 40 == 39 ? 6'000 : 50 + (i * 37) % 3'000; k < count; ++k)
      attributes += " a" + QByteArray::number(k) + "='" + QByteArray::number(k % 97) + "'";
    QByteArray text;
    for (int k = 0; k < (i * 53) % 4'000; ++k) text += k % 9 ? "word " : "\n\t";
    const QByteArray point = "<trkpt lat='" + QByteArray::number(i % 80) + "' lon='2'";
    switch (i % 4) {
      case 0: longBody += point + "><ele>" + n + "</ele><extensions><e" + attributes + "/></extensions></trkpt>\n"; break;
      case 1: longBody += point + attributes + "/>\n"; break;
      case 2: longBody += point + "><desc>" + text + "</desc><ele>" + n + "</ele></trkpt>\n"; break;
      default: longBody += point + (i % 12 == 3 ? stranger : QByteArray()) + "><name>" + n + "</name></trkpt>  \r\n"; break;
    }
  }
  const QByteArray damaged = longBody + "<trkpt lat='1' lon='2'><ele>3</ele></trLpt></trkseg></trk>";
  longBody += "</trkseg></trk>";
  for (const QByteArray& document : {longBody, damaged}) {
    const Stored longAlone = stored(document, false, false);
    EXPECT_GT(longAlone.points.size(), 90u);
    Expect_Same_Store(stored(document, false), longAlone);
    Expect_Same_Store(stored(document, true, true, false, 4096), longAlone);
  }
  // And in pieces of a few hundred bytes, which end within most points, short and long.
  for (const size_t piece : {64, 300, 1000}) {
    SCOPED_TRACE(piece);
    for (const QByteArray& document : {body, longBody, damaged}) {
      pieceBytes_ = SaxParts().pieceBytes;
      const Stored alone = stored(document, false, false);
      pieceBytes_ = piece;
      Expect_Same_Store(stored(document, false), alone);
      Expect_Same_Store(stored(document, true, true, false, 4096), alone);
    }
  }
  pieceBytes_ = SaxParts().pieceBytes;
  // In UTF-16, characters of one to four bytes in UTF-8 across the pieces it is read in.
  QByteArray wide = "<?xml version='1.0' encoding='UTF-16'?><gpx xmlns='http://www.topografix.com/GPX/1/1'><trk><trkseg>";
  for (int i = 0; wide.size() < 300'000; ++i)
    wide += "<trkpt lat='" + QByteArray::number(i % 80) + "' lon='2'><name>" + QByteArray(i % 7, 'a') +
            "\xF0\x9F\x98\x80\xC3\xA9\xE6\x9D\xB1</name><ele>" + QByteArray::number(i) + "</ele></trkpt>\n";
  wide += "</trkseg></trk></gpx>";
  for (const bool big : {false, true}) {
    const QByteArray document = Utf16_Document(wide, big);
    const Stored wideAlone = stored(document, false, false, true);
    EXPECT_GT(wideAlone.points.size(), 3'000u);
    Expect_Same_Store(stored(document, false, true, true), wideAlone);
  }
}

// The fixtures of other programs read to what gpsbabel lists of them, less the tracks and
// routes of one point.
TEST_F(GpxTest, FixturesReadAsGpsbabelListsThem) {
  if (!have("gpsbabel")) GTEST_SKIP() << "gpsbabel not installed";
  SKIP_WITHOUT_FIXTURE("expertgps.gpx");
  SKIP_WITHOUT_FIXTURE("gdb-sample.gpx");
  // In one run, and in parts side by side cut after every track point.
  const SaxParts saved = Sax_Parts();
  for (const bool inParts : {false, true})
  for (const char* name : {"expertgps.gpx", "gdb-sample.gpx"}) {
    SCOPED_TRACE(std::string(name) + (inParts ? " in parts" : " in one run"));
    Sax_Parts() = saved;
    if (inParts) {
      Sax_Parts().smallestFile = 0;
      Sax_Parts().headBytes = 1;
      Sax_Parts().partBytes = 1;
      Sax_Parts().givenTimes = 0;
      Sax_Parts().threads = 4;
    }
    Reset_Store();
    file_ = fixture(name);
    bool ok = false;
    Read_GPX_File(file_, gpx::AllKinds, &ok);
    ASSERT_TRUE(ok);
    EXPECT_STORE_OK();
    const auto w = babel("-w", "gpx", fixture(name));
    ASSERT_EQ(std::int32_t(w.size()) - 1, WaypointCount);
    for (std::int32_t k = 1; k <= WaypointCount; ++k) {
      EXPECT_EQ(WaypointName[size_t(k)], cell(w, size_t(k), "Name")) << k;
      EXPECT_NEAR(WaypointLat[size_t(k)], cell(w, size_t(k), "Latitude").toDouble(), 1e-9);
      EXPECT_NEAR(WaypointLon[size_t(k)], cell(w, size_t(k), "Longitude").toDouble(), 1e-9);
      const QString alt = cell(w, size_t(k), "Altitude");
      if (!alt.isEmpty()) { EXPECT_NEAR(WaypointAltitude[size_t(k)], alt.toDouble(), 0.051); }
    }
    // Our track points, in order, are gpsbabel's less those of one-point tracks.
    const auto t = babel("-t", "gpx", fixture(name));
    const std::int32_t trackPoints = Track_Point_Count();
    size_t row = 1;
    for (std::int32_t p = 1; p <= trackPoints; ++p) {
      while (row < t.size() && std::fabs(cell(t, row, "Latitude").toDouble() - PointLat[size_t(p)]) > 1e-9) ++row;
      ASSERT_LT(row, t.size()) << "point " << p;
      EXPECT_NEAR(cell(t, row, "Longitude").toDouble(), PointLon[size_t(p)], 1e-9);
      ++row;
    }
    const auto r = babel("-r", "gpx", fixture(name));
    ASSERT_EQ(std::int32_t(r.size()) - 1, PointCount - trackPoints);
    for (std::int32_t k = 1; k <= PointCount - trackPoints; ++k) {
      EXPECT_EQ(RouteStops[size_t(k)].Name, cell(r, size_t(k), "Name").left(10));
      EXPECT_NEAR(PointLat[size_t(trackPoints + k)], cell(r, size_t(k), "Latitude").toDouble(), 1e-9);
    }
  }
  Sax_Parts() = saved;
  EXPECT_EQ(Track_Point_Count(), 744);
  EXPECT_EQ(TrackCount, 6);
}

}  // namespace
