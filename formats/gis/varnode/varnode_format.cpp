/*
 * Converts between the lines of a Varnode text map and waypoints and tracks. Read takes the
 * sections strictly in order, [DEF], [Punkte], [Orte], [Linien], [Flaechen], and builds a Staging
 * without adding to the loaded data; Write goes the other way, straight from the global arrays.
 * Positions are stored as degrees times Unit, and lines and areas as a start position followed by
 * steps. Type codes and zoom levels can travel as S and Z tags inside comments and names, where
 * Write looks for them before it works out a value itself.
 */
#include "formats/gis/varnode/varnode_format.h"

#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "formats/gis/varnode/varnode_sym.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace varnode {

namespace {

// Quotes go out after trimming, so spaces inside them survive, while a comma inside a quoted text
// will count as a separator.
QString Clean(const QString& line) { return line.trimmed().remove(u'"'); }

QStringList Fields(const QString& line) {
  if (!line.contains(u',')) return {};
  return line.split(u',');
}

double Value(const QString& field) {
  const double v = vb::Val(field);
  return std::isfinite(v) ? v : 0;
}

bool Fits32(double v) { return std::fabs(v) <= 2147483647.0; }

QString Hex(std::int64_t v) { return QString::number(std::uint32_t(std::int32_t(v)), 16).toUpper(); }

// The text is the seventh field and whatever follows it; commas that split it come back as full
// stops, so a,b reads as a.b.
QString Text_From(const QStringList& f) { return f.mid(6).join(u'.'); }

// Zoom levels 0 to 4 become display limits and anything else becomes 0. Zoom_Of_Size maps these
// limits back, so level 2 gives 30 on import and 2 again on export.
float Limit_Of_Zoom(double zoom) {
  if (zoom == 0) return 3;
  if (zoom == 1) return 10;
  if (zoom == 2) return 30;
  if (zoom == 3) return 70;
  if (zoom == 4) return 100;
  return 0;
}

// Halves go to the even neighbour, 2.5 to 2, and values outside the 32-bit range stop at its ends,
// since casting them directly would be undefined.
std::int32_t Rounded(double v) {
  const double r = vb::RoundEven(v);
  return r > 2147483647.0 ? std::numeric_limits<std::int32_t>::max()
                          : r < -2147483648.0 ? std::numeric_limits<std::int32_t>::min() : std::int32_t(r);
}

bool Header(const QString& clean, const char* name) { return clean.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

// Turns an encoded point of interest into fields separated by semicolons. For POI0500000$Inn$# the
// text starts after the first $, the marker $# closes the field Inn, and the four markers that are
// absent still add their semicolons, so that fields keep their places. The group 05 is added as 2,
// which gives Inn;;;;;;2. Text without a $ far enough in comes back unchanged.
QString Decode_Poi(const QString& c) {
  // Positions here are 1-based, as the layout counts them.
  const qsizetype dollar = c.indexOf(u'$');
  qsizetype start = dollar + 2;
  if (dollar < 0 || start <= 10) return c;
  QString s;
  for (const char* marker : {"$#", "$&", "$%", "$!", "$@"}) {
    const qsizetype found = c.indexOf(QLatin1String(marker), start - 1);
    if (found >= 0) {
      s += c.mid(start - 1, found - (start - 1));
      start = found + 3;
    }
    s += u';';
  }
  const qsizetype last = c.indexOf(QLatin1String("$*"), start - 1);
  if (last >= 0) s += c.mid(start - 1, last - (start - 1));
  bool ok = false;
  switch (c.mid(3, 2).toInt(&ok, 16)) {
    case 1: s += QStringLiteral(";1"); break;
    case 5: s += QStringLiteral(";2"); break;
    case 9: s += QStringLiteral(";3"); break;
    case 13: s += QStringLiteral(";4"); break;
    default: break;
  }
  return s.isEmpty() ? c : s;
}

// Returns false when a section heading up to [Flaechen] is missing or is the last line of the
// file; staged may then be partly filled and is not to be used.
bool Read(const std::vector<QString>& lines, bool addTags, Staging& staged) {
  staged = Staging();
  const size_t n = lines.size();
  size_t i = 0;
  while (i < n && !Header(Clean(lines[i]), "[DEF]")) ++i;
  if (i >= n) return false;
  ++i;
  QString title;
  double north = 0, south = 0, east = 0, west = 0;
  bool found = false;
  while (i < n) {
    const QString line = Clean(lines[i++]);
    if (Header(line, "[PUNKTE]")) {
      found = true;
      break;
    }
    const QStringList f = Fields(line);
    if (f.size() < 2) continue;
    const QString key = f[0].toUpper();
    // Keys are matched by containment, so Max Nord= is found through NORD. A bound that does not
    // appear stays 0.
    if (key.contains(QLatin1String("TEXT"))) title = f.size() > 2 ? f[1].trimmed() + u';' + f[2].trimmed() : f[1].trimmed();
    if (key.contains(QLatin1String("NORD"))) north = Value(f[1]);
    if (key.contains(QLatin1String("SUED"))) south = Value(f[1]);
    if (key.contains(QLatin1String("OST"))) east = Value(f[1]);
    if (key.contains(QLatin1String("WEST"))) west = Value(f[1]);
  }
  if (!found || i >= n) return false;
  {
    StagedTrack background;
    background.name = title;
    background.style = 17;
    background.colour = BackgroundColour;
    // The corners run south-west, south-east, north-east, north-west and back to the first, which
    // closes the outline. This track stays at the front of the list; the background tag and the
    // final clean-up rely on it.
    background.lat = {south, south, north, north, south};
    background.lon = {west, east, east, west, west};
    staged.tracks.push_back(std::move(background));
  }

  textfile::Progress progress{double(n)};
  size_t reported = 0;
  const auto advance = [&] {
    progress.Advance(double(i - reported));
    reported = i;
  };
  // Points, then places.
  for (int kind = 0; kind <= 1; ++kind) {
    found = false;
    while (i < n) {
      advance();
      const QString line = Clean(lines[i++]);
      if (Header(line, kind == 0 ? "[ORTE]" : "[LINIEN]")) {
        found = true;
        break;
      }
      const QStringList f = Fields(line);
      if (f.size() < 7) continue;
      const double lat = Value(f[1]), lon = Value(f[2]), type = Value(f[3]), zoom = Value(f[4]);
      if (!Fits32(lat) || !Fits32(lon) || !Fits32(type)) continue;
      StagedWaypoint w;
      w.name = f[0].left(255);
      w.lat = lat / Unit;
      w.lon = lon / Unit;
      w.comment = Text_From(f);
      if (kind == 0 && w.comment.startsWith(QLatin1String("POI"))) w.comment = Decode_Poi(w.comment);
      // Kept within 0 to 5 because the import adds it to the index of the first size style.
      w.zoom = std::int16_t(std::clamp(vb::RoundEven(zoom), 0.0, 5.0));
      const std::int32_t code = Rounded(type);
      std::int32_t style = 0, colour = 0;
      w.icon = Varnode_Sym(1, code, style, colour, kind);
      if (addTags) w.comment += QStringLiteral("<S=&H") + Hex(code) + QStringLiteral("><Z=") + f[4].trimmed() + u'>';
      staged.waypoints.push_back(std::move(w));
    }
    if (!found || i >= n) return false;
  }

  // Lines, then areas.
  for (int kind = 2; kind <= 3; ++kind) {
    const QChar startLetter = kind == 2 ? u'L' : u'F';
    bool open = false;  // a start line was taken and its steps follow
    double runLat = 0, runLon = 0;
    found = false;
    QString pending;  // a start line found while passing over the background
    while (i < n || !pending.isEmpty()) {
      QString line;
      bool skipTypeTest = false;
      if (!pending.isEmpty()) {
        line = pending;
        pending.clear();
        skipTypeTest = true;
      } else {
        advance();
        line = Clean(lines[i++]);
      }
      if (Header(line, kind == 2 ? "[FLAECHEN]" : "[ENDEDB]")) {
        found = true;
        break;
      }
      const QStringList f = Fields(line);
      if (f.size() < 3) continue;
      if (f[0].startsWith(startLetter)) {
        // Cleared before the checks, so that the steps of a rejected start line are dropped
        // instead of being added to the object before it.
        open = false;
        if (f.size() < 5) continue;
        const double lat = Value(f[1]), lon = Value(f[2]), type = Value(f[3]);
        if (!Fits32(lat) || !Fits32(lon) || !Fits32(type)) continue;
        const std::int32_t code = Rounded(type);
        // An area line handed over in pending is not tested again, so a second outline of the
        // background type right after the first is kept as an ordinary area.
        if (kind == 3 && !skipTypeTest && code == BackgroundType) {
          if (addTags) staged.tracks.front().name += QStringLiteral("<S=&H4B><Z=") + f[4].trimmed() + u'>';
          // The background comes from [DEF]; its own outline is passed over.
          while (i < n) {
            const QString& raw = lines[i++];
            if (raw.startsWith(QLatin1String("\"F")) || raw.startsWith(u'F')) {
              // i is already past this line, so it is handed to the outer loop, whose condition
              // also looks at pending in case this was the last line.
              pending = Clean(raw);
              break;
            }
            if (Header(raw.trimmed(), "[ENDEDB]")) {
              found = true;
              break;
            }
          }
          if (found) break;
          continue;
        }
        StagedTrack t;
        std::int32_t style = 0, colour = 0;
        Varnode_Sym(1, code, style, colour, kind);
        t.style = std::int16_t(style & 0xFFFF);
        t.colour = colour;
        t.name = Text_From(f).trimmed();
        if (kind == 3 && colour == BorderColour) {
          const qsizetype mark = t.name.indexOf(QLatin1String("[1D]"), 0, Qt::CaseInsensitive);
          // What follows [1D] moves into an F tag, which Write turns back; Park[1D]42 becomes Park
          // with an F tag of 42.
          if (mark >= 0 && mark + 4 < t.name.size())
            t.name = t.name.left(mark) + QStringLiteral("<F=") + t.name.mid(mark + 4) + u'>';
          // Style 5 with this colour is how Write recognises a border area, although its other
          // areas have style 17 or more.
          t.style = 5;
        }
        // Grey objects keep their type code even without addTags, so that Write can take it from
        // the tag instead of looking it up by style and colour.
        if (colour == GreyColour || addTags) t.name += QStringLiteral("<S=&H") + Hex(code) + u'>';
        const double zoom = Value(f[4]);
        t.limit = Limit_Of_Zoom(zoom);
        if (addTags) t.name += QStringLiteral("<Z=") + f[4].trimmed() + u'>';
        if (kind == 3 && (colour == BackgroundColour || colour == BorderColour)) t.limit = 0;
        runLat = lat;
        runLon = lon;
        t.lat.push_back(runLat / Unit);
        t.lon.push_back(runLon / Unit);
        staged.tracks.push_back(std::move(t));
        open = true;
        continue;
      }
      if (!open) continue;
      const double dLat = Value(f[1]), dLon = Value(f[2]);
      if (!Fits32(dLat) || !Fits32(dLon)) continue;
      // Steps are added up in file units and divided only when stored, so the divisions leave no
      // error that builds up along a line.
      runLat += dLat;
      runLon += dLon;
      staged.tracks.back().lat.push_back(runLat / Unit);
      staged.tracks.back().lon.push_back(runLon / Unit);
    }
    // Lines must be ended by [Flaechen] with something after it; a map that stops without [EndeDB]
    // is still accepted.
    if (kind == 2 && (!found || i >= n)) return false;
    if (kind == 3) break;
  }
  // An object of one point is no line; the background always has its five.
  staged.tracks.erase(std::remove_if(staged.tracks.begin() + 1, staged.tracks.end(),
                                     [](const StagedTrack& t) { return t.lat.size() < 2; }),
                      staged.tracks.end());
  return true;
}

// ---- writer ----

namespace {

struct Item {
  std::int32_t index;
  std::int32_t code;
};

// O, C and O00001 count as places, Oslo does not; the labels that Write gives to places are
// therefore recognised again after an import.
bool Is_Place(const QString& name) {
  if (name.isEmpty() || (name[0] != u'O' && name[0] != u'C')) return false;
  return name.size() == 1 || name[1].isDigit();
}

std::int16_t Display_Kind(std::int16_t style) {
  return style >= 1 && size_t(style) < WaypointStyles.size() ? WaypointStyles[size_t(style)].DisplayMode : 0;
}

float Style_Size(std::int16_t style) {
  return style >= 1 && size_t(style) < WaypointStyles.size() ? WaypointStyles[size_t(style)].DisplayLimit : 0;
}

// Limits between two levels take the higher level, so 50 gives 3. A size of 0 has to be tested
// first, or it would pass as 3 or less and give level 0.
std::int32_t Zoom_Of_Size(double size) {
  if (size == 0) return 5;
  if (size <= 3) return 0;
  if (size <= 10) return 1;
  if (size <= 30) return 2;
  if (size <= 70) return 3;
  if (size <= 100) return 4;
  return 5;
}

// The tag's value read as a number; -1 when absent.
double Tag_Value(QChar letter, QString text) {
  // text is a copy because Find_Tag takes the tag out of what it is given; stored names and
  // comments keep theirs.
  const QString v = Find_Tag(letter, text);
  return v == QLatin1String("-1") ? -1 : Value(v);
}

std::int32_t Zoom_Of(const QString& text, double size) {
  const double z = Tag_Value(u'Z', text);
  return z >= 0 && z <= 9 ? std::int32_t(z) : Zoom_Of_Size(size);
}

// The comment as written (before any POI encoding).
QString Prepared_Text(std::int32_t i) {
  QString text = WaypointComment[size_t(i)];
  Find_Tag(u'Z', text);
  if (Display_Kind(WaypointStyleIndex[size_t(i)]) == 1) text.clear();
  if (!text.isEmpty()) {
    text = Get_First_Line(text);
    text.remove(u',');
    Remove_Accents(text, false);
  }
  return text;
}

bool Is_Poi(std::int32_t i) {
  QString text = WaypointComment[size_t(i)];
  Find_Tag(u'S', text);
  if (Display_Kind(WaypointStyleIndex[size_t(i)]) == 1) text.clear();
  return text.contains(u';');
}

// A usable S tag wins over the icon. Places accept 0 to 127 and points 0 to 32767; anything else,
// a missing tag with its -1 included, falls back to the icon's code.
std::int32_t Waypoint_Code(std::int32_t i, int kind) {
  const double tag = Tag_Value(u'S', WaypointComment[size_t(i)]);
  if (tag >= 0 && tag <= (kind == 1 ? 127 : 32767)) return std::int32_t(tag);
  std::int32_t style = 0, colour = 0;
  return Varnode_Sym(0, WaypointIcon[size_t(i)], style, colour, kind);
}

// The result lies in one of the two accepted ranges in every case: 19456 becomes 12032, and an
// unlisted code becomes 11268.
std::int32_t Remap_Poi(std::int32_t code) {
  if ((code >= 8192 && code <= 12543) || (code >= 25600 && code <= 26367)) return code;
  switch (code) {
    case 19456: return 12032;
    case 20224: return 12289;
    case 21248: return 11526;
    case 21504: return 11529;
    default: return 11268;
  }
}

// The reverse of Decode_Poi. Inn;;;;;;2 has seven parts: Inn is followed by its marker $#, the
// five empty parts are skipped, and the seventh, 2, gives code 05, so position 1 yields
// POI0500000$Inn$#. A pValue other than 0 overrides the seventh part, and without either the code
// is 01.
QString Poi_Text(const QString& prepared, std::int32_t position, std::int32_t pValue) {
  std::vector<QString> parts;
  const std::int32_t count = Split_Text(prepared, parts, u';');
  if (count == 0) return prepared;
  static const char* markers[6] = {"$#", "$&", "$%", "$!", "$@", "$*"};
  QString result;
  for (std::int32_t j = 1; j <= std::min(count, 6); ++j) {
    const QString& p = parts[size_t(j)];
    if (p.isEmpty()) continue;
    if (j == 1) result += u'$';
    result += p + QLatin1String(markers[j - 1]);
  }
  if (!result.startsWith(u'$')) result.prepend(u'$');
  double group = count == 7 ? (pValue != 0 ? pValue : Value(parts[7])) : (pValue != 0 ? pValue : 1);
  QString code = QStringLiteral("01");
  if (group == 2 || group == 5) code = QStringLiteral("05");
  else if (group == 3 || group == 9) code = QStringLiteral("09");
  else if (group == 4 || group == 13) code = QStringLiteral("0D");
  return QStringLiteral("POI") + code + vb::Format(position - 1, QStringLiteral("00000"), true) + result;
}

QString Quoted(const QString& s) { return u'"' + s + u'"'; }

std::int32_t Units(double degrees) { return Rounded(degrees * Unit); }

bool Has_Position(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

QString Track_Text(QString name) {
  Find_Tag(u'Z', name);
  name.remove(u',');
  Remove_Accents(name, false);
  return name;
}

}  // namespace

// Measures runs of neighbouring points with the same owner. The strict comparison keeps the first
// of equally long tracks; without track points both result and owner are 0.
std::int32_t Longest_Track(std::int32_t& owner) {
  const std::int32_t points = Track_Point_Count();
  std::int32_t best = 0;
  owner = 0;
  for (std::int32_t p = 1; p <= points;) {
    std::int32_t e = p;
    while (e + 1 <= points && PointOwner[size_t(e + 1)] == PointOwner[size_t(p)]) ++e;
    if (e - p + 1 > best) {
      best = e - p + 1;
      owner = PointOwner[size_t(p)];
    }
    p = e + 1;
  }
  return best;
}

// Gives the first point of the first track that has an area style and the background colour, or 0
// when there is none. Comparing with the owner before p makes sure that p starts its track.
std::int32_t Background_Start() {
  const std::int32_t points = Track_Point_Count();
  for (std::int32_t p = 1; p < PointCount && p <= points; ++p) {
    const std::int32_t o = PointOwner[size_t(p)];
    if (o >= 1 && o <= TrackCount && TrackStyle[size_t(o)] >= 17 && TrackColour[size_t(o)] == BackgroundColour &&
        PointOwner[size_t(p - 1)] != o)
      return p;
  }
  return 0;
}

// Takes off the last four characters whatever they are: map.txt gives map.img, while a name of
// four or fewer is left as it is.
QString Image_Name(const QString& path) {
  const QString name = QFileInfo(path).fileName().trimmed();
  return name.size() > 4 ? name.left(name.size() - 4) + QStringLiteral(".img") : name;
}

QByteArray Write(const QString& imageName, std::int32_t background) {
  const std::int32_t owner = PointOwner[size_t(background)];
  std::int32_t end = background;
  while (end + 1 <= PointCount && PointOwner[size_t(end + 1)] == owner) ++end;
  double north = -1e300, south = 1e300, east = -1e300, west = 1e300;
  for (std::int32_t p = background; p <= end; ++p) {
    north = std::max(north, PointLat[size_t(p)]);
    south = std::min(south, PointLat[size_t(p)]);
    east = std::max(east, PointLon[size_t(p)]);
    west = std::min(west, PointLon[size_t(p)]);
  }
  // Each call converts one corner in place, north-west and then south-east, so latitude and
  // longitude must stay paired this way.
  exchange::To_Wgs84(north, west);
  exchange::To_Wgs84(south, east);
  QString backgroundName = TrackName[size_t(owner)];
  // Has to come before the title is taken, since it also removes the tag from backgroundName.
  const QString pTag = Find_Tag(u'P', backgroundName);
  const QString title = backgroundName.trimmed();

  // Places apart; the others plain or points of interest, each list in waypoint order.
  std::vector<Item> plain, pois, places;
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    if (!Has_Position(WaypointLat[size_t(i)], WaypointLon[size_t(i)])) continue;
    if (Is_Place(WaypointName[size_t(i)])) {
      places.push_back({i, Waypoint_Code(i, 1)});
      continue;
    }
    const std::int32_t code = Waypoint_Code(i, 0);
    if (Is_Poi(i)) pois.push_back({i, Remap_Poi(code)});
    else plain.push_back({i, code});
  }
  // Points of interest by group, then comment; equal ones keep their order. The user's
  // waypoints are not moved.
  std::stable_sort(pois.begin(), pois.end(), [](const Item& a, const Item& b) {
    // The group is the code divided by 256: 11526 and 11529 both give 45 and are ordered by
    // comment.
    if (a.code / 256 != b.code / 256) return a.code / 256 < b.code / 256;
    return WaypointComment[size_t(a.index)] < WaypointComment[size_t(b.index)];
  });
  const std::int32_t pValue = !pois.empty() && pTag != QLatin1String("-1") ? std::int32_t(Value(pTag)) : 0;

  exchange::TextOut out;
  out.Line(Quoted(QStringLiteral("[DEF]")));
  out.Line(Quoted(QStringLiteral("Name=")) + u',' + Quoted(imageName));
  out.Line(Quoted(QStringLiteral("Text=")) + u',' + Quoted(title));
  out.Line(Quoted(QStringLiteral("Max Nord=")) + u',' + exchange::General(north));
  out.Line(Quoted(QStringLiteral("Max Sued=")) + u',' + exchange::General(south));
  out.Line(Quoted(QStringLiteral("Max Ost =")) + u',' + exchange::General(east));
  out.Line(Quoted(QStringLiteral("Max West=")) + u',' + exchange::General(west));
  out.Line(QString());
  out.Line(Quoted(QStringLiteral("[Punkte]")));
  const auto waypointLine = [&](const QString& first, const Item& it, const QString& text) {
    double lat = WaypointLat[size_t(it.index)], lon = WaypointLon[size_t(it.index)];
    exchange::To_Wgs84(lat, lon);
    const std::int32_t zoom = Zoom_Of(WaypointComment[size_t(it.index)], Style_Size(WaypointStyleIndex[size_t(it.index)]));
    out.Line(Quoted(first) + u',' + QString::number(Units(lat)) + u',' + QString::number(Units(lon)) + u',' +
             QString::number(it.code) + u',' + QString::number(zoom) + u',' + Quoted(QStringLiteral("FFFFFF")) + u',' +
             Quoted(text.trimmed()));
  };
  std::int32_t counter = 0;
  for (const Item& it : plain)
    waypointLine(QStringLiteral("P") + vb::Format(++counter, QStringLiteral("0000"), true) + u' ', it, Prepared_Text(it.index));
  counter = 0;
  for (const Item& it : pois) {
    ++counter;
    waypointLine(QStringLiteral("P") + vb::Format(counter, QStringLiteral("0000"), true) + u'$', it,
                 Poi_Text(Prepared_Text(it.index), counter, pValue));
  }
  out.Line(QString());
  out.Line(Quoted(QStringLiteral("[Orte]")));
  counter = 0;
  for (const Item& it : places)
    waypointLine(QStringLiteral("O") + vb::Format(++counter, QStringLiteral("00000"), true), it, Prepared_Text(it.index));

  const std::int32_t trackPoints = Track_Point_Count();
  const auto isBorder = [](std::int32_t o) { return TrackStyle[size_t(o)] == 5 && TrackColour[size_t(o)] == BorderColour; };
  for (int kind = 2; kind <= 3; ++kind) {
    out.Line(QString());
    out.Line(Quoted(kind == 2 ? QStringLiteral("[Linien]") : QStringLiteral("[Flaechen]")));
    std::int32_t starts = 0, steps = 0;
    double runLat = 0, runLon = 0;
    for (std::int32_t p = 1; p <= trackPoints; ++p) {
      const std::int32_t o = PointOwner[size_t(p)];
      if (o < 1 || o > TrackCount) continue;
      const bool area = TrackStyle[size_t(o)] >= 17 || isBorder(o);
      if (area != (kind == 3)) continue;
      double lat = PointLat[size_t(p)], lon = PointLon[size_t(p)];
      exchange::To_Wgs84(lat, lon);
      const double uLat = lat * Unit, uLon = lon * Unit;
      if (PointOwner[size_t(p - 1)] != o) {
        const QString& name = TrackName[size_t(o)];
        const double tag = Tag_Value(u'S', name);
        const bool tagged = tag >= 0 && tag <= 127;
        std::int32_t code;
        if (tagged) {
          code = std::int32_t(tag);
        } else {
          // A border area carries style 5, so 17 is given for the lookup, the lowest style that
          // this function treats as an area.
          std::int32_t style = isBorder(o) ? 17 : TrackStyle[size_t(o)], colour = TrackColour[size_t(o)];
          code = Varnode_Sym(0, 0, style, colour, kind);
        }
        bool changed = false;
        // Only the chosen background may keep this type, because Read passes over the first area
        // that has it; others become type 1.
        if (kind == 3 && code == BackgroundType && p != background) {
          code = 1;
          changed = true;
        }
        QString text = Track_Text(name);
        const bool green = kind == 3 && !changed &&
                           ((!tagged && TrackColour[size_t(o)] == BorderColour) || (tagged && code == BorderType));
        if (green) {
          QString cut = name;
          const QString f = Find_Tag(u'F', cut);
          if (f != QLatin1String("-1")) {
            cut.remove(u',');
            Remove_Accents(cut, false);
            text = cut + QStringLiteral("[1D]") + f;
          }
        }
        runLat = Rounded(uLat);
        runLon = Rounded(uLon);
        steps = 0;
        out.Line(Quoted((kind == 2 ? QStringLiteral("L") : QStringLiteral("F")) + vb::Format(++starts, QStringLiteral("00000"), true)) +
                 u',' + QString::number(std::int64_t(runLat)) + u',' + QString::number(std::int64_t(runLon)) + u',' +
                 QString::number(code) + u',' + QString::number(Zoom_Of(name, TrackDisplayLimit[size_t(o)])) + u',' +
                 Quoted(QStringLiteral("FFFFFF")) + u',' + Quoted(text));
        continue;
      }
      // The difference is taken from the rounded running position, not from the exact previous
      // point, so errors do not add up. At 10.4, 20.8 and 31.2 units the start is 10, then steps
      // of 11 and 10 reach 31; rounding each step of 10.4 alone would end at 30.
      const std::int32_t dLat = Rounded(uLat - runLat), dLon = Rounded(uLon - runLon);
      runLat += dLat;
      runLon += dLon;
      out.Line(Quoted(QStringLiteral("D") + vb::Format(++steps, QStringLiteral("00000"), true)) + u',' + QString::number(dLat) +
               u',' + QString::number(dLon));
    }
  }
  out.Line(Quoted(QStringLiteral("[EndeDB]")));
  return out.Bytes();
}

}  // namespace varnode
