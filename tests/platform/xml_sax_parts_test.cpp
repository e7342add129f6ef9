// A large document read in parts side by side gives the handler what one run gives: the
// same events in the same order, and for a fault the same message, line and column.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cores.h"
#include "platform/xml_sax.h"
#include "tests/support/crowded_names.h"
#include "tests/support/utf16_document.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every event as a line of text; runs of text merged, since a parser may cut them anywhere.
struct Log : SaxContentHandler {
  std::vector<std::string> lines;
  int starts = 0, ends = 0;
  void startDocument() override { lines.push_back("begin"); }
  void endDocument() override { lines.push_back("end"); }
  bool startElement(std::string_view name, const char* const* atts) override {
    ++starts;
    std::string line = "<" + std::string(name);
    for (; *atts; atts += 2) line += " [" + std::string(atts[0]) + "]=" + atts[1];
    lines.push_back(line);
    if (name == "refuse") {
      failure_ = QStringLiteral("refused here");
      return false;
    }
    return true;
  }
  bool endElement(std::string_view name) override {
    ++ends;
    lines.push_back("</" + std::string(name));
    return true;
  }
  void characters(std::string_view text) override {
    if (lines.empty() || lines.back()[0] != '#') lines.push_back("#");
    lines.back().append(text);
  }
  // With `taking`, every "trkpt" of a part is taken whole where the part is parsed (see
  // Taking) and its events handed over from there.
  std::unique_ptr<SaxPartWork> Part_Work() override;
  bool taking = false;
  int itemsHanded = 0;
  std::string prolog;  // the attributes the work was last given, see Taking::Items_Ahead
  // How often the work was asked to read items ahead, and how often from bytes that do not
  // hold the first item's end.
  int offers = 0, cutOffers = 0;
};

// Keeps the events of each item and hands them to the log as they came, the text between
// two items with the item before; "alone" and "refuse" within an item it cannot take.
struct Taking : SaxPartWork {
  struct Event {
    char kind;
    std::string text;
    std::vector<std::string> atts;
  };
  explicit Taking(Log& log) : log(log) {}
  void Begin_Part() override {
    items.clear();
    handed = 0;
    level = 0;
  }
  bool startElement(std::string_view name, const char* const* atts) override {
    if (level == 0 && name != "trkpt") return false;
    if (name == "alone" || name == "refuse") return false;
    if (level++ == 0) items.emplace_back();
    Event e{'S', std::string(name), {}};
    for (; *atts; ++atts) e.atts.emplace_back(*atts);
    items.back().push_back(std::move(e));
    return true;
  }
  void characters(std::string_view text) override { items.back().push_back({'C', std::string(text), {}}); }
  void endElement(std::string_view name) override {
    if (level == 0) return;
    --level;
    items.back().push_back({'E', std::string(name), {}});
  }
  // Takes none; notes the attributes the document type gives, "+" after those under a
  // prefix or declaring one, and whether it gives others.
  Ahead Items_Ahead(std::string_view bytes, const SaxScope&, const SaxProlog& prolog) override {
    ++log.offers;
    const size_t close = bytes.find('>');
    log.cutOffers += close == std::string_view::npos || (bytes[close - 1] != '/' && bytes.find("</trkpt>") == std::string_view::npos);
    log.prolog.clear();
    for (const SaxDefault& d : prolog.defaults) log.prolog += std::string(d.attribute) + (d.qualified ? "+ " : " ");
    if (prolog.unread) log.prolog += "and others";
    return {};
  }
  // Comes once the next item has begun, or (before items read ahead) where it would.
  bool Between_Items(std::string_view text) override {
    items[items.size() - (level > 0 ? 2 : 1)].push_back({'C', std::string(text), {}});
    return true;
  }
  void Hand_Over(size_t count) override {
    for (size_t i = handed; i < handed + count; ++i) {
      for (const Event& e : items[i]) {
        if (e.kind == 'C') {
          log.characters(e.text);
        } else if (e.kind == 'E') {
          log.endElement(e.text);
        } else {
          std::vector<const char*> atts;
          for (const std::string& a : e.atts) atts.push_back(a.c_str());
          atts.push_back(nullptr);
          log.startElement(e.text, atts.data());
        }
      }
    }
    handed += count;
    log.itemsHanded += int(count);
  }
  Log& log;
  std::vector<std::vector<Event>> items;
  size_t handed = 0;
  int level = 0;
};

std::unique_ptr<SaxPartWork> Log::Part_Work() { return taking ? std::make_unique<Taking>(*this) : nullptr; }

struct Read {
  SaxResult result;
  Log log;
};

class SaxParts_ : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Sax_Parts(); }
  void TearDown() override { Sax_Parts() = saved_; }

  QString write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("doc%1.xml").arg(++files_));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // One run, then parts cut after every track point (four threads), with the parts' work
  // when `taking`.
  std::pair<Read, Read> both(const QByteArray& bytes, bool taking = false) {
    const QString path = write(bytes);
    std::pair<Read, Read> r;
    r.second.log.taking = taking;
    Sax_Parts() = saved_;
    Sax_Parts().threads = 1;
    r.first.result = Sax_Parse_File(path, r.first.log, "</trkpt>");
    Sax_Parts().smallestFile = 0;
    Sax_Parts().headBytes = 1;
    Sax_Parts().partBytes = 1;
    Sax_Parts().givenTimes = 0;
    Sax_Parts().threads = 4;
    r.second.result = Sax_Parse_File(path, r.second.log, "</trkpt>");
    return r;
  }
  static void expectSame(const Read& one, const Read& parts) {
    EXPECT_EQ(one.result.ok, parts.result.ok);
    EXPECT_EQ(one.result.message.toStdString(), parts.result.message.toStdString());
    EXPECT_EQ(one.result.line, parts.result.line);
    EXPECT_EQ(one.result.column, parts.result.column);
    EXPECT_EQ(one.result.damaged, parts.result.damaged);
    ASSERT_EQ(one.log.lines.size(), parts.log.lines.size());
    for (size_t i = 0; i < one.log.lines.size(); ++i) ASSERT_EQ(one.log.lines[i], parts.log.lines[i]) << "event " << i;
  }

  QTemporaryDir dir_;
  int files_ = 0;
  SaxParts saved_;
};

QByteArray points(int from, int count, const char* extra = "") {
  QByteArray out;
  for (int i = from; i < from + count; ++i)
    out += QByteArray("\n   <trkpt lat=\"") + QByteArray::number(i) + "\" lon=\"-" + QByteArray::number(i) + "\" " +
           extra + "><ele>" + QByteArray::number(i * 2) + "</ele><time>t" + QByteArray::number(i) + "</time></trkpt>";
  return out;
}

const char kRoot[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
    "     xmlns:x=\"urn:ext\" creator=\"a &amp; b\">";

// A document whose type gives attributes defaults: to points, some of which give their own,
// to a segment, to every ele and time (values of references to a quote of either kind, a
// blank of every kind and characters beyond ASCII, and a tokenized one), a cut inside a
// comment among the points. The first declaration of an attribute binds.
QByteArray Defaulted_Document() {
  QByteArray document = kRoot + QByteArray("<trk><trkseg>") + points(1, 20) + "<!-- </trkpt> -->" +
                        points(21, 10, "src=\"mine\"") + "</trkseg><trkseg n=\"2\">" + points(31, 20) +
                        "</trkseg></trk></gpx>\n";
  document.insert(document.indexOf("<gpx"),
                  "<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA \"gps &amp; &#233;\" k CDATA #IMPLIED>"
                  "<!ATTLIST trkpt k CDATA 'late'><!ELEMENT gpx ANY><!ATTLIST trkseg n CDATA '1'><!ATTLIST ele a CDATA ''>"
                  "<!ATTLIST time q CDATA 'a&#9;b&#10;c&#13;d\te &#60;&#34;&#39;&#37;&amp;\xC3\xA9&#x10348;]]>'"
                  " t NMTOKENS ' x&#9;y  &#32; z ' u ID #IMPLIED>]>\n");
  return document;
}

// A document whose type gives attributes tokenized types and no default: values the parser
// trims and makes one blank of each run of blanks in, on points and within them, and values
// it hands over as they stand.
QByteArray Typed_Document() {
  QByteArray document = kRoot + QByteArray("<trk><trkseg>") + points(1, 20, "src=\" a \t b \"") +
                        "<trkpt lat=\" 7 \" lon=\"1\"><ele kind=\"&#32;gps\">1</ele></trkpt>" +
                        points(21, 20, "src=\"a b\"") + "<trkpt lat=\"8\" lon=\"1\"><ele kind=\"baro\">1</ele></trkpt>" +
                        points(41, 20) + "</trkseg></trk></gpx>\n";
  document.insert(document.indexOf("<gpx"),
                  "<!DOCTYPE gpx [<!ATTLIST trkpt lat NMTOKEN #IMPLIED src NMTOKENS #IMPLIED>"
                  "<!ATTLIST ele kind (baro|gps) #IMPLIED><!ATTLIST trkpt src CDATA #IMPLIED>]>\n");
  return document;
}

// A document whose type names an external subset or refers to a parameter entity, neither
// read, and a reference never declared in its points, which the parser skips in a document
// that does not stand alone (`standalone`: a fault where it stands), reading no declaration
// after the parameter entity's reference.
QByteArray External_Document(bool standalone, const char* type) {
  QByteArray document = kRoot + QByteArray("<trk><trkseg>") + points(1, 20) +
                        "<trkpt lat=\"7\" lon=\"1\"><name>a&nbsp;b</name><ele k=\"&deg;\">1</ele></trkpt>" +
                        points(21, 20) + "</trkseg></trk></gpx>\n";
  document.insert(document.indexOf("<gpx"), type);
  if (standalone) document.replace("?>", " standalone=\"yes\"?>");
  return document;
}

TEST_F(SaxParts_, DocumentsReadInPartsGiveTheEventsOfOneRun) {
  struct Case {
    const char* what;
    QByteArray body;  // inside the root
    bool inParts;     // read as parts to its end
  };
  const Case cases[] = {
      {"tracks, segments, prefixed attributes, references, sections and comments",
       "<trk><name>caf\xC3\xA9 &lt;1&gt; &#x263A;</name><trkseg>" + points(1, 20, "x:q=\"v&amp;w\"") +
           "<!-- a comment --><trkpt lat=\"0\" lon=\"0\"><name><![CDATA[<raw>]]></name><x:e>1</x:e></trkpt>" +
           points(21, 5) + "</trkseg><trkseg>" + points(30, 7) + "</trkseg></trk>\n<trk><trkseg>" + points(40, 9) +
           "</trkseg></trk><wpt lat=\"1\" lon=\"2\"/>\n",
       true},
      {"a cut inside a comment and inside a section",
       "<trk><trkseg>" + points(1, 4) + "<!-- </trkpt> --><trkpt lat=\"1\" lon=\"1\"><name><![CDATA[</trkpt>]]></name></trkpt>" +
           points(5, 4) + "</trkseg></trk>",
       false},
      {"a namespace declared on a track, used in its points",
       "<trk><trkseg>" + points(1, 3) + "</trkseg></trk><trk xmlns:y=\"urn:y\"><trkseg>" + points(4, 6, "y:z=\"1\"") +
           "</trkseg></trk>",
       false},
      {"namespaces declared on the tracks and segments, each as on the first, used in points",
       "<trk xmlns:y=\"urn:y\"><trkseg xmlns=\"urn:s\" xmlns:z=\"urn:z\">" + points(1, 20, "y:a=\"1\" z:b=\"2\"") +
           "</trkseg><trkseg xmlns:z=\"urn:z\">" + points(21, 10, "z:b=\"3\"") + "</trkseg></trk><trk xmlns:y=\"urn:y\">" +
           "<trkseg xmlns:z=\"urn:z\">" + points(31, 20, "y:a=\"4\"") + "</trkseg></trk>",
       true},
      {"points declaring namespaces of their own, and a prefix bound again within them",
       "<trk><trkseg>" + points(1, 10) + points(11, 20, "xmlns:p=\"urn:p\" p:a=\"1\" xmlns:x=\"urn:again\" x:b=\"2\"") +
           "\n<trkpt lat=\"1\" lon=\"2\"><e xmlns:q=\"urn:q\" q:c=\"3\"><q:f x:d=\"4\"/></e></trkpt>" + points(31, 20, "x:e=\"5\"") +
           "</trkseg></trk>",
       true},
      {"points written under a prefix, some empty",
       "<trk><trkseg>" + points(1, 20).replace("trkpt", "x:trkpt") + points(21, 10) +
           "\n<x:trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"3\" lon=\"4\" />\n<x:trkpt lat=\"5\" lon=\"6\"  />" +
           points(31, 20).replace("trkpt", "x:trkpt") + "</trkseg></trk>",
       true},
      // Where the tracks open at a cut declare otherwise than those the parts are given, the
      // rest is read in one run.
      {"a track declaring the prefix the parts are given for another namespace",
       "<trk xmlns:y=\"urn:y\"><trkseg>" + points(1, 3, "y:z=\"1\"") + "</trkseg></trk><trk xmlns:y=\"urn:w\"><trkseg>" +
           points(4, 6, "y:z=\"1\"") + "</trkseg></trk>",
       false},
      {"a track without the prefix the parts are given",
       "<trk xmlns:y=\"urn:y\"><trkseg>" + points(1, 3, "y:z=\"1\"") + "</trkseg></trk><trk><trkseg>" + points(4, 6) +
           "</trkseg></trk>",
       false},
      {"points at another depth",
       "<trk><trkseg>" + points(1, 3) + "<extensions>" + points(4, 3) + "</extensions>" + points(7, 3) +
           "</trkseg></trk>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [one, parts] = both(kRoot + c.body + "</gpx>\n");
    ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
    expectSame(one, parts);
    if (c.inParts) EXPECT_GT(parts.result.parts, 40);
    else EXPECT_GT(parts.result.parts, 0);
  }
  // The parts are given the prefixes the open elements declare, not their declarations:
  // a stranger's hundreds on the root, one the root's own attribute stands under, and one a
  // type gives the root by default where the root declares it otherwise, read in every part
  // as the root declares them.
  {
    QByteArray root = kRoot;
    for (int i = 0; i < 300; ++i) root.replace("<gpx ", "<gpx xmlns:q" + QByteArray::number(i) + "='urn:q" + QByteArray::number(i) + "' ");
    root.replace("<gpx ", "<gpx q3:s='1 > \"xmlns:e=0\"' xmlns:d = \"urn:written\" ");
    QByteArray document = root + "<trk xmlns:t='urn:t'><trkseg>" + points(1, 50, "d:a='1' q299:b='2' t:c='3'") + "</trkseg></trk></gpx>\n";
    document.insert(document.indexOf("<gpx"), "<!DOCTYPE gpx [<!ATTLIST gpx xmlns:d CDATA 'urn:given'>]>\n");
    for (const bool taking : {false, true}) {
      SCOPED_TRACE(taking);
      const auto [one, parts] = both(document, taking);
      ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
      expectSame(one, parts);
      EXPECT_GT(parts.result.parts, 40);
      EXPECT_EQ(parts.result.partsReread, 0);
      EXPECT_NE(std::find_if(one.log.lines.begin(), one.log.lines.end(),
                             [](const std::string& line) { return line.find("[urn:written\x01" "a]=1") != std::string::npos; }),
                one.log.lines.end());
    }
  }
  // Tens of thousands of prefixes in sequence on the root are read in parts, each part given
  // them all; a root of more than every part is given a copy of is read in one run.
  for (const int count : {65'000, 70'000}) {
    SCOPED_TRACE(count);
    QByteArray root = kRoot;
    QByteArray many;
    for (int i = 0; i < count; ++i) many += " xmlns:m" + QByteArray::number(i) + "='u'";
    root.replace("<gpx ", "<gpx" + many + " ");
    const QByteArray last = "m" + QByteArray::number(count - 1) + ":b='2'";
    const auto [one, parts] = both(root + "<trk><trkseg>" + points(1, 20, ("m0:a='1' " + last).constData()) + "</trkseg></trk></gpx>\n");
    ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
    expectSame(one, parts);
    if (count < 65'536) EXPECT_GT(parts.result.parts, 15);
    else EXPECT_EQ(parts.result.parts, 0);
  }
  // A document type declaring elements alone changes nothing a part reads.
  QByteArray typed = kRoot + QByteArray("<trk><trkseg>") + points(1, 50) + "</trkseg></trk></gpx>\n";
  typed.insert(typed.indexOf("<gpx"), "<!DOCTYPE gpx [<!ELEMENT gpx ANY><!-- c --><?p x?>]>\n");
  const auto [one, parts] = both(typed);
  ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
  expectSame(one, parts);
  EXPECT_GT(parts.result.parts, 40);
  // One giving attributes defaults gives them in every part, and in a part read again (cut
  // inside a comment), the items taken by the parts' work or not; one giving them types
  // gives those in every part.
  for (const bool taking : {false, true}) {
    SCOPED_TRACE(taking);
    const auto [one, parts] = both(Defaulted_Document(), taking);
    ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
    expectSame(one, parts);
    EXPECT_GT(parts.result.parts, 40);
    EXPECT_GT(parts.result.partsReread, 0);
    EXPECT_NE(std::find(one.log.lines.begin(), one.log.lines.end(), "<trkpt [lat]=31 [lon]=-31 [src]=gps & \xC3\xA9"),
              one.log.lines.end());
    const auto [typedOne, typedParts] = both(Typed_Document(), taking);
    ASSERT_TRUE(typedOne.result.ok) << typedOne.result.message.toStdString();
    expectSame(typedOne, typedParts);
    EXPECT_GT(typedParts.result.parts, 40);
    for (const char* line : {"<trkpt [lat]=20 [lon]=-20 [src]=a b", "<trkpt [lat]=7 [lon]=1"})
      EXPECT_NE(std::find(typedOne.log.lines.begin(), typedOne.log.lines.end(), line), typedOne.log.lines.end()) << line;
    // One naming an external subset or referring to a parameter entity is read in parts as
    // in one run, a reference never declared skipped or a fault in every part as in one run.
    // The subset is never read: one planted beside the document, declaring the reference
    // and an attribute for every point, changes nothing.
    {
      QFile planted(dir_.filePath(QStringLiteral("gpx.dtd")));
      ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
      planted.write("<!ENTITY nbsp 'PLANTED'><!ENTITY deg SYSTEM 'file:///etc/passwd'><!ATTLIST trkpt planted CDATA 'yes'>");
    }
    for (const bool standalone : {false, true})
      for (const char* type :
           {"<!DOCTYPE gpx PUBLIC \"-//x//GPX//EN\" \"gpx.dtd\">", "<!DOCTYPE gpx SYSTEM \"gpx.dtd\" [<!ATTLIST trkpt src CDATA 'gps'>]>",
            "<!DOCTYPE gpx [<!ELEMENT gpx ANY>%p;]>", "<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA 'gps'>%p;<!ATTLIST trkpt k CDATA 'v'>]>"}) {
        SCOPED_TRACE(testing::Message() << "standalone " << standalone << ", " << type);
        const auto [externalOne, externalParts] = both(External_Document(standalone, type), taking);
        EXPECT_EQ(externalOne.result.ok, !standalone) << externalOne.result.message.toStdString();
        expectSame(externalOne, externalParts);
        EXPECT_GE(externalParts.result.parts, 20);
        EXPECT_EQ(std::count(externalOne.log.lines.begin(), externalOne.log.lines.end(), "#ab"), standalone ? 0 : 1);
        for (const Read* read : {&externalOne, &externalParts})
          for (const std::string& line : read->log.lines)
            EXPECT_TRUE(line.find("PLANTED") == std::string::npos && line.find("planted") == std::string::npos) << line;
      }
  }
}

// A document in a one-byte encoding (ISO-8859-1, Windows-1252, and those of other scripts
// the platform converts) is read in parts as in one
// run, every part in its encoding: its bytes beyond ASCII in names, attributes and comments,
// the bytes Windows-1252 leaves unassigned, a part read again after a cut inside a comment,
// and a fault after the cuts.
TEST_F(SaxParts_, DocumentsInOneByteEncodingsReadInPartsAsInOneRun) {
  for (const char* encoding : {"iso-8859-1", "windows-1252", "CP1252", "windows-1250", "ISO-8859-2", "KOI8-R"}) {
    SCOPED_TRACE(encoding);
    const QByteArray root = "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) +
                            "\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">";
    QByteArray latin;
    for (int i = 1; i <= 20; ++i)
      latin += "\n<trkpt lat=\"" + QByteArray::number(i) + "\" lon=\"2\" n=\"\xE9\x80\"><name>caf\xE9 \xFF\x80\x81\x9D</name>"
               "<!-- \xE0\x8D --><ele>" + QByteArray::number(i) + "</ele></trkpt>";
    const QByteArray body = "<trk><name>\xC0\x9F</name><trkseg>" + points(1, 10) + latin + points(11, 10) + latin +
                            "</trkseg></trk>";
    // One standing alone, whose type gives defaults in its encoding, as every part is given.
    QByteArray typed = root + body + "</gpx>\n";
    typed.replace("\"?>", "\" standalone=\"yes\"?>\n<!DOCTYPE gpx [<!ATTLIST trkpt d CDATA '\xE9\x80'><!ATTLIST name m CDATA 'caf\xE9'>]>");
    // One whose type gives an element named beyond ASCII a default, which the parts are given
    // as the type stands, that element in every point of that encoding's.
    QByteArray named = typed;
    named.replace("<!ATTLIST name", "<!ATTLIST \xE9l k CDATA 'v'><!ATTLIST name");
    named.replace("<!-- \xE0\x8D -->", "<\xE9l/><!-- \xE0\x8D -->");
    const QByteArray docs[] = {
        root + body + "</gpx>\n",
        root + "<trk><trkseg>" + points(1, 10) + "<!-- </trkpt> \xE9 -->" + latin + "</trkseg></trk></gpx>\n",
        root + body + "<trk><trkseg>" + latin + "<trkpt lat='1'></trkseg></trk></gpx>\n",
        typed,
        named,
    };
    for (const QByteArray& doc : docs) {
      SCOPED_TRACE(doc.right(60).toStdString());
      const auto [one, parts] = both(doc);
      expectSame(one, parts);
      EXPECT_GT(parts.result.parts, 20);
    }
    EXPECT_TRUE(both(docs[0]).first.result.ok);
    EXPECT_FALSE(both(docs[2]).first.result.ok);
    const auto [one, parts] = both(typed);
    EXPECT_TRUE(one.result.ok);
    EXPECT_EQ(std::count_if(parts.log.lines.begin(), parts.log.lines.end(),
                            [](const std::string& line) { return line.find(" [d]=") != std::string::npos; }),
              60);
    const auto [namedOne, namedParts] = both(named);
    EXPECT_TRUE(namedOne.result.ok) << namedOne.result.message.toStdString();
    EXPECT_EQ(std::count_if(namedParts.log.lines.begin(), namedParts.log.lines.end(),
                            [](const std::string& line) { return line.ends_with(" [k]=v"); }),
              40);
  }
  // A document in US-ASCII holds no byte beyond it: one after the cuts is a fault, told as
  // one run tells it.
  const QByteArray ascii = "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">"
                           "<trk><trkseg>" + points(1, 30);
  for (const QByteArray& doc : {ascii + "</trkseg></trk></gpx>\n",
                                ascii + "<trkpt lat='1' lon='2'><name>caf\xC3\xA9</name></trkpt>" + points(31, 5) +
                                    "</trkseg></trk></gpx>\n"}) {
    const auto [one, parts] = both(doc);
    expectSame(one, parts);
    EXPECT_GT(parts.result.parts, 20);
    EXPECT_EQ(one.result.ok, doc.endsWith("</trkseg></trk></gpx>\n") && !doc.contains('\xC3'));
  }
}

// A part that does not parse alone is read again in one run, up to the next cut where parts
// may take over: the points after it are still read in parts.
TEST_F(SaxParts_, APartThatFailsAloneIsReadAgainAndTheRestStaysInParts) {
  const QByteArray after = "<trk><trkseg>" + points(100, 50) + "</trkseg></trk>";
  struct Case {
    const char* what;
    QByteArray body;  // before `after`, inside the root
    int reread;       // parts read again in one run
  };
  const Case cases[] = {
      {"a cut inside a comment", "<trk><trkseg>" + points(1, 5) + "<!-- </trkpt> -->" + points(6, 3) + "</trkseg></trk>", 2},
      {"a cut inside a section",
       "<trk><trkseg>" + points(1, 5) + "<trkpt lat=\"1\" lon=\"1\"><name><![CDATA[a</trkpt>b]]></name></trkpt>" +
           points(6, 3) + "</trkseg></trk>",
       2},
      {"a namespace declared on a track",
       "<trk><trkseg>" + points(1, 3) + "</trkseg></trk><trk xmlns:y=\"urn:y\"><trkseg>" + points(4, 6, "y:z=\"1\"") +
           "</trkseg></trk>",
       7},
      // A default namespace changes no name the handler is given.
      {"a track in another namespace", "<trk><trkseg>" + points(1, 3) + "</trkseg></trk><trk xmlns=\"urn:other\"><trkseg>" +
           points(4, 6) + "</trkseg></trk>",
       0},
      {"a track written with a prefix", "<trk><trkseg>" + points(1, 3) + "</trkseg></trk><x:trk><trkseg>" + points(4, 6) +
           "</trkseg></x:trk>",
       7},
      // The prefix xml declared to its own namespace changes nothing.
      {"the prefix xml declared", "<trk xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"><trkseg>" + points(1, 3) +
           "<trkpt xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" lat=\"1\" lon=\"1\"/>" + points(4, 3) + "</trkseg></trk>",
       0},
      {"elements under the prefix xml", "<trk><trkseg>" + points(1, 3) + "<trkpt lat=\"1\" lon=\"1\"><xml:e/></trkpt>" +
           points(4, 3) + "</trkseg></trk>",
       0},
      // Two of one local name under prefixes of two namespaces are two attributes.
      {"one local name under two namespaces",
       "<trk><trkseg>" + points(1, 3) + "<trkpt lat=\"1\" lon=\"1\"><e xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" a:id=\"1\" "
       "b:id=\"2\"/></trkpt>" + points(4, 3) + "</trkseg></trk>",
       0},
      {"two cuts inside comments, apart",
       "<trk><trkseg>" + points(1, 5) + "<!-- </trkpt> -->" + points(6, 20) + "<!--</trkpt>-->" + points(26, 3) +
           "</trkseg></trk>",
       4},
  };
  // More prefixed attribute names than the plain parse looks over, in points of both parts.
  QByteArray many;
  for (int i = 0; i < 100; ++i) many += " x:n" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"many prefixed attribute names", "<trk><trkseg>" + points(1, 3, many.constData()) + points(4, 3, many.constData()) +
                                                      "</trkseg></trk>", 0});
  // More prefixes in scope than the plain parse looks over in turn, and one local name under
  // more of them than it compares pair by pair, in points of both parts.
  QByteArray crowded;
  for (int i = 0; i < 24; ++i) crowded += " xmlns:q" + QByteArray::number(i) + "=\"urn:" + QByteArray::number(i) + "\"";
  for (int i = 0; i < 24; ++i) crowded += " q" + QByteArray::number(i) + ":n=\"" + QByteArray::number(i) + "\"";
  all.push_back({"many prefixes declared in points", "<trk><trkseg>" + points(1, 3, crowded.constData()) +
                                                         points(4, 3, crowded.constData()) + "</trkseg></trk>", 0});
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    const auto [one, parts] = both(kRoot + c.body + after + "</gpx>\n");
    ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
    EXPECT_EQ(one.result.parts, 0);
    expectSame(one, parts);
    EXPECT_EQ(parts.result.partsReread, c.reread);
    EXPECT_GE(parts.result.parts, 50);
  }
}

// Where a handler's work takes elements whole on the threads that parse the parts, the
// handler still gets the events of one run in their order, and a fault where one run tells
// it; an element the work cannot take sends its part to be read again in one run.
TEST_F(SaxParts_, WorkDoneWhereThePartsAreParsedGivesWhatOneRunGives) {
  const QByteArray head = QByteArray(kRoot) + "<trk><trkseg>" + points(1, 30);
  const QByteArray tail = points(31, 30) + "</trkseg></trk></gpx>\n";
  struct Case {
    const char* what;
    QByteArray doc;
    int reread;  // parts read again in one run; -1: the document has a fault
  };
  const Case cases[] = {
      {"points with text between, sections, comments, prefixed names, elements between points",
       head + "<!-- a comment --><trkpt lat=\"0\" lon=\"0\"><name><![CDATA[<raw>]]></name><x:e>1</x:e></trkpt>" +
           "<extensions><x:e>2</x:e></extensions>" + points(80, 2, "x:q=\"v&amp;w\"") +
           "</trkseg></trk><trk><name>b</name><trkseg>" + tail,
       0},
      {"points with no text between", QByteArray(kRoot) + "<trk><trkseg>" + points(1, 20).replace("\n   ", "") + tail, 0},
      {"a point the work cannot take", head + "<trkpt lat=\"1\" lon=\"1\"><e><alone/></e></trkpt>" + tail, 1},
      {"a cut inside a comment", head + "<!-- </trkpt> -->" + tail, 2},
      {"a mismatched tag", head + "<trkpt lat=\"1\" lon=\"2\"></trkseg>" + tail, -1},
      {"a reference to nothing", head + "<trkpt lat=\"1\" lon=\"2\">\n&undefined;</trkpt>" + tail, -1},
      {"refused within a point", head + "<trkpt lat=\"1\" lon=\"2\"><refuse/></trkpt>" + tail, -1},
      {"refused after points taken", head + "\n <refuse/>" + tail, -1},
      {"ends too early", head + points(31, 30), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [one, parts] = both(c.doc, true);
    EXPECT_EQ(one.result.ok, c.reread >= 0) << one.result.message.toStdString();
    expectSame(one, parts);
    EXPECT_GT(parts.log.itemsHanded, 20);
    if (c.reread >= 0) { EXPECT_EQ(parts.result.partsReread, c.reread); }
  }
}

// A document read in one run gives the handler's work its items too: the handler gets what
// it gets without the work, events, faults and refusals alike, and where the work cannot take
// an element within an item, the item's events from its start.
TEST_F(SaxParts_, WorkTakesItemsInOneRunAsWithoutIt) {
  const QByteArray head = QByteArray(kRoot) + "<trk><trkseg>" + points(1, 30);
  const QByteArray tail = points(31, 30) + "</trkseg></trk></gpx>\n";
  const QByteArray docs[] = {
      head + "<!-- a comment --><trkpt lat=\"0\" lon=\"0\"><name><![CDATA[<raw>]]></name><x:e>1</x:e></trkpt>" +
          "<extensions><x:e>2</x:e></extensions>" + points(80, 2, "x:q=\"v&amp;w\"") + "\n </trkseg></trk>" + tail,
      QByteArray(kRoot) + "<trk><trkseg>" + points(1, 300).replace("\n   ", "") + tail,
      head + "<trkpt lat=\"1\" lon=\"1\"><e><alone/></e></trkpt>" + tail,
      head + "<trkpt lat=\"1\" lon=\"2\"><e xmlns=\"urn:e\"/></trkpt>" + tail,
      head + "<trkpt lat=\"1\" lon=\"2\"></trkseg>" + tail,
      head + "<trkpt lat=\"1\" lon=\"2\">\n&undefined;</trkpt>" + tail,
      head + "<trkpt lat=\"1\" lon=\"2\"><refuse/></trkpt>" + tail,
      head + "\n <refuse/>" + tail,
      head + "\n <?x:y?>" + tail,
      head + points(31, 30),
      Defaulted_Document(),
      Typed_Document(),
  };
  auto read = [](const QByteArray& doc, bool taking) {
    Read r;
    r.log.taking = taking;
    r.result = Sax_Parse_Bytes(doc, r.log);
    return r;
  };
  for (const QByteArray& doc : docs) {
    SCOPED_TRACE(doc.mid(head.size() - 40, 120).toStdString());
    const Read with = read(doc, true), without = read(doc, false);
    expectSame(without, with);
    EXPECT_GT(with.log.itemsHanded, 20);
  }
  // Cut anywhere in and around points.
  const QByteArray whole = head.right(200) + "<trkpt lat=\"1\" lon=\"2\"><ele>3</ele><e><alone/></e></trkpt>" + points(31, 2) + "</trkseg>";
  for (qsizetype n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    const QByteArray cut = QByteArray(kRoot) + "<trk><trkseg>" + whole.left(n);
    expectSame(read(cut, false), read(cut, true));
  }
}

// Every part parses the document type and the open tags it is given before its own bytes:
// where those are long, parts are joined to be many times as long, and read the same.
TEST_F(SaxParts_, PartsGivenALongTypeAreJoined) {
  QByteArray lists;
  for (int i = 0; i < 300; ++i) lists += " a" + QByteArray::number(i) + " CDATA 'v'";
  const QByteArray body = "<trk><trkseg>" + points(1, 2'000) + "</trkseg></trk></gpx>\n";
  QByteArray longType = kRoot + body, shortType = longType;
  longType.insert(longType.indexOf("<gpx"), "<!DOCTYPE gpx [<!ATTLIST trkpt" + lists + ">]>\n");
  shortType.insert(shortType.indexOf("<gpx"), "<!DOCTYPE gpx [<!ATTLIST trkpt a CDATA 'v'>]>\n");
  auto read = [&](const QByteArray& doc, qint64 givenTimes) {
    Read r;
    Sax_Parts() = saved_;
    Sax_Parts().threads = 1;
    const QString path = write(doc);
    r.result = Sax_Parse_File(path, r.log, "</trkpt>");
    Read parts;
    Sax_Parts().smallestFile = 0;
    Sax_Parts().headBytes = 1;
    Sax_Parts().partBytes = 1;
    Sax_Parts().threads = 4;
    Sax_Parts().givenTimes = givenTimes;
    parts.result = Sax_Parse_File(path, parts.log, "</trkpt>");
    EXPECT_TRUE(parts.result.ok) << parts.result.message.toStdString();
    expectSame(r, parts);
    return parts.result.parts;
  };
  // 2,000 points of about 74 bytes each, parts given about 4,500 bytes and 140.
  EXPECT_LE(read(longType, 256), 2);
  EXPECT_GT(read(longType, 0), 1'000);
  // Joined to as many as a multiple of the four threads, after the head, so that they end
  // together: 10.9 and 6.5 times what they are given, joined to 8 and 4.
  for (const qint64 times : {3, 5}) EXPECT_EQ((read(longType, times) - 1) % 4, 0) << times;
  const int joined = read(shortType, 256);
  EXPECT_GE(joined, 3);
  EXPECT_LE(joined, 6);
}

// An item that the piece being read holds only in part is not given to the work to read
// ahead: it is kept for the next piece, or left to the parser where a piece cannot hold it.
TEST_F(SaxParts_, ItemsAreReadAheadOnlyWhole) {
  // Points of 30 to 2,000 bytes, some closing themselves, in pieces of 1,000.
  QByteArray body;
  for (int i = 0; i < 80; ++i) {
    const QByteArray n = QByteArray::number(i), pad(50 * (i % 40), 'x');
    body += i % 7 == 3 ? "\n <trkpt lat='" + n + "' v='" + pad + "'/>" : "\n <trkpt lat='" + n + "'><name>" + pad + "</name></trkpt>";
  }
  const QString path = write(kRoot + QByteArray("<trk><trkseg>") + body + "</trkseg></trk></gpx>\n");
  Read read[2];
  Sax_Parts().threads = 1;
  Sax_Parts().retryBytes = 0;
  Sax_Parts().pieceBytes = 1'000;
  for (const bool taking : {false, true}) {
    read[taking].log.taking = taking;
    read[taking].result = Sax_Parse_File(path, read[taking].log, "</trkpt>");
  }
  ASSERT_TRUE(read[1].result.ok) << read[1].result.message.toStdString();
  expectSame(read[0], read[1]);
  EXPECT_GT(read[1].log.offers, 40);
  EXPECT_EQ(read[1].log.cutOffers, 0);
}

// The work reading items ahead is given the attributes a document type gives that it may
// look up: those named beyond ASCII, beginning with "xml", under any prefix, two of one
// local name under prefixes, many of one element, tens of thousands in all; or is told there
// are others: a name namespace processing refuses.
TEST_F(SaxParts_, TheWorkIsGivenWhatADocumentTypeGives) {
  // Many lists of one element, of defaults and tokenized types; one list again binds
  // nothing, and is no more. Lists of CDATA without a default, which change no tag, are kept
  // among them, thousands of many elements, and 70,000 of one. One list declared 20,000
  // times in turn is one, of its element alone, and so is each of forty a stranger wrote to
  // crowd a table. A name of two colons, and what follows it, is not kept.
  QByteArray many, manyNames, inert, inertNames, all, allNames, again, seventy = "trkpt k CDATA #IMPLIED", seventyNames = "k ";
  for (int i = 1; i < 70'000; ++i) {
    seventy += " a" + QByteArray::number(i) + " CDATA #IMPLIED";
    seventyNames += "a" + QByteArray::number(i) + " ";
  }
  for (int i = 0; i < 20'000; ++i) again += " k CDATA 'late'";
  // Forty lists a stranger wrote to fall on one slot of the table that finds the first of
  // each name, all declared again after, alone and after 1,500 others (so that they are
  // looked up in a later pass over those declared).
  QByteArray crowded = "trkpt", crowdedAgain, crowdedNames, before, beforeNames;
  for (int i = 0; i < 1'500; ++i) {
    before += " b" + QByteArray::number(i) + " CDATA #IMPLIED";
    beforeNames += "b" + QByteArray::number(i) + " ";
  }
  for (const std::string& name : Crowded_Pairs("trkpt", "k", 40)) {
    crowded += " " + QByteArray::fromStdString(name) + " CDATA 'v'";
    crowdedAgain += " " + QByteArray::fromStdString(name) + " NMTOKEN 'late'";
    crowdedNames += QByteArray::fromStdString(name) + " ";
  }
  for (int i = 0; i < 65; ++i) {
    many += " a" + QByteArray::number(i) + (i % 2 ? " NMTOKEN #IMPLIED" : " CDATA 'v'") + (i == 3 ? " a0 CDATA 'x'" : "");
    if (i < 64) manyNames += "a" + QByteArray::number(i) + " ";
  }
  for (int i = 0; i < 100; ++i) {
    inert += " b" + QByteArray::number(i) + " CDATA #IMPLIED";
    inertNames += "b" + QByteArray::number(i) + " ";
  }
  const QByteArray inertAfter = QByteArray(inert).replace(" b", " c"), inertAfterNames = QByteArray(inertNames).replace("b", "c");
  for (int i = 0; i < 3'000; ++i) {
    all += (i % 16 == 0 ? "><!ATTLIST e" + QByteArray::number(i / 16) : QByteArray()) + " a" + QByteArray::number(i % 16) +
           " CDATA #IMPLIED";
    allNames += "a" + QByteArray::number(i % 16) + " ";
  }
  const struct {
    QByteArray list;
    std::string given;
  } cases[] = {
      {"trkpt h\xC3\xB6he CDATA '1' xmlid CDATA '2' xml:lang CDATA 'en' xmlns:p CDATA 'urn:p'",
       "h\xC3\xB6he xmlid xml:lang+ xmlns:p+ "},
      {"trkpt" + many.left(many.lastIndexOf(" a64")), manyNames.toStdString()},
      {"trkpt" + many, manyNames.toStdString() + "a64 "},
      {"trkpt" + inert + many.left(many.lastIndexOf(" a64")) + inertAfter + " a64 CDATA #REQUIRED",
       (inertNames + manyNames + inertAfterNames + "a64 ").toStdString()},
      {"trkpt a CDATA #IMPLIED" + all, "a " + allNames.toStdString()},
      {"trkpt a CDATA 'v' b:c:d CDATA #IMPLIED e CDATA 'w'", "a and others"},
      {seventy, seventyNames.toStdString()},
      {"trkpt src CDATA '1' xmlp:k CDATA '2' b CDATA '3' xmlnsx:k CDATA '4'", "src xmlp:k+ b xmlnsx:k+ "},
      {"trkpt \xC3\xA9:k CDATA '2' p:\xC3\xA9 CDATA '3'", "\xC3\xA9:k+ p:\xC3\xA9+ "},
      {"trkpt p:k CDATA '1' q:k CDATA '2'", "p:k+ q:k+ "},
      {"trkpt k CDATA 'first'" + again + "><!ATTLIST ele k CDATA 'e'" + again, "k k "},
      {crowded + crowdedAgain + "><!ATTLIST trkpt" + crowdedAgain, crowdedNames.toStdString()},
      {"trkpt" + before + crowded.mid(5) + crowdedAgain + before, (beforeNames + crowdedNames).toStdString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    // In one run, asked at every item.
    Log log;
    log.taking = true;
    Sax_Parts().threads = 1;
    Sax_Parts().retryBytes = 0;
    const SaxResult r = Sax_Parse_File(write("<!DOCTYPE gpx [<!ATTLIST " + c.list + ">]><gpx xmlns:p='urn:p' xmlns:q='urn:q'"
                                             " xmlns:xmlp='urn:x' xmlns:xmlnsx='urn:n' xmlns:\xC3\xA9='urn:e'><trk><trkseg>" + points(1, 3) +
                                             "</trkseg></trk></gpx>"),
                                       log, "</trkpt>");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(log.prolog, c.given);
  }
}

TEST_F(SaxParts_, DocumentsThatCannotBeCutAreReadInOneRun) {
  const QByteArray body = "<trk><trkseg>" + points(1, 10) + "</trkseg></trk></gpx>";
  // A document type longer than every part is to be given: as it stands, where what it
  // says between its lists makes it so, or a stranger's lists that change tags. Every part is
  // given the lists that do, so the first is read in parts; the second in one run.
  QByteArray long_ = "<!DOCTYPE gpx [<!-- " + QByteArray(70'000, 'x') + " -->", lists = "<!DOCTYPE gpx [";
  for (int i = 0; i < 3'000; ++i) {
    long_ += "<!ATTLIST trkpt a" + QByteArray::number(i) + " CDATA #IMPLIED><!ELEMENT e" + QByteArray::number(i) + " ANY>";
    lists += "<!ATTLIST e" + QByteArray::number(i) + " k CDATA 'v'>";
  }
  long_ += "<!ATTLIST trkpt src CDATA 'gps'>]><gpx>" + body;
  lists += "<!ATTLIST trkpt src CDATA 'gps'>]><gpx>" + body;
  for (const bool stranger : {false, true}) {
    SCOPED_TRACE(stranger);
    const auto [one, parts] = both(stranger ? lists : long_);
    ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
    expectSame(one, parts);
    if (stranger) EXPECT_EQ(parts.result.parts, 0);
    else EXPECT_GT(parts.result.parts, 5);
  }
  // Defaults that declare namespaces or stand under prefixes, given to every part with the
  // type, are read in parts as in one run; so are many lists of one element and of many
  // elements, more than a thousand, the last of them giving one, names under the prefix
  // xml, two of one local name under prefixes, and prefixes and lists a stranger wrote to
  // crowd tables.
  QByteArray many = "<!DOCTYPE gpx [", schema = many, thousand = many;
  constexpr int kThousand = 1'024;
  for (int i = 0; i <= kThousand; ++i) {
    const QByteArray list = "<!ATTLIST trkpt a" + QByteArray::number(i) + " NMTOKEN #IMPLIED>";
    if (i < 64) many += list;
    thousand += i < kThousand ? list : "<!ATTLIST trkpt b CDATA 'v'>";
  }
  many += "<!ATTLIST trkpt b CDATA 'v'>]><gpx>" + body;
  thousand += "]><gpx>" + body;
  for (const char* element : {"gpx", "trk", "trkseg", "trkpt", "ele", "time", "name", "desc", "link", "email"})
    schema += "<!ATTLIST " + QByteArray(element) + " id ID #IMPLIED k CDATA 'v' n NMTOKENS ' a  b '>";
  schema += "]><gpx>" + body;
  // Forty prefixes a stranger wrote on the root to fall on one slot of the plain parse's
  // table, the last used in every point.
  QByteArray fallen = "<gpx";
  const std::vector<std::string> crowded = Crowded_Names("f", 40);
  for (size_t i = 0; i < crowded.size(); ++i)
    fallen += " xmlns:" + QByteArray::fromStdString(crowded[i]) + "='urn:" + QByteArray::number(qulonglong(i + 1)) + "'";
  fallen += "><trk><trkseg>" + points(1, 10, (crowded.back() + ":k='1'").c_str()) + "</trkseg></trk></gpx>";
  // Lists a stranger wrote to crowd the tables that find the first of each and the elements,
  // given to every point and to an element within the last points.
  QByteArray crowdedLists = "<!DOCTYPE gpx [<!ATTLIST trkpt";
  for (const std::string& name : Crowded_Pairs("trkpt", "k", 40)) crowdedLists += " " + QByteArray::fromStdString(name) + " CDATA 'v'";
  crowdedLists += ">";
  const std::vector<std::string> elements = Crowded_Names("e", 40);
  for (const std::string& element : elements) crowdedLists += "<!ATTLIST " + QByteArray::fromStdString(element) + " n NMTOKEN 'w'>";
  crowdedLists += "]><gpx><trk><trkseg>" + points(1, 10) +
                  QByteArray::fromStdString("\n<trkpt lat='1' lon='2'><extensions><" + elements[37] + "/></extensions></trkpt>").repeated(10) +
                  "</trkseg></trk></gpx>";
  for (const QByteArray& doc : {"<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA 'x' xmlns:p CDATA 'urn:p'>]><gpx>" + body,
                                "<!DOCTYPE gpx [<!ATTLIST trkpt p:src CDATA 'x'>]><gpx xmlns:p='urn:p'>" + body, many, thousand, schema, fallen, crowdedLists,
                                "<!DOCTYPE gpx [<!ATTLIST trkpt xml:lang CDATA 'en'>]><gpx>" + body,
                                "<!DOCTYPE gpx [<!ATTLIST ele p:k CDATA '1' q:k CDATA '2'>]><gpx xmlns:p='urn:p' xmlns:q='urn:q'>" + body}) {
    SCOPED_TRACE(doc.left(60).toStdString());
    const auto [one, parts] = both(doc);
    ASSERT_TRUE(one.result.ok) << one.result.message.toStdString();
    expectSame(one, parts);
    EXPECT_GT(parts.result.parts, 0);
  }
}

// A document in UTF-16, either way round, with its byte order mark or without, is read in
// parts as in one run: characters beyond ASCII and of two units on either side of the cuts, a type
// giving defaults in a document standing alone, parts that fail read again and the parts
// taking over after them, and units that make no character, a fault wherever they lie.
TEST_F(SaxParts_, DocumentsInUtf16ReadInPartsAsInOneRun) {
  const QByteArray wide = "\n   <trkpt lat=\"1\" lon=\"2\"><name>Caf\xC3\xA9 \xF0\x9F\x98\x80</name></trkpt>";
  const QByteArray body = "<trk><trkseg>" + points(1, 20) + wide.repeated(5) + "<!-- </trkpt> -->" + points(21, 10) +
                          "<trkpt lat=\"1\" lon=\"2\"><x:e xmlns:x=\"urn:x\">1</x:e></trkpt>" + points(31, 20) +
                          "</trkseg></trk></gpx>\n";
  const QByteArray declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><gpx creator=\"\xC3\xA9\">",
                   standalone = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>"
                                "<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA '\xC3\xA9'>]><gpx>";
  for (const bool big : {false, true}) {
    const QByteArray high = big ? QByteArray("\xD8\x3D", 2) : QByteArray("\x3D\xD8", 2);
    const QByteArray docs[] = {
        Utf16_Document(declared + body, big),
        Utf16_Document("<gpx>" + body, big),
        Utf16_Document(standalone + body, big),
        // A surrogate alone in a later part, and at the end.
        Utf16_Document(declared + "<trk><trkseg>" + points(1, 30) + "<trkpt lat=\"1\" lon=\"2\"><name>", big,
                       high + Utf16_Document("</name></trkpt>" + points(31, 10) + "</trkseg></trk></gpx>", big).mid(2)),
        Utf16_Document(declared + body, big, high),
        // An odd byte at the end.
        Utf16_Document(declared + body, big, "\n"),
        // Without the byte order mark, which the parser finds by the "<".
        Utf16_Document(declared + body, big).mid(2),
        Utf16_Document("<gpx>" + body, big).mid(2),
        Utf16_Document(declared + body, big, high).mid(2),
        Utf16_Document(declared + body, big, "\n").mid(2),
    };
    // Declaring another encoding, or naming its order of bytes: left to one run in its own
    // encoding, a fault at the declaration where the name is wrong.
    const QByteArray named[] = {
        Utf16_Document("<?xml version=\"1.0\" encoding=\"UTF-8\"?><gpx>" + body, big).mid(2),
        Utf16_Document(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16") + (big ? "LE" : "BE") + "\"?><gpx>" + body, big),
        Utf16_Document(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16") + (big ? "BE" : "LE") + "\"?><gpx>" + body, big),
    };
    for (const bool taking : {false, true}) {
      for (const QByteArray& doc : docs) {
        SCOPED_TRACE(testing::Message() << "big " << big << ", taking " << taking << ", " << doc.size() << " bytes");
        const auto [one, parts] = both(doc, taking);
        expectSame(one, parts);
        EXPECT_GT(parts.result.parts, 10);
        // As the parser reads it in its own encoding, mark or none.
        if (!taking) {
          Read own;
          own.result = Sax_Parse_File(write(doc), own.log);
          EXPECT_EQ(own.result.ok, one.result.ok);
          EXPECT_EQ(own.result.message.toStdString(), one.result.message.toStdString());
          EXPECT_EQ(std::tie(own.result.line, own.result.column), std::tie(one.result.line, one.result.column));
          EXPECT_EQ(own.log.lines, one.log.lines);
        }
      }
      for (size_t i = 0; i < std::size(named); ++i) {
        SCOPED_TRACE(testing::Message() << "big " << big << ", taking " << taking << ", named " << i);
        const auto [one, parts] = both(named[i], taking);
        expectSame(one, parts);
        EXPECT_EQ(one.result.ok, i == 2) << one.result.message.toStdString();
      }
    }
    // The parts take over again after the parts read again, at the first cut past them.
    const auto [one, parts] = both(docs[0]);
    EXPECT_TRUE(one.result.ok) << one.result.message.toStdString();
    EXPECT_GT(parts.result.partsReread, 0);
    EXPECT_GT(parts.result.parts, 45);
    EXPECT_NE(std::find(one.log.lines.begin(), one.log.lines.end(), "#Caf\xC3\xA9 \xF0\x9F\x98\x80"), one.log.lines.end());
  }
}

// Another program cuts the file short while its parts are read, just after a point, in
// UTF-8 and in UTF-16: the read keeps the points before the cut and says the file changed,
// never that it read a whole file.
TEST_F(SaxParts_, AFileCutShortWhileReadInPartsIsAFault) {
  struct Cutting : Log {
    QString path;
    qint64 at = 0;
    bool cut = false;
    bool startElement(std::string_view name, const char* const* atts) override {
      if (!cut) cut = QFile::resize(path, at);
      return Log::startElement(name, atts);
    }
  };
  const QByteArray body = QByteArray(kRoot).mid(3) + "<trk><trkseg>" + points(1, 200) + "</trkseg></trk></gpx>\n";
  // Cut after every point, and joined to three times what each part is given.
  for (const auto& [wide, givenTimes] : {std::pair{false, 0}, std::pair{true, 0}, std::pair{false, 3}, std::pair{true, 3}}) {
    SCOPED_TRACE(std::string(wide ? "UTF-16" : "UTF-8") + " joined " + std::to_string(givenTimes));
    const QByteArray doc = wide ? Utf16_Document(QByteArray(body).replace("UTF-8", "UTF-16")) : body;
    // Just after the 100th point's end tag, as the file holds it.
    const QByteArray end = wide ? Utf16_Document("</trkpt>").mid(2) : QByteArray("</trkpt>");
    qint64 at = 0;
    for (int i = 0; i < 100; ++i) at = doc.indexOf(end, at) + end.size();
    Sax_Parts().smallestFile = 0;
    Sax_Parts().headBytes = 1;
    Sax_Parts().partBytes = 1;
    Sax_Parts().givenTimes = givenTimes;
    Sax_Parts().threads = 4;
    Cutting cutting;
    cutting.path = write(doc);
    cutting.at = at;
    const SaxResult r = Sax_Parse_File(cutting.path, cutting, "</trkpt>");
    EXPECT_TRUE(cutting.cut);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.toStdString(), "The file changed while it was read");
    // The points before the cut, every one of them.
    EXPECT_EQ(std::count_if(cutting.lines.begin(), cutting.lines.end(), [](const std::string& l) { return l.starts_with("<trkpt"); }),
              100);
  }
}

// What was read before a fault reaches the handler, and the fault is told where one run
// tells it, whichever part it lies in.
TEST_F(SaxParts_, FaultsInAnyPartAreToldAsOneRunTellsThem) {
  const QByteArray head = QByteArray(kRoot) + "<trk><trkseg>" + points(1, 30);
  const QByteArray tail = points(31, 30) + "</trkseg></trk></gpx>";
  const QByteArray docs[] = {
      head + "<trkpt lat=\"1\" lon=\"2\"></trkseg>" + tail,      // mismatched tag
      head + "<trkpt lat=\"1\" lat=\"2\"></trkpt>" + tail,       // attribute given twice
      head + "<trkpt lat=\"1\" lon=\"2\">\n&undefined;</trkpt>" + tail,
      head + "<trkpt lat=\"1\" lon=\"2\"><y:e/></trkpt>" + tail,  // prefix never declared
      head + tail + "<trk/>",                                    // after the root
      head + points(31, 30),                                     // ends too early
      head + "<trkpt lat=\"1\" lon=\"2\"><refuse/></trkpt>" + tail,
      QByteArray(kRoot) + "<trk><trkseg>" + points(1, 2) + "\n <refuse/>" + tail,
      // A prefix the parts are given, but not the track around them: one namespace whose
      // text holds what might read as two.
      QByteArray(kRoot) + "<trk xmlns:y=\"urn:y\" xmlns:q=\"urn:q\"><trkseg>" + points(1, 30) +
          "</trkseg></trk><trk xmlns:y=\"urn:y&#10;q=urn:q\"><trkseg>" + points(31, 10) + points(41, 20, "q:z=\"1\"") +
          "</trkseg></trk></gpx>",
      // Closed under another name than it was opened with: the parts after it are its own.
      head + "</trkseg></trk><x:trk><trkseg>" + tail,
  };
  for (const QByteArray& doc : docs) {
    SCOPED_TRACE(doc.mid(head.size() - 40, 120).toStdString());
    const auto [one, parts] = both(doc);
    EXPECT_FALSE(one.result.ok);
    EXPECT_GT(one.result.line, 1);
    expectSame(one, parts);
  }
}

// A type declaring a name that namespace processing refuses, which a parse without it reads:
// a fault, a refusal or text before the end in a later part is handed over and told as one
// run tells it, where the part read again with namespaces could not be given the type; and a
// document without a fault reads to its end.
TEST_F(SaxParts_, FaultsAfterATypeNamespacesRefuseAreToldAsOneRunTellsThem) {
  const QByteArray tail = "</trkseg></trk></gpx>";
  for (const char* name : {":", "a:", "a:b:c"}) {
    const QByteArray head = QByteArray(kRoot).replace("?>\n", "?>\n<!DOCTYPE gpx [<!ATTLIST e " + QByteArray(name) + " CDATA ''>]>") +
                            "<trk><trkseg>" + points(1, 30);
    const struct {
      QByteArray doc;
      bool ok;
    } cases[] = {
        {head + points(31, 30) + tail, true},
        {head + "\n=", false},                                          // text, then the end
        {head + "<trkpt lat=\"1\" lo\">3</trkpt>" + points(31, 3) + tail, false},
        {head + "<trkpt lat=\"1\" lon=\"2\"><refuse/></trkpt>" + tail, false},
        {head + "\n <refuse/>" + points(31, 3) + tail, false},
        {head + "<trkpt lat=\"1\" lon=\"2\"><refuse/><e lo\"/></trkpt>" + tail, false},  // then a fault
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(name + c.doc.mid(head.size() - 20, 80).toStdString());
      const auto [one, parts] = both(c.doc);
      EXPECT_EQ(one.result.ok, c.ok) << one.result.message.toStdString();
      expectSame(one, parts);
      EXPECT_GT(parts.result.parts, 20);
    }
  }
}

// Runs `job` in a child process that may use only `cores` of the CPUs this one may use;
// the child's exit code, or -1 when it could not be pinned or did not exit.
template <class Job>
int Pinned(int cores, Job job) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const Core_Pin pin(cores);
    _exit(pin.Pinned() ? job() : 100);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// With the parts at their default count, the cores the process may use set how it reads:
// on one it reads in one run, on two in parts.
TEST_F(SaxParts_, TheCoresTheProcessMayUseSetTheParts) {
  if (Usable_Cores() < 2) GTEST_SKIP() << "this process may use one core only";
  const QString path = write(kRoot + ("<trk><trkseg>" + points(1, 200) + "</trkseg></trk></gpx>\n"));
  Sax_Parts().smallestFile = 0;
  Sax_Parts().headBytes = 1;
  Sax_Parts().partBytes = 1;
  Sax_Parts().givenTimes = 0;
  Sax_Parts().threads = 0;
  // 0: read as asked; 1: the wrong core count; 2: the read failed; 3: the wrong way of reading.
  auto read = [&](int cores, bool inParts) {
    return [&path, cores, inParts] {
      if (Usable_Cores() != cores || Sax_Parts().Threads() != cores) return 1;
      Log log;
      const SaxResult r = Sax_Parse_File(path, log, "</trkpt>");
      if (!r.ok || log.starts != 1 + 2 + 200 * 3) return 2;
      return (r.parts > 0) == inParts ? 0 : 3;
    };
  };
  EXPECT_EQ(Pinned(1, read(1, false)), 0);
  EXPECT_EQ(Pinned(2, read(2, true)), 0);
}

}  // namespace
