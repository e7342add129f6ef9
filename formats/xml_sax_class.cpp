/*
 * Takes the events of an XML parse, keeps the open elements on a stack of levels and acts on an
 * element when it closes. startElement fills the level at openCount_, characters gathers text, and
 * endElement hands the still open level to the device reader below (XmlType 0) or to kindHandling
 * (1 and 2) before dropping it. Names are resolved through a small memo per level and slot, and
 * levels refer to the memo's strings instead of copying them. charsRead_ adds up UTF-16 units of
 * names, values and text along the way and drives the progress reports. ClearBuffer resets this
 * state for another document.
 */
#include "formats/xml_sax_class.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/vb.h"

namespace {

// Whether two names are the same; names are short, compared here a word at a time (two
// overlapping words from two bytes on).
inline bool Same(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  auto same = [p, q](size_t at, auto word) {
    decltype(word) x = 0, y = 0;
    // memcpy allows the words to be read at any address, as names need not be aligned.
    std::memcpy(&x, p + at, sizeof x);
    std::memcpy(&y, q + at, sizeof y);
    return x == y;
  };
  if (n >= 8) {
    // The loop stops while a last word is still to come, and that word is counted from the end.
    // With 11 bytes it compares bytes 0 to 7, then 3 to 10.
    for (size_t i = 0; i + 8 < n; i += 8)
      if (!same(i, std::uint64_t{})) return false;
    return same(n - 8, std::uint64_t{});
  }
  if (n >= 4) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
  if (n >= 2) return same(0, std::uint16_t{}) && same(n - 2, std::uint16_t{});
  return n == 0 || p[0] == q[0];
}

// The length in UTF-16 units, as progress counts characters: one per lead or ASCII byte,
// two for a character beyond the basic plane.
inline std::int64_t Utf16_Length(std::string_view utf8) {
  // In plain text a byte is a unit, so the size answers at once.
  if (Xml_Plain(utf8, false)) return std::int64_t(utf8.size());
  std::int64_t n = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    // Continuation bytes add nothing, and a lead byte of F0 or more adds a second unit for the
    // surrogate pair. One ASCII letter, one two-byte and one four-byte character are 7 bytes and 4
    // units.
    n += (b & 0xC0) != 0x80;
    n += b >= 0xF0;
  }
  return n;
}

// Sets `s` to the upper-cased UTF-8 name; its length in UTF-16 units. Beyond ASCII the case
// mapping is Unicode's, which may change the length.
std::int64_t Assign_Upper(std::string& s, std::string_view utf8) {
  s.assign(utf8);
  unsigned char high = 0;
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    // Gathering the bits of all bytes shows after one pass whether a byte beyond ASCII was among
    // them.
    high |= b;
    c = char(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
  }
  if (high < 0x80) return std::int64_t(utf8.size());
  // The mapping starts again from the name as given and replaces the ASCII attempt. A sharp s
  // becomes SS, for instance, so one unit turns into two.
  const QString upper = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUpper();
  const QByteArray bytes = upper.toUtf8();
  s.assign(bytes.constData(), size_t(bytes.size()));
  return upper.size();
}

}  // namespace

std::int32_t Xml_Progress_Length(const QString& path, std::int64_t bytes) {
  // A result of 0 or more marks a UTF-16 file, and that many bytes come off before halving: 2002
  // bytes with a mark of 2 give 1000 units. Otherwise the byte count stands for the units.
  if (const int mark = Sax_Utf16_Mark(path); mark >= 0) bytes = (bytes - mark) / 2;
  // Sizes beyond 32 bits are held at the largest value instead of wrapping round to a negative
  // length.
  return std::int32_t(std::clamp<std::int64_t>(bytes, 0, INT32_MAX));
}

std::int64_t Xml_Units(std::string_view utf8) { return Utf16_Length(utf8); }
std::int64_t Xml_Upper(std::string& upper, std::string_view utf8) { return Assign_Upper(upper, utf8); }

// The name must already be upper-cased, as "trkpt" would give Other. Its length picks the table,
// so "TRKPT" is compared with the five-letter names alone.
XmlName Xml_Name(std::string_view n) {
  struct Entry {
    std::string_view text;
    XmlName name;
  };
  using enum XmlName;
  // An entry must stand in the table of its own length, and a new length needs a case in the
  // switch as well.
  static constexpr Entry k2[] = {{"ID", Id}};
  static constexpr Entry k3[] = {{"GPX", Gpx}, {"WPT", Wpt}, {"TRK", Trk}, {"RTE", Rte}, {"ELE", Ele},
                                 {"CMT", Cmt}, {"SYM", Sym}, {"LAT", Lat}, {"LON", Lon}, {"KML", Kml}};
  static constexpr Entry k4[] = {{"TIME", Time}, {"NAME", Name}, {"DESC", Desc}, {"ICON", Icon}, {"HREF", Href},
                                 {"EAST", East}, {"WEST", West}, {"FILE", File}, {"PATH", Path}};
  static constexpr Entry k5[] = {{"TRKPT", Trkpt}, {"RTEPT", Rtept}, {"STYLE", Style}, {"COLOR", Color}, {"WIDTH", Width},
                                 {"POINT", Point}, {"NORTH", North}, {"SOUTH", South}, {"MODEL", Model}};
  static constexpr Entry k6[] = {{"TRKSEG", Trkseg}, {"FOLDER", Folder}};
  static constexpr Entry k7[] = {{"POLYGON", Polygon}};
  static constexpr Entry k8[] = {{"DOCUMENT", Document}, {"STYLEURL", StyleUrl}, {"DATATYPE", DataType}, {"LOCATION", Location}};
  static constexpr Entry k9[] = {{"PLACEMARK", Placemark}, {"LINESTYLE", LineStyle}, {"POLYSTYLE", PolyStyle}, {"LATLONBOX", LatLonBox}};
  static constexpr Entry k10[] = {{"LINESTRING", LineString}};
  static constexpr Entry k11[] = {{"DESCRIPTION", Description}, {"TIMEINSTANT", TimeInstant}, {"COORDINATES", Coordinates}};
  static constexpr Entry k12[] = {{"TIMEPOSITION", TimePosition}};
  static constexpr Entry k13[] = {{"GROUNDOVERLAY", GroundOverlay}, {"MULTIGEOMETRY", MultiGeometry}};
  static constexpr Entry k15[] = {{"OUTERBOUNDARYIS", OuterBoundaryIs}, {"SOFTWAREVERSION", SoftwareVersion},
                                  {"MASSSTORAGEMODE", MassStorageMode}};
  static constexpr Entry k17[] = {{"TRANSFERDIRECTION", TransferDirection}};
  // The comparison runs over the length of n without looking at the entry's, which holds because
  // the switch passes a table whose texts are all that long.
  auto find = [n](const auto& table) {
    for (const Entry& e : table)
      if (std::memcmp(e.text.data(), n.data(), n.size()) == 0) return e.name;
    return Other;
  };
  switch (n.size()) {
    case 2: return find(k2);
    case 3: return find(k3);
    case 4: return find(k4);
    case 5: return find(k5);
    case 6: return find(k6);
    case 7: return find(k7);
    case 8: return find(k8);
    case 9: return find(k9);
    case 10: return find(k10);
    case 11: return find(k11);
    case 12: return find(k12);
    case 13: return find(k13);
    case 15: return find(k15);
    case 17: return find(k17);
    default: return Other;
  }
}

// The name memo is kept, since what it holds depends on the names alone and not on the document.
// The handler is cleared last, when the state it is given has been reset.
void xmlSaxClass::ClearBuffer() {
  for (auto& level : stack_) level = ElementLevel{};
  openCount_ = 0;
  GarminFound = 0;
  DataTypeRead = 0;
  charsRead_ = 0;
  elementText_.bytes().clear();
  AuxText.clear();
  LocationPath.clear();
  if (kindHandling) kindHandling->Clear(*this);
}

void xmlSaxClass::Find_Level(std::string_view name, std::int16_t& found) {
  // The search runs from the root inwards, so the outermost element of that name wins. Names are
  // stored upper-cased and must be asked for that way.
  for (int k = 0; k < openCount_; ++k) {
    if (stack_[size_t(k)].ElementName == name) {
      // The table then gives the level found and the ten below it: a match at level 2 fills in 2
      // to 12, open or not. Without a match the former entries stay.
      for (int i = 0; i <= 10; ++i) levelIndex_[size_t(i)] = std::int16_t(k + i);
      found = -1;
      return;
    }
  }
  found = 0;
}

void xmlSaxClass::startDocument() {
  if (kindHandling) kindHandling->Start_Document(*this);
  if (ShowProgressBar && fileLen > 0) {
    if (progress) progress(0);
    // A thirtieth of the length between marks keeps the number of reports to about thirty per
    // file.
    nextProgressMark_ = fileLen / 30;
  }
}

void xmlSaxClass::endDocument() {
  if (kindHandling) kindHandling->End_Document(*this);
}

// A name met before at its slot: its copies referred to, nothing resolved again. Inline, as
// it comes for every element and attribute.
inline std::int64_t xmlSaxClass::Take_Name(NameMemo& memo, std::string_view given, XmlText& to, XmlName& code,
                                           std::int64_t* givenUnits) {
  for (const Resolved& r : memo.names) {
    if (Same(r.given, given)) {
      // The level only points at the memo's string, so that string must stay unchanged while the
      // element is open.
      to.Refer(r.upper);
      code = r.code;
      if (givenUnits) *givenUnits = r.givenUnits;
      return r.units;
    }
  }
  return Resolve_Name(memo, given, to, code, givenUnits);
}

std::int64_t xmlSaxClass::Resolve_Name(NameMemo& memo, std::string_view given, XmlText& to, XmlName& code,
                                       std::int64_t* givenUnits) {
  // The slot replaced is no open element's: only an element at this level refers to it, and
  // the one before has closed.
  Resolved& r = memo.names[memo.next];
  // The two entries are replaced in turn, so two names that alternate at one level are both still
  // found.
  memo.next ^= 1;
  r.given.assign(given);
  r.givenUnits = Utf16_Length(given);
  if (givenUnits) *givenUnits = r.givenUnits;
  // Two lengths are kept because upper-casing may change them: this one counts for the start tag,
  // givenUnits for the end tag.
  r.units = Assign_Upper(r.upper, given);
  r.code = Xml_Name(r.upper);
  to.Refer(r.upper);
  code = r.code;
  return r.units;
}

// Inline, as it comes at every start tag.
inline void xmlSaxClass::Report_Progress() {
  if (ShowProgressBar && fileLen > 0 && charsRead_ >= nextProgressMark_) {
    if (progress) progress(double(charsRead_) / double(fileLen) * 100.0);
    // The next mark is set from the current count, not from the old mark, so a long text that
    // passes several marks causes one report.
    nextProgressMark_ = fileLen / 30 + charsRead_;
  }
}

// Always false, so that startElement can return it directly; the reason is left in failure_.
bool xmlSaxClass::Too_Deep() {
  failure_ = QStringLiteral("Elements nested more than %1 deep").arg(kMaxOpen);
  return false;
}

[[gnu::hot]] bool xmlSaxClass::startElement(std::string_view localName, const char* const* attributes) {
  elementText_.bytes().clear();
  // Tested before anything is written, as openCount_ is the index of the level about to be filled.
  if (openCount_ >= kMaxOpen) return Too_Deep();
  const size_t at = size_t(openCount_);
  ElementLevel& level = stack_[at];
  level.Handled = 0;
  auto& memo = memo_[at];
  // Fixed amounts are added for the markup: an element wpt with the attribute lat="1" counts 3 + 2
  // and 3 + 5 + 1, 14 units in all.
  std::int64_t units = Take_Name(memo[0], localName, level.ElementName, level.Name, &endUnits_[at]) + 2;
  size_t n = 0;
  // The array holds names and values in turn and ends with a null. Attributes after the fourth are
  // neither stored nor counted.
  for (const char* const* a = attributes; n < 4 && a[0] && a[1]; ++n, a += 2) {
    units += Take_Name(memo[n + 1], Local_Part(a[0]), level.AttrName[n], level.AttrCode[n]) + 5;
    const std::string_view value(a[1]);
    level.AttrValue[n].bytes().assign(value.data(), value.size());
    units += Utf16_Length(value);
  }
  // The slots after them, left by the element before at this level.
  for (size_t k = n; k < level.AttrCount; ++k) {
    level.AttrCode[k] = XmlName::Other;
    level.AttrName[k].clear();
    level.AttrValue[k].clear();
  }
  // Set after the loop above, which still needs the count of the element before.
  level.AttrCount = std::uint8_t(n);
  openCount_ = std::int16_t(at + 1);
  charsRead_ += units;
  Report_Progress();
  return true;
}

// Without a handler, or for another XmlType, the answer is null and there is no part work.
std::unique_ptr<SaxPartWork> xmlSaxClass::Part_Work() {
  return XmlType == 1 && kindHandling ? kindHandling->Part_Work(*this) : nullptr;
}

// The units are added in one sum, followed by at most one report, however many marks they pass.
void xmlSaxClass::Took_Elements(std::int64_t units) {
  elementText_.bytes().clear();
  charsRead_ += units;
  Report_Progress();
}

// Line feeds and tabs become blanks as the text is collected.
[[gnu::hot]] void xmlSaxClass::characters(std::string_view text) {
  // A parser may deliver one text in several pieces, so they are joined. Start and end tags empty
  // the buffer, so an element with children ends with just the text after its last child: in
  // <a>x<b>y</b>z</a> the text of a is "z".
  std::string& s = elementText_.bytes();
  const size_t at = s.size();
  s.append(text);
  // Mostly nothing to change.
  if (Xml_Plain(text, true)) {
    charsRead_ += std::int64_t(text.size());
    return;
  }
  std::int64_t units = 0;
  char* p = s.data();
  // Starting at the old end leaves earlier pieces alone. Working by bytes cannot split a
  // character, as the bytes of a longer UTF-8 sequence are all 0x80 or more.
  for (size_t i = at; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    p[i] = b == '\n' || b == '\t' ? ' ' : char(b);
    units += ((b & 0xC0) != 0x80) + (b >= 0xF0);
  }
  charsRead_ += units;
}

[[gnu::hot]] bool xmlSaxClass::endElement(std::string_view localName) {
  // An end tag names its element as the start tag did.
  charsRead_ += (openCount_ > 0 ? endUnits_[size_t(openCount_ - 1)] : Utf16_Length(localName)) + 2;
  std::string& text = elementText_.bytes();
  if (!text.empty()) {
    // Blanks are all there is to trim, as characters has already turned tabs and line feeds into
    // them. Two blanks, "12" and a line feed give e = 4 and b = 2, leaving "12"; a text of blanks
    // alone becomes empty.
    size_t e = text.size();
    while (e > 0 && text[e - 1] == ' ') --e;
    size_t b = 0;
    while (b < e && text[b] == ' ') ++b;
    if (b > 0 || e < text.size()) text.assign(text, b, e - b);
  }
  // The handlers run before the level is dropped, so they find the closing element at openCount_ -
  // 1 with its attributes and its ancestors.
  if (XmlType == 0)
    Handle_Device_Element();
  else if ((XmlType == 1 || XmlType == 2) && kindHandling)
    kindHandling->End_Element(*this);
  if (openCount_ > 0) {
    // The level keeps its strings and their storage: only open levels are ever read, and
    // startElement fills every slot of the next element at this level.
    --openCount_;
    text.clear();
  }
  return true;
}

// The test against openCount_ comes first because a closed level keeps its old name, which would
// otherwise still match.
bool xmlSaxClass::Is(int k, XmlName name) const { return k < openCount_ && stack_[size_t(k)].Name == name; }

void xmlSaxClass::Handle_Device_Element() {
  // Bit 1 stands for the version, 2 for the name, 4 for the save path and 8 for the load path.
  // Once all four are there, the rest of the document is passed over.
  if ((GarminFound & 15) == 15) return;
  const int closing = openCount_ - 1;
  using enum XmlName;
  if (Is(1, Model) && closing >= 2) {
    if (Is(2, SoftwareVersion)) {
      GarmingVersion = vb::CLngClamped(vb::Val(elementText_));
      GarminFound |= 1;
    } else if (Is(2, Description)) {
      GarmingName = elementText_;
      GarminFound |= 2;
    }
    return;
  }
  if (Is(1, MassStorageMode) && closing >= 3 && Is(2, DataType)) {
    if (Is(3, Name)) {
      // The name of the data type is held until its file entries close, so it has to come before
      // them in the document.
      AuxText = elementText_;
    } else if (Is(3, File)) {
      const QString kind = AuxText.toUpper();
      if (kind == QLatin1String("FITBINARY")) {
        if (closing >= 5 && Is(4, Location) && Is(5, Path)) {
          GarmingPathToLoad = elementText_;
          GarminFound |= 8;
          GarmingFitSupport = 1;
        }
      } else if (kind == QLatin1String("GPSDATA") && closing >= 4) {
        if (Is(4, Location)) {
          // The path closes before the direction that says what it is for, so it waits in
          // LocationPath.
          if (closing >= 5 && Is(5, Path)) LocationPath = elementText_;
        } else if (Is(4, TransferDirection)) {
          // With INPUTTOUNIT the waiting path is the one to save to; any other direction makes it
          // the one to load from. The load path may also be set by FITBINARY above, and the later
          // of the two stays.
          if (elementText_.toString().toUpper() == QLatin1String("INPUTTOUNIT")) {
            GarmingPathToSave = LocationPath;
            GarminFound |= 4;
          } else {
            GarmingPathToLoad = LocationPath;
            GarminFound |= 8;
          }
        }
      }
    }
  }
}
