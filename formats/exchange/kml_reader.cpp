// Reading KML: the element handling of the content handler in its KML kind. Placemarks
// with points become waypoints, LineStrings and Polygons tracks, GroundOverlays map images.

#include "formats/exchange/kml_format.h"

#include "core/data.h"
#include "core/dates.h"
#include "core/library.h"
#include "core/plane.h"
#include "platform/vb.h"
#include "formats/common/background_image.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "formats/xml_sax_class.h"
#include "lang/texts.h"
#include "core/variables.h"

#include <QFileInfo>
#include <charconv>
#include <cstring>
#include <QHash>
#include <cmath>

namespace kml {

namespace {

// A shared style, looked up by its id. The colours stay as the text found in the file, and an
// empty text means that none was given; finishPlacemark turns them into numbers once a track uses
// them.
struct KmlStyle {
  std::int16_t Width = 0;
  QString LineColor, PolyColor, StyleId;
};

// Everything happens at end tags: the text of a child goes into the fields of the open placemark
// or overlay, and the end tag of the feature itself uses them. Points and lines are stored as soon
// as their coordinates close, when name and colours may still be to come, so firstWaypoint_ and
// firstTrack_ remember where the entries of this placemark begin.
class KmlHandling : public XmlKindHandling {
 public:
  explicit KmlHandling(const QString& folder) : folder_(folder) {}

  // Once this is set, Handle_KML_Element returns at once for the elements that follow, and
  // Read_Document turns the text into a failed result.
  QString error;

  void Clear(xmlSaxClass&) override {
    styles_.clear();
    byId_.clear();
    Reset_KML_Fields(3);
  }
  void Start_Document(xmlSaxClass&) override { styles_.reserve(100); }

  void End_Element(xmlSaxClass& s) override {
    s_ = &s;
    Handle_KML_Element();
  }

 private:
  using N = XmlName;

  // The end tag of an element, while it is still the top of the stack.
  void Handle_KML_Element() {
    if (!error.isEmpty()) return;
    xmlSaxClass& s = *s_;
    // The element being closed is still on the stack, so it is the last open level.
    closing_ = s.OpenCount() - 1;
    // The base level: the innermost Folder (not the root), else the outermost Document,
    // else the outermost kml.
    int base = -1;
    // All later tests count levels from this base. In kml, Document, Folder, Placemark, name the
    // levels are 0 to 4, the base is 2, name(1) is Placemark and name(2) is Name; the same
    // placemark directly in the Document has base 1 and the same relative levels.
    for (int k = closing_; k >= 1 && base < 0; --k)
      if (s.Level(k).Name == N::Folder) base = k;
    for (int k = 0; k <= closing_ && base < 0; ++k)
      if (s.Level(k).Name == N::Document) base = k;
    for (int k = 0; k <= closing_ && base < 0; ++k)
      if (s.Level(k).Name == N::Kml) base = k;
    if (base < 0) return;
    b_ = base;
    const XmlName l1 = name(1);
    if (l1 == N::Placemark || l1 == N::GroundOverlay) Handle_KML_Feature();
    else if (l1 == N::Style) sharedStyle();
  }

  // Placemark and GroundOverlay content.
  void Handle_KML_Feature() {
    if (name(1) == N::Placemark) placemark();
    else overlay();
  }

  // The name of the open element at level base + k (Other when none is open there).
  XmlName name(int k) const {
    // The range test lets callers ask for levels deeper than the closing element, or above the
    // root, without checking first.
    const int l = b_ + k;
    return l >= 0 && l <= closing_ ? s_->Level(l).Name : N::Other;
  }
  bool closingAt(int k) const { return closing_ == b_ + k; }
  // Coordinate lists can be long; Add_KML_Geometry reads them through this view and is spared the
  // QString that text() builds.
  std::string_view bytes() const { return s_->ElementText().view(); }
  QString text() const { return s_->ElementText().toString(); }

  // Runs at the end tags inside a Style and at its own. The first of them registers the style
  // under its id, and Handled keeps the later ones from registering it again.
  void sharedStyle() {
    ElementLevel& level = s_->Level(b_ + 1);
    if (!level.Handled) {
      for (int a = 0; a < 4; ++a)
        if (level.AttrCode[size_t(a)] == N::Id) {
          // A style with a repeated id gets an entry too, so that its colours land there and leave
          // the first style of that id untouched. The index is stored, not an address, because the
          // vector may move when it grows.
          styles_.push_back(KmlStyle{0, {}, {}, level.AttrValue[size_t(a)].toString()});
          // The first style registered under an id is the one used.
          if (!byId_.contains(styles_.back().StyleId)) byId_.insert(styles_.back().StyleId, int(styles_.size()) - 1);
          level.Handled = -1;
          break;
        }
    }
    // The values sit three levels below the base: Style, then LineStyle or PolyStyle, then color
    // or width.
    if (!closingAt(3) || styles_.empty()) return;
    const XmlName l2 = name(2);
    const bool line = l2 == N::LineStyle, poly = l2 == N::PolyStyle;
    if (!line && !poly) return;
    KmlStyle& st = styles_.back();
    if (name(3) == N::Color) (line ? st.LineColor : st.PolyColor) = text();
    else if (name(3) == N::Width) st.Width = width(text());
  }

  std::int16_t width(const QString& t) {
    std::int16_t w = 0;
    if (!vb::CInt(vb::Val(t), w)) error = QStringLiteral("Line width out of range: ") + t;
    return w;
  }

  // One number of a tuple: the plain decimal form directly, anything else as Basic reads it.
  static double number(const char* b, const char* e) {
    // std::from_chars takes no leading plus sign, so it is stepped over here; the last resort
    // below starts from b and sees the text whole.
    const char* s = b;
    if (s < e && *s == '+') ++s;
    double v = 0;
    if (exchange::Short_Decimal(s, e, v)) return v;
    const auto r = std::from_chars(s, e, v);
    // The number must use up the whole piece; 12abc is left to Val.
    if (r.ec == std::errc() && r.ptr == e) return v;
    return vb::Val(QString::fromLatin1(b, qsizetype(e - b)));
  }
  // The tuples of a coordinates text, separated by blanks: "lon,lat[,alt]"; others skipped.
  template <class F>
  static void tuples(std::string_view text, F&& each) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      while (p < end && (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t')) ++p;
      const char* b = p;
      while (p < end && *p != ' ' && *p != '\r' && *p != '\n' && *p != '\t') ++p;
      // Blanks after the last tuple leave an empty piece at the end of the text.
      if (p == b) break;
      const char* c1 = static_cast<const char*>(std::memchr(b, ',', size_t(p - b)));
      if (!c1) continue;
      const char* c2 = static_cast<const char*>(std::memchr(c1 + 1, ',', size_t(p - c1 - 1)));
      // A third comma means more than three numbers, and the piece is skipped.
      if (c2 && std::memchr(c2 + 1, ',', size_t(p - c2 - 1))) continue;
      const double lon = number(b, c1), lat = number(c1 + 1, c2 ? c2 : p), alt = c2 ? number(c2 + 1, p) : 0;
      // from_chars also accepts words such as nan and inf, which must not become positions.
      if (std::isfinite(lon) && std::isfinite(lat) && std::isfinite(alt)) each(lon, lat, alt);
    }
  }
  // A tuple "lon,lat[,alt]"; false for anything else.
  static bool tuple(const QString& piece, double& lon, double& lat, double& alt) {
    // Unlike tuples(), this takes the whole text as a single position, as a Point has just one.
    const QStringList p = piece.split(u',');
    if (p.size() != 2 && p.size() != 3) return false;
    lon = vb::Val(p[0]);
    lat = vb::Val(p[1]);
    alt = p.size() == 3 ? vb::Val(p[2]) : 0;
    return std::isfinite(lon) && std::isfinite(lat) && std::isfinite(alt);
  }

  void placemark() {
    if (closingAt(1)) {
      // The reset must come second, since finishPlacemark still reads the gathered fields and the
      // first indices.
      finishPlacemark();
      Reset_KML_Fields(1);
      return;
    }
    switch (name(2)) {
      case N::Name:
        // The closingAt test takes the text at the end of the child itself and not at the end of
        // an element nested in it.
        if (closingAt(2)) name_ = text();
        break;
      case N::Description:
        if (closingAt(2)) description_ = text();
        break;
      case N::StyleUrl:
        if (closingAt(2)) styleUrl_ = text();
        break;
      case N::Style: {
        const bool line = name(3) == N::LineStyle, poly = name(3) == N::PolyStyle;
        // An inline style lies one level deeper than a shared one: Placemark, Style, LineStyle,
        // color are levels 1 to 4.
        if ((line || poly) && closingAt(4)) {
          if (name(4) == N::Color) (line ? lineColor_ : polyColor_) = text();
          else if (name(4) == N::Width) width_ = width(text());
        }
        break;
      }
      case N::TimeInstant:
        if (name(3) == N::TimePosition && closingAt(3)) time_ = text();
        break;
      case N::Point:
        if (name(3) == N::Coordinates && closingAt(3)) point();
        break;
      case N::MultiGeometry:
        // Inside a MultiGeometry the line or area stands one level deeper, hence 3 where a direct
        // child has 2.
        Add_KML_Geometry(3);
        break;
      case N::LineString:
      case N::Polygon:
        Add_KML_Geometry(2);
        break;
      default:
        break;
    }
  }

  // An altitude that overflows a single ends the reading before its waypoint or point.
  bool single(double alt, float& out) {
    if (vb::CSng(alt, out)) return true;
    error = QStringLiteral("Altitude out of range: ") + QString::number(alt);
    return false;
  }

  // Adds one waypoint with its position; name, comment and time are filled in by finishPlacemark.
  // Text that is no tuple still gives a waypoint, at 0, 0 and without the datum conversion.
  void point() {
    double lon = 0, lat = 0, alt = 0;
    float altitude = 0;
    if (tuple(text().trimmed(), lon, lat, alt)) {
      // Left before the counter moves, so a refused altitude leaves no half-filled waypoint.
      if (!single(alt, altitude)) return;
      // KML gives the longitude first, the conversion takes the latitude first. Both values are
      // changed in place to the current datum.
      exchange::From_Wgs84(lat, lon);
    } else {
      lat = lon = 0;
    }
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const size_t k = size_t(WaypointCount);
    // Indices start at 1, so 0 can stand for no waypoint yet.
    if (firstWaypoint_ == 0) firstWaypoint_ = WaypointCount;
    WaypointTextAngle[k] = 0;
    WaypointIcon[k] = 48;
    WaypointTime[k] = 0;
    WaypointComment[k].clear();
    WaypointName[k].clear();
    WaypointStyleIndex[k] = 1;
    WaypointLat[k] = lat;
    WaypointLon[k] = lon;
    WaypointAltitude[k] = altitude;
  }

  // The LineString or Polygon element at level base + g.
  void Add_KML_Geometry(int g) {
    const bool line = name(g) == N::LineString && name(g + 1) == N::Coordinates && closingAt(g + 1);
    // The path is Polygon, outerBoundaryIs, the ring, coordinates, which puts the coordinates
    // three levels below g. Inner boundaries do not match and add no track.
    const bool area = name(g) == N::Polygon && name(g + 1) == N::OuterBoundaryIs && name(g + 3) == N::Coordinates &&
                      closingAt(g + 3);
    if (!line && !area) return;
    bool header = false;
    tuples(bytes(), [&](double lon, double lat, double alt) {
      float altitude = 0;
      // tuples() cannot be stopped from here, so after an error the remaining tuples are passed
      // over one by one.
      if (!error.isEmpty() || !single(alt, altitude)) return;
      // Only a line that yields a point gets a header.
      if (!header) {
        header = true;
        std::int32_t at = TrackCount;
        Add_Track_Header(at);
        // Style 17 marks the track as an area; finishPlacemark tests for it to choose between the
        // line and the area colour.
        if (area) TrackStyle[size_t(TrackCount)] = 17;
        if (firstTrack_ == 0) firstTrack_ = TrackCount;
      }
      exchange::From_Wgs84(lat, lon);
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(PointCount);
      PointLat[k] = lat;
      PointLon[k] = lon;
      PointAltitude[k] = altitude;
      PointTime[k] = 0;
      PointOwner[k] = TrackCount;
      // The entry after the last point has owner 0, which is how the end of the last track is
      // recognised.
      PointOwner[k + 1] = 0;
    });
  }

  bool colour(const QString& t, std::int32_t& out) {
    bool ok = false;
    // The last six digits are the colour and the alpha before them is dropped: 7f00ff00 gives
    // 00ff00, which is 65280.
    const std::uint32_t v = t.right(6).toUInt(&ok, 16);
    if (!ok || t.size() < 1) {
      error = QStringLiteral("Not a colour: ") + t;
      return false;
    }
    out = std::int32_t(v);
    return true;
  }

  void finishPlacemark() {
    const QString wpt = (size_t(13) < UIText.size() ? UIText[13] : QStringLiteral("Wpt")).toUpper();
    if (firstWaypoint_ != 0) {
      // A placemark may have added several waypoints, and they all get the same name, comment and
      // time.
      for (std::int32_t i = firstWaypoint_; i <= WaypointCount; ++i) {
        const size_t k = size_t(i);
        if (!name_.isEmpty()) {
          WaypointName[k] = name_.left(255);
          WaypointStyleIndex[k] = 1;
        } else {
          // Unnamed waypoints are numbered by their index: waypoint 7 with the word Wpt becomes
          // WPT007.
          WaypointName[k] = wpt + vb::Format(i, QStringLiteral("000"), true);
          WaypointStyleIndex[k] = 2;
        }
        if (!description_.isEmpty()) {
          WaypointComment[k] = description_.left(255);
          // Set after the name's value, so a description decides the style index whether or not
          // there is a name.
          WaypointStyleIndex[k] = 3;
        }
        if (!time_.isEmpty()) WaypointTime[k] = Parse_ISO_Time(time_);
      }
    }
    if (firstTrack_ != 0) {
      QString url = styleUrl_;
      // The reference is written with a leading mark, as in #road, while the id is plain road.
      if (url.size() > 1) url.remove(0, 1);
      if (!url.isEmpty()) {
        // The lookup happens when the placemark closes, so it finds the styles registered up to
        // then. A style that is found replaces colours and width together, its empty values
        // included.
        const auto it = byId_.constFind(url);
        if (it != byId_.constEnd()) {
          const KmlStyle& st = styles_[size_t(*it)];
          lineColor_ = st.LineColor;
          polyColor_ = st.PolyColor;
          width_ = st.Width;
        }
      }
      for (std::int32_t t = firstTrack_; t <= TrackCount; ++t) {
        const size_t k = size_t(t);
        if (!name_.isEmpty()) TrackName[k] = name_.left(255);
        std::int32_t c = 0;
        if (TrackStyle[k] < 17) {
          if (!lineColor_.isEmpty() && colour(lineColor_, c)) TrackColour[k] = c;
          // Widths of 0 and 1 leave the style given by the track header.
          if (width_ > 1) TrackStyle[k] = 2;
        } else if (!polyColor_.isEmpty() && colour(polyColor_, c)) {
          TrackColour[k] = c;
        }
      }
    }
  }

  void overlay() {
    const XmlName l2 = name(2);
    if (l2 == N::Description) {
      if (closingAt(2) && !bytes().empty()) overlayDescription_ = text();
    } else if (l2 == N::Icon) {
      if (name(3) == N::Href && closingAt(3)) overlayHref_ = text();
    } else if (l2 == N::LatLonBox && closingAt(3)) {
      const XmlName l3 = name(3);
      const double v = vb::Val(text());
      if (l3 == N::North) north_ = v;
      else if (l3 == N::South) south_ = v;
      else if (l3 == N::West) west_ = v;
      else if (l3 == N::East) east_ = v;
    }
    if (!closingAt(1) || overlayHref_.isEmpty()) return;
    // Only a plain file name beside the KML file is opened: no folders, no addresses.
    const QString href = overlayHref_.trimmed();
    // The name is appended to folder_, so anything that could lead out of that folder is refused.
    // The colon rules out drive letters and address schemes.
    const bool plain = !href.isEmpty() && href != QLatin1String(".") && href != QLatin1String("..") && !href.contains(u'/') &&
                       !href.contains(u'\\') && !href.contains(u':');
    if (plain) {
      double north = north_, west = west_, south = south_, east = east_;
      // The north-west and south-east corners are converted as two points, because the datum shift
      // depends on the position.
      exchange::From_Wgs84(north, west);
      exchange::From_Wgs84(south, east);
      // The image takes its slot before it is loaded, and the slot is given back below when
      // loading fails.
      ImageCount = std::int16_t(ImageCount + 1);
      Grow_Image_Arrays();
      const size_t k = size_t(ImageCount);
      ImageWest[k] = float(west);
      ImageNorth[k] = float(north);
      // The absolute value keeps the size positive when the file has its edges the wrong way
      // round.
      ImageWidth[k] = float(std::fabs(east - west));
      ImageHeight[k] = float(std::fabs(north - south));
      if (Add_Background_Image(west, north, east, south, folder_ + href, overlayDescription_, false)) {
        imagesAdded = true;
      } else {
        ImageCount = std::int16_t(std::max(0, ImageCount - 1));
      }
    }
    Reset_KML_Fields(2);
  }

  // Bit 1 empties the placemark's fields, bit 2 the overlay's.
  void Reset_KML_Fields(int mode) {
    if (mode & 1) {
      name_.clear();
      description_.clear();
      styleUrl_.clear();
      lineColor_.clear();
      polyColor_.clear();
      time_.clear();
      width_ = 0;
      firstWaypoint_ = firstTrack_ = 0;
    }
    if (mode & 2) {
      overlayDescription_.clear();
      overlayHref_.clear();
      north_ = south_ = east_ = west_ = 0;
    }
  }

 public:
  bool imagesAdded = false;

 private:
  QString folder_;
  // Set anew at each end tag; the helpers below End_Element rely on it during that call.
  xmlSaxClass* s_ = nullptr;
  int closing_ = 0, b_ = 0;
  std::vector<KmlStyle> styles_;
  // Style id to index in styles_.
  QHash<QString, int> byId_;
  QString name_, description_, styleUrl_, lineColor_, polyColor_, time_;
  std::int16_t width_ = 0;
  std::int32_t firstWaypoint_ = 0, firstTrack_ = 0;
  QString overlayDescription_, overlayHref_;
  double north_ = 0, south_ = 0, east_ = 0, west_ = 0;
};

}  // namespace

ReadResult Read_Document(const QString& path, std::int64_t fileLength) {
  ReadResult result;
  QString folder = QFileInfo(path).absolutePath();
  // KmlHandling joins folder and file name without a separator, so the slash must be there.
  if (!folder.endsWith(u'/')) folder += u'/';
  KmlHandling handling(folder);
  xmlSaxClass sax;
  sax.XmlType = 2;
  sax.fileLen = Xml_Progress_Length(path, fileLength);
  sax.ShowProgressBar = -1;
  sax.progress = [](double percent) { textfile::Progress::Report(percent); };
  // The parser gets just the address, so handling has to live as long as the parse; it is declared
  // before sax and therefore destroyed after it.
  sax.kindHandling = &handling;
  sax.ClearBuffer();
  const SaxResult r = Sax_Parse_File(path, sax);
  // Copied before the result is judged, because images added before a fault stay in the data and
  // the caller must know of them.
  result.imagesAdded = handling.imagesAdded;
  // A fault met by the parser takes precedence over a value refused by the handling, and it alone
  // brings a line number.
  if (!r.ok) {
    result.ok = false;
    result.error = r.line > 0 ? QStringLiteral("%1 (line %2, column %3)").arg(r.message).arg(r.line).arg(r.column) : r.message;
    result.damaged = r.damaged;
    result.line = r.line;
    result.reason = r.message;
  } else if (!handling.error.isEmpty()) {
    result.ok = false;
    result.error = handling.error;
    result.reason = handling.error;
    result.damaged = true;  // a value no KML file may hold
  }
  return result;
}

}  // namespace kml
