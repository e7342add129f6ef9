#include "formats/xml_sax_class.h"

#include <cmath>
#include <cstring>

#include "platform/vb.h"

namespace {

// Whether every byte of `t` is ASCII and, with `controls`, none is below 0x0B, where XML
// text holds only the tab and the line feed; eight bytes at a time.
bool Plain(std::string_view t, bool controls) {
  constexpr std::uint64_t kTops = 0x8080808080808080u, kElevens = 0x0B0B0B0B0B0B0B0Bu;
  auto unplain = [controls](std::uint64_t w) { return (w & kTops) | (controls ? (w - kElevens) & ~w & kTops : 0); };
  const char* p = t.data();
  const size_t n = t.size();
  std::uint64_t bad = 0;
  if (n >= 8) {
    std::uint64_t w = 0;
    for (size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&w, p + i, 8);
      bad |= unplain(w);
    }
    std::memcpy(&w, p + n - 8, 8);
    bad |= unplain(w);
  } else if (n >= 4) {
    std::uint32_t first = 0, last = 0;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    bad = unplain(first | std::uint64_t(last) << 32);
  } else {
    for (size_t i = 0; i < n; ++i) bad |= unplain(0x4141414141414100u | static_cast<unsigned char>(p[i]));
  }
  return bad == 0;
}

// Whether two names are the same; names are short, compared here byte by byte.
bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The length in UTF-16 units, as progress counts characters: one per lead or ASCII byte,
// two for a character beyond the basic plane.
std::int64_t Utf16_Length(std::string_view utf8) {
  if (Plain(utf8, false)) return std::int64_t(utf8.size());
  std::int64_t n = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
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
    high |= b;
    c = char(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
  }
  if (high < 0x80) return std::int64_t(utf8.size());
  const QString upper = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUpper();
  const QByteArray bytes = upper.toUtf8();
  s.assign(bytes.constData(), size_t(bytes.size()));
  return upper.size();
}

}  // namespace

std::int64_t Xml_Units(std::string_view utf8) { return Utf16_Length(utf8); }
std::int64_t Xml_Upper(std::string& upper, std::string_view utf8) { return Assign_Upper(upper, utf8); }

XmlName Xml_Name(std::string_view n) {
  struct Entry {
    std::string_view text;
    XmlName name;
  };
  using enum XmlName;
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
  for (int k = 0; k < openCount_; ++k) {
    if (stack_[size_t(k)].ElementName == name) {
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
    nextProgressMark_ = fileLen / 30;
  }
}

void xmlSaxClass::endDocument() {
  if (kindHandling) kindHandling->End_Document(*this);
}

std::int64_t xmlSaxClass::Take_Name(NameMemo& memo, std::string_view given, XmlText& to, XmlName& code,
                                    std::int64_t* givenUnits) {
  for (const Resolved& r : memo.names) {
    if (Same(r.given, given)) {
      to.Refer(r.upper);
      code = r.code;
      if (givenUnits) *givenUnits = r.givenUnits;
      return r.units;
    }
  }
  // The slot replaced is no open element's: only an element at this level refers to it, and
  // the one before has closed.
  Resolved& r = memo.names[memo.next];
  memo.next ^= 1;
  r.given.assign(given);
  r.givenUnits = Utf16_Length(given);
  if (givenUnits) *givenUnits = r.givenUnits;
  r.units = Assign_Upper(r.upper, given);
  r.code = Xml_Name(r.upper);
  to.Refer(r.upper);
  code = r.code;
  return r.units;
}

bool xmlSaxClass::startElement(std::string_view localName, const char* const* attributes) {
  elementText_.bytes().clear();
  if (openCount_ >= kMaxOpen) {
    failure_ = QStringLiteral("Elements nested more than %1 deep").arg(kMaxOpen);
    return false;
  }
  ElementLevel& level = stack_[size_t(openCount_)];
  level.Handled = 0;
  auto& memo = memo_[size_t(openCount_)];
  charsRead_ += Take_Name(memo[0], localName, level.ElementName, level.Name, &endUnits_[size_t(openCount_)]) + 2;
  size_t n = 0;
  for (; n < 4 && attributes[2 * n] && attributes[2 * n + 1]; ++n) {
    const std::int64_t name = Take_Name(memo[n + 1], Local_Part(attributes[2 * n]), level.AttrName[n], level.AttrCode[n]);
    const std::string_view value(attributes[2 * n + 1]);
    level.AttrValue[n].bytes().assign(value.data(), value.size());
    charsRead_ += name + 5 + Utf16_Length(value);
  }
  // The slots after them are empty unless a parse before stopped halfway.
  for (; n < 4 && !level.AttrName[n].isEmpty(); ++n) {
    level.AttrCode[n] = XmlName::Other;
    level.AttrName[n].clear();
    level.AttrValue[n].clear();
  }
  ++openCount_;
  Report_Progress();
  return true;
}

void xmlSaxClass::Report_Progress() {
  if (ShowProgressBar && fileLen > 0 && charsRead_ >= nextProgressMark_) {
    if (progress) progress(double(charsRead_) / double(fileLen) * 100.0);
    nextProgressMark_ = fileLen / 30 + charsRead_;
  }
}

std::unique_ptr<SaxPartWork> xmlSaxClass::Part_Work() {
  return XmlType == 1 && kindHandling ? kindHandling->Part_Work(*this) : nullptr;
}

void xmlSaxClass::Took_Elements(std::int64_t units) {
  elementText_.bytes().clear();
  charsRead_ += units;
  Report_Progress();
}

// Line feeds and tabs become blanks as the text is collected.
void xmlSaxClass::characters(std::string_view text) {
  std::string& s = elementText_.bytes();
  const size_t at = s.size();
  s.append(text);
  // Mostly nothing to change.
  if (Plain(text, true)) {
    charsRead_ += std::int64_t(text.size());
    return;
  }
  std::int64_t units = 0;
  char* p = s.data();
  for (size_t i = at; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    p[i] = b == '\n' || b == '\t' ? ' ' : char(b);
    units += ((b & 0xC0) != 0x80) + (b >= 0xF0);
  }
  charsRead_ += units;
}

bool xmlSaxClass::endElement(std::string_view localName) {
  // An end tag names its element as the start tag did.
  charsRead_ += (openCount_ > 0 ? endUnits_[size_t(openCount_ - 1)] : Utf16_Length(localName)) + 2;
  std::string& text = elementText_.bytes();
  if (!text.empty()) {
    size_t e = text.size();
    while (e > 0 && text[e - 1] == ' ') --e;
    size_t b = 0;
    while (b < e && text[b] == ' ') ++b;
    if (b > 0 || e < text.size()) text.assign(text, b, e - b);
  }
  if (XmlType == 0)
    Handle_Device_Element();
  else if ((XmlType == 1 || XmlType == 2) && kindHandling)
    kindHandling->End_Element(*this);
  if (openCount_ > 0) {
    --openCount_;
    // The level's strings keep their storage for the next element; startElement fills them.
    ElementLevel& level = stack_[size_t(openCount_)];
    level.Handled = 0;
    level.Name = XmlName::Other;
    level.ElementName.clear();
    for (size_t i = 0; i < 4 && !level.AttrName[i].isEmpty(); ++i) {
      level.AttrCode[i] = XmlName::Other;
      level.AttrName[i].clear();
      level.AttrValue[i].clear();
    }
    text.clear();
  }
  return true;
}

bool xmlSaxClass::Is(int k, XmlName name) const { return k < openCount_ && stack_[size_t(k)].Name == name; }

void xmlSaxClass::Handle_Device_Element() {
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
          if (closing >= 5 && Is(5, Path)) LocationPath = elementText_;
        } else if (Is(4, TransferDirection)) {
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
