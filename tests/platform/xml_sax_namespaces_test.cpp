// Documents are read without namespace processing where that gives the same, and read again
// with it where it might not: the handler gets what expat in namespace mode gives, each event
// once, and a fault has that mode's message, line and column.

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <expat.h>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/xml_sax.h"
#include "tests/support/crowded_names.h"

namespace {

// Every event as a line; runs of text merged, since a parser may cut them anywhere.
struct Lines {
  std::vector<std::string> lines;
  void Start(std::string_view name, const char* const* atts) {
    std::string line = "<" + std::string(name);
    for (; *atts; atts += 2) line += " [" + std::string(atts[0]) + "]=" + atts[1];
    lines.push_back(line);
  }
  void End(std::string_view name) { lines.push_back("</" + std::string(name)); }
  void Text(std::string_view text) {
    if (lines.empty() || lines.back()[0] != '#') lines.push_back("#");
    lines.back().append(text);
  }
};

struct Log : SaxContentHandler, Lines {
  bool startElement(std::string_view name, const char* const* atts) override {
    Start(name, atts);
    return true;
  }
  bool endElement(std::string_view name) override {
    End(name);
    return true;
  }
  void characters(std::string_view text) override { Text(text); }
};

struct Outcome {
  std::vector<std::string> lines;
  bool ok = true;
  std::string message;
  long line = 0, column = 0;
};

// expat itself in namespace mode, as our reader sets it up.
Outcome Namespace_Mode(const QByteArray& doc) {
  Outcome o;
  Lines lines;
  XML_Parser p = XML_ParserCreateNS(nullptr, '\x01');
  XML_SetUserData(p, &lines);
  XML_SetElementHandler(
      p,
      [](void* d, const XML_Char* name, const XML_Char** atts) {
        static_cast<Lines*>(d)->Start(SaxContentHandler::Local_Part(name), atts);
      },
      [](void* d, const XML_Char* name) { static_cast<Lines*>(d)->End(SaxContentHandler::Local_Part(name)); });
  XML_SetCharacterDataHandler(p, [](void* d, const XML_Char* t, int n) {
    static_cast<Lines*>(d)->Text(std::string_view(t, size_t(n)));
  });
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  if (XML_Parse(p, doc.constData(), int(doc.size()), XML_TRUE) != XML_STATUS_OK) {
    o.ok = false;
    o.message = XML_ErrorString(XML_GetErrorCode(p));
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 9)  // 64-bit positions
    o.line = long(XML_GetCurrentLineNumber64(p));
    o.column = long(XML_GetCurrentColumnNumber64(p)) + 1;
#else
    o.line = long(XML_GetCurrentLineNumber(p));
    o.column = long(XML_GetCurrentColumnNumber(p)) + 1;
#endif
  }
  XML_ParserFree(p);
  o.lines = lines.lines;
  return o;
}

Outcome Ours(const SaxResult& r, const Log& log) {
  Outcome o;
  o.lines = log.lines;
  o.ok = r.ok;
  o.message = r.message.toStdString();
  o.line = r.line;
  o.column = r.column;
  return o;
}

TEST(XmlSaxNamespaces, EveryDocumentGivesWhatNamespaceModeGives) {
  const char* const docs[] = {
      // read plain throughout: declarations and prefixes on the root only
      "<gpx xmlns='http://www.topografix.com/GPX/1/1' creator='c' xmlns:xsi='urn:xsi' xsi:schemaLocation='a b'>"
      "<trk><trkseg><trkpt lat='1' lon='2'><ele>3</ele></trkpt></trkseg></trk></gpx>",
      "<r xml:lang='pt' xmlnsx='1' b='2'><x>t&amp;u</x><?pi data?></r>",
      // prefixes the root declares, used below it
      "<gpx xmlns='urn:g' xmlns:gpxtpx='urn:t'><trkpt lat='1'><extensions><gpxtpx:TrackPointExtension>"
      "<gpxtpx:hr>80</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions></trkpt><a gpxtpx:x='1' xml:lang='en'/></gpx>",
      "<p:r xmlns:p='urn:p' p:a='1'><p:s/></p:r>",
      // read again with namespaces from a point on, text before it given once
      "<r>ab<p:x xmlns:p='urn:p' p:y='1' z='2'>c</p:x>d<q/></r>",
      "<r xmlns:g='urn:g'><a>1</a><g:b g:c='2'>3</g:b><a/></r>",
      "<r><a xmlns='urn:d'><b/></a></r>",
      "<r>x<a xmlns:p='urn:p'/>y</r>",
      "<r><?p:i data?><a/></r>",
      "<!DOCTYPE r><r><a/></r>",
      "<!DOCTYPE r [<!ELEMENT r ANY><?p:i x?>]><r><a/></r>",
      "<!DOCTYPE r [<!ATTLIST a p:k CDATA 'v' xmlns:p CDATA 'urn:p'>]><r><a/></r>",
      "<!DOCTYPE r [<!ATTLIST a k CDATA 'v&#9;&amp;' j CDATA #IMPLIED><!ATTLIST a j CDATA 'w' k CDATA 'late'>"
      "<!ATTLIST p:a k CDATA 'p'>]><r xmlns:p='urn:p'><a/><a j='2' k='1'/><p:a/><a xmlns='urn:d' p:k='3'/></r>",
      "<!DOCTYPE r [<!ATTLIST a k NMTOKENS #IMPLIED>]><r><a k=' x  y '/></r>",
      "<!DOCTYPE r [<!ATTLIST a k (x|y) 'x'>]><r><a/><a k=' y '/></r>",
      "<!DOCTYPE r [<!ATTLIST a xmlns CDATA 'urn:d'>]><r><a><b/></a></r>",
      "<!DOCTYPE r [<!ATTLIST a xml:lang CDATA 'en'>]><r><a/></r>",
      // defaults the byte reader leaves, read by the plain parse: two of one local name under
      // prefixes, of two namespaces or of one (a fault); names beyond ASCII, or beginning
      // with "xml"; more lists than it keeps
      "<!DOCTYPE r [<!ATTLIST a p:k CDATA '1' q:k CDATA '2'>]><r xmlns:p='urn:p' xmlns:q='urn:q'><a/><a q:k='3'/></r>",
      "<!DOCTYPE r [<!ATTLIST a p:k CDATA '1' q:k CDATA '2'>]><r xmlns:p='urn:p' xmlns:q='urn:p'>\n<b/>\n <a/></r>",
      "<!DOCTYPE r [<!ATTLIST a h\xC3\xB6he CDATA '1' xmlid CDATA '2' \xC3\xA9:k CDATA '3'>]><r xmlns:\xC3\xA9='urn:e'><a/></r>",
      "<!DOCTYPE r [<!ATTLIST a k0 CDATA '0' k1 CDATA '1' k2 CDATA '2' k3 CDATA '3' k4 CDATA '4' k5 CDATA '5' k6 CDATA '6'"
      " k7 CDATA '7' k8 CDATA '8' k9 CDATA '9' l0 CDATA '0' l1 CDATA '1' l2 CDATA '2' l3 CDATA '3' l4 CDATA '4' l5 CDATA '5'"
      " l6 CDATA '6' l7 CDATA '7' l8 CDATA '8' l9 CDATA '9' m0 CDATA '0' m1 CDATA '1' m2 CDATA '2' m3 CDATA '3' m4 CDATA '4'"
      " m5 CDATA '5' m6 CDATA '6' m7 CDATA '7' m8 CDATA '8' m9 CDATA '9' n0 CDATA '0' n1 CDATA '1' p:k CDATA 'x'>]>"
      "<r xmlns:p='urn:p'><a/></r>",
      "<!DOCTYPE r [<!ELEMENT r ANY>%e;]><r>&u;<a/></r>",
      "<!DOCTYPE r SYSTEM 'r.dtd'><r>&u;<a k='x&v;y'/></r>",
      "<!DOCTYPE r SYSTEM 'r.dtd'><r>&u;<a>b&p:x;c</a><d/></r>",
      "<!DOCTYPE r SYSTEM 'r.dtd'><r><a k='x&p:q;y' j='&amp;'/><d m='&v;'/></r>",
      "<!DOCTYPE r SYSTEM 'r.dtd'><r><a k='x&amp;p:q;y'/><d m='&v;:'/></r>",
      "<!DOCTYPE r PUBLIC '-//x//y' 'r.dtd' [<!ATTLIST a k CDATA 'd'>%e;<!ATTLIST a j CDATA 'e'>]><r>&u;<a/></r>",
      "<?xml version='1.0' standalone='yes'?><!DOCTYPE r SYSTEM 'r.dtd'><r><a/>&u;</r>",
      "<?xml version='1.0' standalone='yes'?><!DOCTYPE r [%e;]><r>&u;<a/></r>",
      // root declarations that namespace mode may refuse or read otherwise
      "<r xmlns:p=''><a/></r>",
      "<r xmlns:xml='urn:x'/>",
      "<r xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:lang='en'><a xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:space='preserve'/><b xmlns:xmlx='http://www.w3.org/XML/1998/namespace'/></r>",
      "<r xmlns:p='http://www.w3.org/XML/1998/namespace'/>",
      "<r xmlns='http://www.w3.org/2000/xmlns/'/>",
      "<r xmlns:a='urn:u' xmlns:b='urn:u' a:x='1' b:x='2'/>",
      "<r xmlns:a='urn:u' xmlns:b='urn:v' a:x='1' b:x='2'/>",
      "<r p:x='1'/>",
      "<r xmlns:p='urn:p'><a xmlns:p='urn:q'><p:b/></a><p:b/></r>",
      "<r xmlns:p='urn:p'><a p:x='1' p:x='2'/></r>",
      "<r xmlns:p='urn:p' xmlns:q='urn:p'><a p:x='1' q:x='2'/></r>",
      "<r xmlns:p='urn:p' xmlns:q='urn:q'><a p:x='1' q:x='2'/><a q:x='1' xml:x='2' p:x='3'/></r>",
      "<r xmlns:p='urn:p'><a xmlns:q='urn:p' p:x='1' q:x='2'/><a xmlns:q='urn:q' q:x='1' p:x='2'/></r>",
      "<r xmlns:p='urn:p'><a p:x='1' q:x='2'/></r>",
      "<r xmlns:xmlnsp='urn:p' xmlns:q='urn:p'><a xmlnsp:x='1' q:x='2'/></r>",
      "<r xmlns:p='urn:p'><xml:a/></r>",
      "<r xmlns:p='urn:p' p:='1'/>",
      // names beyond ASCII under prefixes and as prefixes, one a mark after the colon
      "<\xC3\xA9:r xmlns:\xC3\xA9='urn:e'><\xC3\xA9:b \xC3\xA9:c='1'/><p:\xC3\xBC xmlns:p='urn:p' p:\xD0\xB6='2'/></\xC3\xA9:r>",
      "<r xmlns:p='urn:p'><p:\xE3\x83\xBC/><a p:\xCC\x80='1'/></r>",
      "<r xmlns:\xE6\x97\xA5='urn:j'><\xE6\x97\xA5:\xE6\x9C\xAC/></r>",
      // faults, where namespace mode may tell them otherwise
      "<r>text<a/><p:b/></r>",
      "<r><a:b:c/></r>",
      "<r><a:1/></r>",
      "<r>\n  <a></b>\n</r>",
      "<r>&a:b;</r>",
      "<r><a x='&p:q;'/></r>",
      "<r>",
      "",
  };
  // More prefixed attribute names than the plain parse keeps.
  QByteArray many = "<r xmlns:p='urn:p'>";
  for (int i = 0; i < 80; ++i) many += "<a p:n" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'/>";
  many += "<b";
  for (int i = 0; i < 80; ++i) many += " p:m" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
  // The first of them again once they are many, in their namespace and in another.
  many += "/><c p:n0='a' p:n63='b'/><c xmlns:p='urn:q' p:n0='c' p:n1='d'/><c p:n1='e' p:m79='f'/></r>";
  std::vector<QByteArray> all(std::begin(docs), std::end(docs));
  all.push_back(many);
  // A stranger's many prefixes: forty on the root, some declared again within and left
  // again, each name taken at its innermost declaration; one local name under a dozen of
  // them in one tag, each its own attribute, or one where two stand for one namespace.
  QByteArray prefixes = "<r";
  for (int i = 0; i < 40; ++i) prefixes += " xmlns:p" + QByteArray::number(i) + "='urn:" + QByteArray::number(i) + "'";
  QByteArray dozen;
  for (int i = 20; i < 32; ++i) dozen += " p" + QByteArray::number(i) + ":x='" + QByteArray::number(i) + "'";
  prefixes += "><a xmlns:p30='urn:x' xmlns:p2='urn:y'><p30:b p30:c='1' p2:c='2' p5:c='3'><p30:d xmlns:p30='urn:z' p30:e='4'/>"
              "</p30:b><p30:f p30:g='5'/></a><p30:b p30:c='1' p2:c='2'/><c" + dozen + "/>";
  all.push_back(prefixes + "<d xmlns:p50='urn:50'" + dozen + " p50:x='6'/></r>");
  all.push_back(prefixes + "<d xmlns:p50='urn:25'" + dozen + " p50:x='6'/></r>");
  all.push_back(prefixes + "<a xmlns:p31='urn:20'><d" + dozen + "/></a></r>");
  // A stranger's thousands: on the root, and one more declared in each of thousands of
  // elements in turn, each used there beside one of the root's; one of the root's declared
  // again within, and its own again once that leaves.
  QByteArray thousands = "<r";
  for (int i = 0; i < 2'000; ++i) thousands += " xmlns:p" + QByteArray::number(i) + "='urn:" + QByteArray::number(i) + "'";
  thousands += ">";
  for (int i = 0; i < 3'000; ++i)
    thousands += "<a xmlns:n" + QByteArray::number(i) + "='urn:n" + QByteArray::number(i) + "' n" + QByteArray::number(i) +
                 ":k='1' p" + QByteArray::number(i * 7 % 2'000) + ":k='2'/>";
  all.push_back(thousands + "<a xmlns:p7='urn:again'><b p7:k='1' p8:k='2'/></a><b p7:k='3'/></r>");
  // The same declaration of one of the root's prefixes 20,000 times in turn, each used within
  // and its own used after.
  QByteArray again = thousands;
  for (int i = 0; i < 20'000; ++i) again += "<a xmlns:p9='urn:again'><b p9:k='1'/></a><b p9:k='2'/>";
  all.push_back(again + "</r>");
  // Forty prefixes a stranger wrote to fall on one slot of the plain parse's table, used
  // within: read all the same.
  QByteArray fallen = "<r";
  const std::vector<std::string> crowdedPrefixes = Crowded_Names("f", 40);
  for (size_t i = 0; i < crowdedPrefixes.size(); ++i)
    fallen += " xmlns:" + QByteArray::fromStdString(crowdedPrefixes[i]) + "='urn:" + QByteArray::number(qulonglong(i + 1)) + "'";
  const QByteArray lastPrefix = QByteArray::fromStdString(crowdedPrefixes.back());
  all.push_back(fallen + "><a " + lastPrefix + ":k='1'/><" + lastPrefix + ":b/></r>");
  // In UTF-16, both byte orders: a skipped reference named with a colon in a value.
  for (const bool big : {false, true}) {
    const QString text = QStringLiteral("\uFEFF<!DOCTYPE r SYSTEM 'r.dtd'><r><a k='x&p:q;y'/></r>");
    QByteArray wide;
    for (const QChar c : text) {
      const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
      wide += big ? QByteArray{1, high} + low : QByteArray{1, low} + high;
    }
    all.push_back(wide);
  }
  QTemporaryDir dir;
  int k = 0;
  for (const QByteArray& bytes : all) {
    const char* doc = bytes.constData();
    const Outcome want = Namespace_Mode(bytes);
    Log fromBytes;
    const Outcome gotBytes = Ours(Sax_Parse_Bytes(bytes, fromBytes), fromBytes);
    const QString path = dir.filePath(QStringLiteral("d%1.xml").arg(++k));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    Log fromFile;
    const Outcome gotFile = Ours(Sax_Parse_File(path, fromFile), fromFile);
    for (const Outcome* got : {&gotBytes, &gotFile}) {
      EXPECT_EQ(got->lines, want.lines) << doc;
      EXPECT_EQ(got->ok, want.ok) << doc;
      if (!want.ok) {
        EXPECT_EQ(got->message, want.message) << doc;
        EXPECT_EQ(got->line, want.line) << doc;
        EXPECT_EQ(got->column, want.column) << doc;
      }
    }
  }
}

// Documents made at random from names, prefixes, declarations and instructions that namespace
// processing reads otherwise or refuses, at the root and below it.
TEST(XmlSaxNamespaces, RandomDocumentsGiveWhatNamespaceModeGives) {
  std::mt19937 rng(5);
  auto pick = [&rng](const auto& list) { return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)]; };
  auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  // Mostly what namespace processing takes; now and then what it reads otherwise or refuses.
  const char* const names[] = {"a", "b", "trkpt", "p:a", "q:b", "p:trkpt", "p:h\xC3\xB6he", "\xC3\xA9"};
  const char* const oddNames[] = {"x:y:z", "xml:a", "xmlns:a", "a:", "r:a"};
  const char* const attributes[] = {"k", "lat", "p:k", "q:k", "p:lat", "xml:lang", "xmlnsx", "q:\xD0\xB6"};
  const char* const oddAttributes[] = {"xmlns", "xmlns:p", "xmlns:q", "xmlns:xml", "p:", "r:k"};
  const char* const values[] = {"urn:p", "urn:q", "v", "&amp;", "1.5"};
  const char* const oddValues[] = {"", "http://www.w3.org/XML/1998/namespace", "&p:x;"};
  const char* const texts[] = {"t", " ", "&lt;", "<![CDATA[c]]>", "<!--c-->", "<?t d?>", "\n"};
  const char* const oddTexts[] = {"<?p:t d?>", "&p:x;", "<p:a xmlns:p='urn:q'/>"};
  auto some = [&](const auto& usual, const auto& odd) { return QByteArray(chance(6) ? pick(odd) : pick(usual)); };
  std::function<void(QByteArray&, int)> element = [&](QByteArray& out, int depth) {
    const QByteArray name = some(names, oddNames);
    out += "<" + name;
    std::vector<QByteArray> used;
    const int count = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int i = 0; i < count; ++i) {
      const QByteArray a = some(attributes, oddAttributes);
      if (std::find(used.begin(), used.end(), a) != used.end() && !chance(10)) continue;
      used.push_back(a);
      out += " " + a + "='" + some(values, oddValues) + "'";
    }
    if (depth > 3 || chance(30)) {
      out += "/>";
      return;
    }
    out += ">";
    const int children = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < children; ++i) {
      if (chance(40)) out += some(texts, oddTexts);
      else element(out, depth + 1);
    }
    out += "</" + (chance(3) ? QByteArray("a") : name) + ">";
  };
  for (int k = 0; k < 5000; ++k) {
    QByteArray doc = chance(5) ? "<!DOCTYPE r>" : chance(5) ? "<!DOCTYPE r [<!ELEMENT r ANY>]>" : "";
    if (chance(10)) doc += some(texts, oddTexts);
    // Roots mostly declare the prefixes their children use.
    if (chance(70)) {
      doc += "<r xmlns='urn:d' xmlns:p='urn:p'" + QByteArray(chance(50) ? " xmlns:q='urn:q'" : chance(50) ? " xmlns:q='urn:p'" : "") +
             (chance(30) ? " p:k='1'" : "") + ">";
      for (int i = std::uniform_int_distribution<int>(1, 4)(rng); i > 0; --i) element(doc, 1);
      doc += chance(3) ? "" : "</r>";
    } else {
      element(doc, 0);
    }
    const Outcome want = Namespace_Mode(doc);
    Log log;
    const Outcome got = Ours(Sax_Parse_Bytes(doc, log), log);
    ASSERT_EQ(got.lines, want.lines) << doc.constData();
    ASSERT_EQ(got.ok, want.ok) << doc.constData();
    if (!want.ok) {
      ASSERT_EQ(got.message, want.message) << doc.constData();
      ASSERT_EQ(got.line, want.line) << doc.constData();
      ASSERT_EQ(got.column, want.column) << doc.constData();
    }
  }
}

}  // namespace

// Sax_Name_Character takes a character of the first plane where the parser takes it in a
// name, with namespaces and without, and no other: a byte reader trusting it reads a name
// where the parser reads one, and leaves a name the parser refuses to it. Overlong, broken
// and cut forms are never taken.
TEST(XmlSaxNames, NameCharactersTakenAreThoseTheParserTakes) {
  XML_Parser plain = XML_ParserCreate("UTF-8"), spaced = XML_ParserCreateNS("UTF-8", '\x01');
  auto parses = [&](const std::string& doc) {
    bool all = true;
    for (XML_Parser p : {plain, spaced}) {
      XML_ParserReset(p, "UTF-8");
      all &= XML_Parse(p, doc.data(), int(doc.size()), XML_TRUE) == XML_STATUS_OK;
    }
    return all;
  };
  int starts = 0, within = 0;
  for (std::uint32_t c = 0x80; c <= 0xFFFD; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char bytes[4];
    const std::string ch(bytes, size_t(Put_Utf8(bytes, c)));
    const char* const end = ch.data() + ch.size();
    const size_t first = Sax_Name_Character(ch.data(), end, true), later = Sax_Name_Character(ch.data(), end, false);
    ASSERT_EQ(Sax_Name_Character(ch.data(), end - 1, false), 0u) << std::hex << c;
    ASSERT_EQ(first != 0, parses("<" + ch + " " + ch + "='1'/>")) << std::hex << c;
    ASSERT_EQ(later != 0, parses("<a" + ch + " b" + ch + "='1'/>")) << std::hex << c;
    if (first) {
      ASSERT_EQ(first, ch.size());
    }
    if (later) {
      ASSERT_EQ(later, ch.size());
    }
    starts += first != 0;
    within += later != 0;
  }
  XML_ParserFree(plain);
  XML_ParserFree(spaced);
  EXPECT_GT(starts, 30000);
  EXPECT_GT(within, starts);
  for (const char* none : {"\xC0\xA9", "\xE0\x82\xA9", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xC3", "\xE3\x83"})
    EXPECT_EQ(Sax_Name_Character(none, none + std::strlen(none), false), 0u) << none;
}

// In a document of one-byte characters, ISO-8859-1 or an encoding by table, the parser takes a
// byte beyond ASCII in a name where Sax_Name_Code takes its character; in ISO-8859-1 it takes
// the feminine and masculine ordinals and the micro sign too, as Sax_Latin1_Name_Byte does.
TEST(XmlSaxNames, NameCharactersOfOneByteEncodingsAreThoseTheParserTakes) {
  for (const char* encoding : {"ISO-8859-1", "windows-1252", "windows-1250", "ISO-8859-2", "KOI8-R", "ISO-8859-5"}) {
    SCOPED_TRACE(encoding);
    int map[256];
    const bool latin1 = std::strcmp(encoding, "ISO-8859-1") == 0;
    if (latin1) std::iota(std::begin(map), std::end(map), 0);
    else ASSERT_TRUE(Sax_Encoding_Table(encoding, map));
    auto parses = [&](const std::string& element) {
      const std::string doc = "<?xml version='1.0' encoding='" + std::string(encoding) + "'?>" + element;
      XML_Parser p = XML_ParserCreate(nullptr);
      XML_SetUnknownEncodingHandler(
          p,
          [](void*, const XML_Char* name, XML_Encoding* info) {
            *info = {};
            return Sax_Encoding_Table(name, info->map) ? int(XML_STATUS_OK) : int(XML_STATUS_ERROR);
          },
          nullptr);
      const bool ok = XML_Parse(p, doc.data(), int(doc.size()), XML_TRUE) == XML_STATUS_OK;
      XML_ParserFree(p);
      return ok;
    };
    int names = 0;
    std::vector<int> left;
    for (int b = 0x80; b < 0x100; ++b) {
      if (map[b] < 0x80) continue;
      const std::string ch(1, char(b));
      const bool first = Sax_Name_Code(std::uint32_t(map[b]), true), later = Sax_Name_Code(std::uint32_t(map[b]), false);
      const bool parsedFirst = parses("<" + ch + "/>"), parsedLater = parses("<a" + ch + " b" + ch + "='1'/>");
      EXPECT_TRUE(!first || parsedFirst) << std::hex << b;
      EXPECT_TRUE(!later || parsedLater) << std::hex << b;
      if (first != parsedFirst || later != parsedLater) left.push_back(b);
      if (latin1) {
        EXPECT_EQ(Sax_Latin1_Name_Byte(static_cast<unsigned char>(b), true), parsedFirst) << std::hex << b;
        EXPECT_EQ(Sax_Latin1_Name_Byte(static_cast<unsigned char>(b), false), parsedLater) << std::hex << b;
      }
      names += later;
    }
    const std::vector<int> ordinals = {0xAA, 0xB5, 0xBA};
    EXPECT_EQ(left, latin1 ? ordinals : std::vector<int>());
    EXPECT_GT(names, 40);
  }
}

// Sax_Names_Apart finds two names of one namespace and one local name wherever they stand
// among few or many, and none where a namespace or a local name differs, their bytes run
// together alike among them.
TEST(XmlSaxNames, NamesApartWhereTheyDiffer) {
  using Names = std::vector<std::pair<std::string_view, std::string_view>>;
  std::vector<std::string> locals;
  for (int i = 0; i < 5'000; ++i) locals.push_back("a" + std::to_string(i));
  auto many = [&](size_t count) {
    Names names;
    for (size_t i = 0; i < count; ++i) names.emplace_back(i % 2 ? "urn:p" : "urn:q", locals[i / 2]);
    return names;
  };
  struct Case {
    const char* what;
    Names names;
    bool apart;
  };
  std::vector<Case> cases = {
      {"none", {}, true},
      {"few", {{"urn:p", "a"}, {"urn:q", "a"}, {"urn:p", "b"}}, true},
      {"few, one twice", {{"urn:p", "a"}, {"urn:q", "a"}, {"urn:p", "a"}}, false},
      {"bytes alike run together", {{"urn:ab", "c"}, {"urn:a", "bc"}, {"", "urn:abc"}, {"urn:abc", ""}}, true},
      {"many", many(10'000), true},
  };
  for (const size_t at : {size_t(0), size_t(4'999), size_t(9'998)}) {
    Names twice = many(10'000);
    twice.push_back(twice[at]);
    std::swap(twice[at == 0 ? 1 : 0], twice.back());
    cases.push_back({"many, one twice", twice, false});
  }
  Names alike = many(20);
  for (auto& n : alike) n.second = "k";
  cases.push_back({"many under one local name, one in each of two namespaces", {alike.begin(), alike.begin() + 2}, true});
  cases.push_back({"many under one local name", alike, false});
  // Forty a stranger wrote to fall on one slot of the table's 128 (by the hash it looks them
  // up by), told apart otherwise.
  const std::vector<std::string> crowded = Crowded_Pairs("urn:p", "x", 40, 127);
  Names fallen;
  for (const std::string& local : crowded) fallen.emplace_back("urn:p", local);
  cases.push_back({"many on one slot", fallen, true});
  fallen.back() = fallen.front();
  cases.push_back({"many on one slot, one twice", fallen, false});
  for (Case& c : cases) EXPECT_EQ(Sax_Names_Apart(c.names), c.apart) << c.what << ", " << c.names.size();
}

// SaxByAddress finds a value at the address it was set at, the last set there, and none
// where none was, at no address, once cleared, or where its look ran out (addresses a
// stranger's names could be held at that fall on one slot): never another's.
TEST(XmlSaxNames, ValuesByAddressAreFoundWhereTheyWereSetAndNoOthers) {
  std::vector<char> bytes(1 << 18);
  SaxByAddress<int> table;
  EXPECT_EQ(table.Find(bytes.data()), nullptr);
  constexpr size_t kApart = 7, kSet = 30'000;
  for (size_t i = 0; i < kSet; ++i) table.Set(&bytes[i * kApart], int(i));
  table.Set(&bytes[kApart], -1);
  table.Set(nullptr, 5);
  EXPECT_EQ(table.Find(nullptr), nullptr);
  for (size_t at = 0; at < kSet * kApart; ++at) {
    const int* value = table.Find(&bytes[at]);
    if (at % kApart != 0) {
      ASSERT_EQ(value, nullptr) << at;
      continue;
    }
    ASSERT_NE(value, nullptr) << at;
    EXPECT_EQ(*value, at == kApart ? -1 : int(at / kApart)) << at;
  }
  table.Clear();
  EXPECT_EQ(table.Find(bytes.data()), nullptr);

  // Forty on one slot of the 128 the table then holds, by the hash it places them by: the
  // first kSaxLongestLook are found, the others are not kept.
  std::vector<const char*> crowded;
  for (size_t at = 0; at < bytes.size() && crowded.size() < 40; ++at)
    if ((Sax_Address_Spread(&bytes[at]) >> 57) == 5)
      crowded.push_back(&bytes[at]);
  ASSERT_EQ(crowded.size(), 40u);
  for (size_t i = 0; i < crowded.size(); ++i) table.Set(crowded[i], int(i));
  for (size_t i = 0; i < crowded.size(); ++i) {
    const int* value = table.Find(crowded[i]);
    if (i < kSaxLongestLook) {
      ASSERT_NE(value, nullptr) << i;
      EXPECT_EQ(*value, int(i));
    } else {
      EXPECT_EQ(value, nullptr) << i;
    }
  }
}
