#pragma once
// The content handler of every XML read: the GPX and KML readers and the device
// description of a Garmin mass-storage unit. It keeps the stack of open elements (upper-cased
// local names, first four attributes), collects the text of the element being closed,
// reports progress, and at each end tag hands over to the handling of the document kind
// while the closing element is still on the stack. The device description is handled here;
// GPX and KML plug their handling in through XmlKindHandling.
//
// Everything on the stack stays in the parser's UTF-8, in storage kept from element to
// element, and every name is resolved once to an XmlName: the handlings compare small
// numbers and make a QString only of the text they store.

#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml_sax.h"

class xmlSaxClass;

// The upper-cased element and attribute names that some handling compares; every other
// name is Other.
enum class XmlName : std::uint8_t {
  Other,
  // GPX
  Gpx, Wpt, Trk, Rte, Trkseg, Trkpt, Rtept, Ele, Time, Name, Cmt, Desc, Sym, Lat, Lon,
  // KML
  Kml, Document, Folder, Placemark, GroundOverlay, Style, LineStyle, PolyStyle, Color, Width, StyleUrl,
  Description, TimeInstant, TimePosition, Point, Coordinates, MultiGeometry, LineString, Polygon,
  OuterBoundaryIs, Icon, Href, LatLonBox, North, South, West, East, Id,
  // The device description
  Model, SoftwareVersion, MassStorageMode, DataType, File, Location, Path, TransferDirection,
};

// The XmlName of an upper-cased name.
XmlName Xml_Name(std::string_view upper);

// Whether every byte of `t` is ASCII and, with `controls`, none is below 0x0B, where XML
// text holds only the tab and the line feed; eight bytes at a time.
inline bool Xml_Plain(std::string_view t, bool controls) {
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

// The length of a UTF-8 text in UTF-16 units, as progress counts characters.
std::int64_t Xml_Units(std::string_view utf8);
// A file's length of `bytes` as progress counts it (see xmlSaxClass::fileLen): of a file in
// UTF-16 (by its byte order mark, or a "<" of two bytes), half its bytes after the mark, so
// that its bar ends full; of any other, its bytes.
std::int32_t Xml_Progress_Length(const QString& path, std::int64_t bytes);
// Sets `upper` to a name upper-cased as the stack keeps it; its length in UTF-16 units.
std::int64_t Xml_Upper(std::string& upper, std::string_view utf8);

// A UTF-8 text of the handler. Compares with ASCII literals as bytes; becomes a QString
// where it is kept. A name on the stack refers to the handler's resolved copy of it while its
// element is open; a copy of the text owns its bytes.
class XmlText {
 public:
  XmlText() = default;
  XmlText(const XmlText& other) : text_(other.view()) {}
  XmlText& operator=(const XmlText& other) {
    if (this != &other) {
      const std::string_view v = other.view();
      text_.assign(v.data(), v.size());
      kept_ = nullptr;
    }
    return *this;
  }
  std::string_view view() const { return kept_ ? std::string_view(*kept_) : std::string_view(text_); }
  bool isEmpty() const { return view().empty(); }
  QString toString() const {
    const std::string_view v = view();
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
  }
  operator QString() const { return toString(); }
  friend bool operator==(const XmlText& a, std::string_view b) { return a.view() == b; }

  // The text's own bytes, to change.
  std::string& bytes() {
    kept_ = nullptr;
    return text_;
  }
  // Refers to `kept`, which stays as it is while this text is in use.
  void Refer(const std::string& kept) { kept_ = &kept; }
  void clear() {
    kept_ = nullptr;
    text_.clear();
  }

 private:
  std::string text_;
  const std::string* kept_ = nullptr;
};

// Element handling of one document kind, owned by its reader.
class XmlKindHandling {
 public:
  virtual ~XmlKindHandling() = default;
  virtual void Clear(xmlSaxClass&) {}          // from ClearBuffer: counts and fields to empty
  virtual void Start_Document(xmlSaxClass&) {}
  virtual void End_Element(xmlSaxClass&) {}   // the closing element is at OpenCount - 1
  virtual void End_Document(xmlSaxClass&) {}
  // The work for the parts of a document read in parts (see SaxPartWork); null for none.
  virtual std::unique_ptr<SaxPartWork> Part_Work(xmlSaxClass&) { return nullptr; }
};

struct ElementLevel {
  std::int16_t Handled = 0;  // 0 or -1
  std::uint8_t AttrCount = 0;  // of the slots below filled
  XmlName Name = XmlName::Other;  // of ElementName
  XmlText ElementName;       // local name, upper case
  std::array<XmlName, 4> AttrCode{};  // of AttrName
  std::array<XmlText, 4> AttrName;
  std::array<XmlText, 4> AttrValue;
};

class xmlSaxClass : public SaxContentHandler {
 public:
  static constexpr int kLevels = 31;      // levels 0..30
  static constexpr int kMaxOpen = 30;

  xmlSaxClass() = default;
  // The stack refers to the handler's own resolved names.
  xmlSaxClass(const xmlSaxClass&) = delete;
  xmlSaxClass& operator=(const xmlSaxClass&) = delete;

  std::int16_t XmlType = 0;       // 0 device description, 1 GPX, 2 KML
  std::int32_t nrt = 0;           // last track number before the parse
  std::uint8_t XmlDataType = 0;   // GPX: 1 waypoints, 2 tracks, 4 routes
  std::int16_t GarminFound = 0;   // 1 version, 2 description, 4 folder to write, 8 folder to read
  std::int16_t DataTypeRead = 0;  // GPX: kinds met
  std::int32_t fileLen = 0;
  std::int16_t ShowProgressBar = 0;  // -1 report progress
  std::int32_t GarmingVersion = 0;
  QString GarmingName;
  QString GarmingPathToLoad;
  QString GarmingPathToSave;
  std::uint8_t GarmingFitSupport = 0;

  // Where progress goes while ShowProgressBar is on (the main window's bar in the program).
  std::function<void(double percent)> progress;
  // GPX (XmlType 1) or KML (2) handling; none means their end tags are only stacked.
  XmlKindHandling* kindHandling = nullptr;

  void ClearBuffer();
  void Find_Level(std::string_view name, std::int16_t& found);

  // The stack and the text, for the kind handlings.
  ElementLevel& Level(int k) { return stack_[size_t(k)]; }
  const ElementLevel& Level(int k) const { return stack_[size_t(k)]; }
  std::int16_t OpenCount() const { return openCount_; }
  std::int16_t LevelIndex(int k) const { return levelIndex_[size_t(k)]; }
  const XmlText& ElementText() const { return elementText_; }
  QString AuxText;
  QString LocationPath;
  std::int64_t CharsRead() const { return charsRead_; }

  // Content-handler methods.
  void startDocument() override;
  void endDocument() override;
  bool startElement(std::string_view localName, const char* const* attributes) override;
  bool endElement(std::string_view localName) override;
  void characters(std::string_view text) override;
  std::unique_ptr<SaxPartWork> Part_Work() override;
  // Elements a part's work took whole in place of their events: their `units` characters
  // are counted, and the text collected before them is dropped, as their start tag does.
  void Took_Elements(std::int64_t units);

  void Handle_Device_Element();

 private:
  bool Is(int k, XmlName name) const;
  [[gnu::cold]] [[gnu::noinline]] bool Too_Deep();
  void Report_Progress();
  // The last two names given in each slot of each level (the element, its four attributes)
  // and what they resolved to: an element mostly follows one or two of the same names at
  // its level, whose names are then copied, not resolved again.
  struct Resolved {
    std::string given, upper;
    XmlName code = XmlName::Other;
    std::int64_t units = 0;       // of upper, in UTF-16
    std::int64_t givenUnits = 0;  // of given
  };
  struct NameMemo {
    std::array<Resolved, 2> names;
    std::uint8_t next = 0;  // the one a new name replaces
  };
  // The UTF-16 length of the upper-cased name; `givenUnits`, that of the name as given.
  static std::int64_t Take_Name(NameMemo& memo, std::string_view given, XmlText& to, XmlName& code,
                                std::int64_t* givenUnits = nullptr);
  static std::int64_t Resolve_Name(NameMemo& memo, std::string_view given, XmlText& to, XmlName& code,
                                   std::int64_t* givenUnits);
  std::array<std::array<NameMemo, 5>, kLevels> memo_{};
  std::array<std::int64_t, kLevels> endUnits_{};  // of each open element's local name, in UTF-16

  std::array<ElementLevel, kLevels> stack_{};
  std::int16_t openCount_ = 0;
  std::array<std::int16_t, 11> levelIndex_{};
  XmlText elementText_;
  std::int64_t charsRead_ = 0;
  std::int64_t nextProgressMark_ = 0;
};
