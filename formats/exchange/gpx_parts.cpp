#include "formats/exchange/gpx_parts.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "formats/xml_sax_class.h"

namespace gpx {

namespace {

// Xml_Units without a call for the short ASCII texts of nearly every tag and text of a point.
inline std::int64_t Units(std::string_view t) { return Xml_Plain(t, false) ? std::int64_t(t.size()) : Xml_Units(t); }

// An ASCII name against an upper-case one.
bool Named(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if ((c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c) != upper[i]) return false;
  }
  return true;
}

class Track_Points final : public SaxPartWork {
 public:
  explicit Track_Points(Point_Sink& sink) : sink_(sink) {}

  void Begin_Part() override {
    points_.clear();
    handed_ = 0;
    depth_ = path_ = level_ = 0;
  }

  bool startElement(std::string_view local, const char* const* atts) override {
    if (level_ == 0) {
      static constexpr std::string_view kPath[] = {"gpx", "trk", "trkseg"};
      constexpr int kPathDepth = int(std::size(kPath));
      const bool item = path_ == kPathDepth && depth_ == kPathDepth && local == "trkpt";
      if (path_ == depth_ && depth_ < kPathDepth && local == kPath[depth_]) ++path_;
      ++depth_;
      if (!item) return false;
      level_ = 1;
      lat_ = lon_ = 0;
      ele_ = 0;
      time_ = 0;
      chars_ = 0;
      child_ = Child::Other;
      tag(local, atts, true);
      return true;
    }
    // The reader refuses elements nested deeper than it keeps.
    if (depth_ >= xmlSaxClass::kMaxOpen) return false;
    ++depth_;
    ++level_;
    text_.clear();
    controls_ = false;
    const XmlName name = tag(local, atts, false);
    if (level_ == 2) child_ = name == XmlName::Ele ? Child::Ele : name == XmlName::Time ? Child::Time : Child::Other;
    return true;
  }

  void characters(std::string_view text) override {
    if (level_ == 0) return;
    chars_ += Units(text);
    if (level_ != 2 || child_ == Child::Other) return;
    text_.append(text);
    // Beyond ASCII too: the blanks are then looked for, which finds none.
    if (!Xml_Plain(text, true)) controls_ = true;
  }

  void endElement(std::string_view local) override {
    --depth_;
    if (level_ == 0) {
      path_ = std::min(path_, depth_);
      return;
    }
    chars_ += Units(local) + 2;
    if (level_ == 2 && child_ != Child::Other) {
      // The text as the reader collects it: line feeds and tabs as blanks, blanks trimmed.
      if (controls_)
        for (char& c : text_) c = c == '\n' || c == '\t' ? ' ' : c;
      std::string_view t(text_);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      if (child_ == Child::Ele) ele_ = Altitude_Value(t);
      else time_ = Time_Value(t);
    }
    text_.clear();
    controls_ = false;
    if (level_ == 2) child_ = Child::Other;
    if (--level_ > 0) return;
    points_.push_back({lat_, lon_, ele_, time_, chars_});
  }

  bool Between_Items(std::string_view text) override {
    points_.back().chars += Xml_Units(text);
    return true;
  }

  void Hand_Over(size_t count) override {
    sink_.Take_Points(points_, handed_, count);
    handed_ += count;
    // A document read in one run hands its points over in runs.
    if (handed_ == points_.size()) {
      points_.clear();
      handed_ = 0;
    }
  }

 private:
  enum class Child : std::uint8_t { Other, Ele, Time };

  // A name as the reader resolves it: its code, and its upper-cased length in UTF-16 units.
  XmlName resolve(std::string_view name, std::int64_t& units) {
    units = std::int64_t(name.size());
    // Mostly written in lower case.
    if (name == "ele") return XmlName::Ele;
    if (name == "time") return XmlName::Time;
    if (name == "lat") return XmlName::Lat;
    if (name == "lon") return XmlName::Lon;
    if (name == "trkpt") return XmlName::Other;  // as below: only the children's codes are asked for
    if (Xml_Plain(name, false)) {
      if (Named(name, "ELE")) return XmlName::Ele;
      if (Named(name, "TIME")) return XmlName::Time;
      if (Named(name, "LAT")) return XmlName::Lat;
      return Named(name, "LON") ? XmlName::Lon : XmlName::Other;
    }
    units = Xml_Upper(upper_, name);
    return Xml_Name(upper_);
  }

  // A start tag's characters as the reader counts them (its name, the first four
  // attributes), and the point's position from the first two; the element's name.
  XmlName tag(std::string_view local, const char* const* atts, bool point) {
    std::int64_t units = 0;
    const XmlName name = resolve(local, units);
    chars_ += units + 2;
    for (size_t n = 0; n < 4 && atts[2 * n] && atts[2 * n + 1]; ++n) {
      const std::string_view attribute = SaxContentHandler::Local_Part(atts[2 * n]), value(atts[2 * n + 1]);
      const XmlName code = resolve(attribute, units);
      chars_ += units + 5 + Units(value);
      if (!point || n >= 2) continue;
      if (code == XmlName::Lat) lat_ = Coordinate_Value(value);
      else if (code == XmlName::Lon) lon_ = Coordinate_Value(value);
    }
    return name;
  }

  Point_Sink& sink_;
  Part_Points points_;
  size_t handed_ = 0;
  // Open elements, and how many of them from the root are gpx, trk and trkseg in turn.
  int depth_ = 0, path_ = 0;
  // Within the point being read: its open elements (0: none), and what it has.
  int level_ = 0;
  Child child_ = Child::Other;
  std::string text_, upper_;
  bool controls_ = false;  // a line feed, a tab or a byte beyond ASCII in text_
  double lat_ = 0, lon_ = 0;
  float ele_ = 0;
  std::int32_t time_ = 0;
  std::int64_t chars_ = 0;
};

}  // namespace

std::unique_ptr<SaxPartWork> Track_Point_Work(Point_Sink& sink) { return std::make_unique<Track_Points>(sink); }

}  // namespace gpx
