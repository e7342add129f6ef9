/*
 * Parses and writes the MapInfo text pair: a graphics file with the shapes and an attribute file
 * with one line per object. Reading walks the bytes line by line, takes the delimiter and
 * coordinate system from the header, then stages waypoints and tracks with their raw file
 * coordinates and leaves the conversion to the caller. The two files are matched by order alone,
 * so both directions have to keep one attribute line for each object. Writing goes through the
 * global data arrays, brings positions to WGS 84 and fills two byte buffers.
 */
#include "formats/gis/mif/mif_format.h"

#include "core/colours.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "formats/gis/mif/mif_symbols.h"
#include "platform/ansi.h"
#include "platform/vb.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace mif {

// Counts the lines in advance, because Parse uses the total to bound the counts it reads. CR, LF
// and the pair CR LF each end one line, and a last line without an ending counts too, so "a\r\nb"
// has two. The reader keeps pointers into bytes, which must outlive it and every view it hands
// out.
LineReader::LineReader(const QByteArray& bytes) : pos_(bytes.constData()), end_(bytes.constData() + bytes.size()) {
  for (const char* p = pos_; p < end_; ++p) {
    if (*p != '\r' && *p != '\n') continue;
    ++count_;
    if (*p == '\r' && p + 1 < end_ && p[1] == '\n') ++p;
  }
  if (!bytes.isEmpty() && bytes.back() != '\r' && bytes.back() != '\n') ++count_;
}

// Finds the line at pos_ without consuming it: next_ is the text without its ending, after_ the
// start of the following line. The ending is measured as in the constructor, otherwise Taken and
// Count would drift apart.
void LineReader::Find_Next() {
  const char* p = pos_;
  while (p < end_ && *p != '\r' && *p != '\n') ++p;
  next_ = std::string_view(pos_, size_t(p - pos_));
  if (p < end_) p += (*p == '\r' && p + 1 < end_ && p[1] == '\n') ? 2 : 1;
  after_ = p;
}

std::string_view LineReader::Peek() {
  if (At_End()) return {};
  // A null after_ means the line has not been searched for yet, so repeated peeks cost one search.
  if (!after_) Find_Next();
  return next_;
}

std::string_view LineReader::Take() {
  const std::string_view line = Peek();
  // At the end an empty line is returned and taken_ stays, so Taken never passes Count and their
  // difference cannot wrap.
  if (!At_End()) {
    pos_ = after_;
    // Marks the found line as used up, so the next Peek searches again from the new position.
    after_ = nullptr;
    ++taken_;
  }
  return line;
}

namespace {

QString Text_Of(std::string_view line) { return ansi::toUnicode(line); }

// The blanks QString::simplified and trimmed take, as Windows-1252 bytes (0xA0 is the
// no-break space).
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\xA0'; }

// The keyword of a line: up to its first blank, in capitals (object kinds are ASCII words);
// an indented line has none.
std::string Keyword_Of(std::string_view line) {
  const size_t blank = line.find(' ');
  std::string k(line.substr(0, blank == std::string_view::npos ? line.size() : blank));
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // A line of one word is no keyword unless it is NONE, the object kind that has no numbers after
  // it.
  if (blank == std::string_view::npos) return k == "NONE" ? k : std::string();
  return k;
}

// A number of a coordinate line: read straight from the bytes when the token is a plain
// decimal number, as Val reads it otherwise.
double Number_Of(std::string_view token) {
  double v = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  // The whole token must be used up, or the fast result is dropped. "12.5" passes, while "+5" goes
  // to Val because from_chars takes no leading plus.
  if (r.ec == std::errc() && r.ptr == token.data() + token.size()) return v;
  return vb::Val(Text_Of(token));
}

// Reads the first two blank-separated tokens and ignores the rest. A missing number becomes 0, as
// does one that is not finite, which from_chars can deliver for "inf" or "nan".
void Coordinate(std::string_view line, double& x, double& y) {
  std::string_view tokens[2];
  int found = 0;
  size_t k = 0;
  while (found < 2) {
    while (k < line.size() && Blank(line[k])) ++k;
    if (k >= line.size()) break;
    const size_t start = k;
    while (k < line.size() && !Blank(line[k])) ++k;
    tokens[found++] = line.substr(start, k - start);
  }
  x = found > 0 ? Number_Of(tokens[0]) : 0;
  y = found > 1 ? Number_Of(tokens[1]) : 0;
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
}

bool Is_Object(const QString& k) {
  static const QStringList kinds = {QStringLiteral("PLINE"), QStringLiteral("REGION"), QStringLiteral("LINE"),
                                    QStringLiteral("POINT"), QStringLiteral("ARC"), QStringLiteral("TEXT"),
                                    QStringLiteral("RECT"), QStringLiteral("ROUNDRECT"), QStringLiteral("ELLIPSE"),
                                    QStringLiteral("MULTIPOINT"), QStringLiteral("NONE")};
  return !k.isEmpty() && kinds.contains(k);
}

std::int32_t Whole(const QString& text) { return vb::CLngClamped(vb::Val(text)); }

// A count from the file: a positive whole number no larger than what is left.
bool Count(const QString& token, std::int64_t left, std::int64_t& count) {
  // Each counted point or section needs at least one line of its own, so a count above the lines
  // left cannot be true. Refusing it here keeps a damaged file from asking for huge arrays: with
  // 40 lines left, 41 fails, as do 0 and 12.5.
  const double v = vb::Val(token);
  if (!std::isfinite(v) || v != std::floor(v) || v < 1 || v > double(left)) return false;
  count = std::int64_t(v);
  return true;
}

// The list inside "Clause (a,b,c)" when the line is that clause.
bool Clause(const QString& line, const char* name, QStringList& parts) {
  // Capitals serve the comparison alone; the parts come from the line as it stands. "    Pen
  // (2,2,255)" gives "2", "2" and "255".
  const QString t = line.trimmed().toUpper();
  if (!t.startsWith(QLatin1String(name))) return false;
  const qsizetype open = line.indexOf(u'(');
  if (open < 0) return false;
  QString inside = line.mid(open + 1);
  inside.chop(1);
  parts = inside.split(u',');
  return true;
}


// Takes off at most one quote at each end. A string that is a single quote is empty after the
// first step, hence the second test.
QString Unquote(QString s) {
  if (!s.isEmpty() && s.endsWith(u'"')) s.chop(1);
  if (!s.isEmpty() && s.startsWith(u'"')) s.remove(0, 1);
  return s;
}

// Name and comment of one attribute line, quoted fields that held the delimiter joined.
void Attributes(const QString& line, QChar delimiter, const ReadOptions& o, QString& name, QString& comment) {
  std::vector<QString> parts;
  std::int32_t count = Split_Text(line, parts, delimiter);
  // Split_Text fills parts from index 1, so field 0 is parts[1]. A line too short for both chosen
  // fields leaves name and comment empty, and Parse falls back to its own naming.
  if (count < o.commentField + 1 || count < o.nameField + 1) return;
  const std::int32_t given = count;
  // The bound j < count keeps parts[j + 1] in range while joining shortens the list. With a comma
  // as delimiter, "Oak, north" in quotes arrives as two pieces and is joined to "Oak north", since
  // the delimiter is not put back.
  for (std::int32_t j = 1; j <= given && j < count; ++j) {
    const QString& p = parts[size_t(j)];
    if (p.startsWith(u'"') && !p.endsWith(u'"')) {
      parts[size_t(j)] += parts[size_t(j) + 1];
      parts.erase(parts.begin() + j + 1);
      --count;
    }
  }
  const auto part = [&](std::int32_t field) {
    const std::int32_t k = field + 1;
    return k >= 1 && k <= count ? Unquote(parts[size_t(k)]) : QString();
  };
  name = part(o.nameField);
  comment = part(o.commentField);
}

}  // namespace

void Staging::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  minX = minY = maxX = maxY = 0;
  bool first = true;
  const auto take = [&](double x, double y) {
    // The first point sets all four limits. Starting from the zeros would pull the origin into the
    // extent of a file that lies far from it. Without points the zeros remain.
    if (first) {
      minX = maxX = x;
      minY = maxY = y;
      first = false;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (const StagedWaypoint& w : waypoints) take(w.x, w.y);
  for (const StagedTrack& t : tracks)
    for (size_t k = 0; k < t.x.size(); ++k) take(t.x[k], t.y[k]);
}

// The first importable object decides for the whole file which kind the attribute window is asked
// about. Other kinds, such as TEXT or ARC, are passed over, and a mixed file is still read in full
// by Parse.
FirstKind First_Scan(const QByteArray& mif) {
  LineReader lines(mif);
  while (!lines.At_End()) {
    const std::string k = Keyword_Of(lines.Take());
    if (k == "POINT") return FirstKind::Points;
    if (k == "REGION" || k == "PLINE" || k == "LINE") return FirstKind::Tracks;
  }
  return FirstKind::None;
}

bool Parse(const QByteArray& mifBytes, const QByteArray& midBytes, const ReadOptions& o, Staging& staged) {
  staged = Staging();
  LineReader mif(mifBytes), mid(midBytes);
  const size_t n = mif.Count();
  // Tab holds unless the header names another delimiter.
  QChar delimiter = u'\t';
  bool data = false;
  while (!mif.At_End()) {
    const QString t = Text_Of(mif.Take()).trimmed();
    const QString up = t.toUpper();
    if (up.startsWith(QLatin1String("DATA"))) {
      data = true;
      break;
    }
    if (up.startsWith(QLatin1String("DELIMITER"))) {
      const qsizetype q = t.indexOf(u'"', 8);
      // The delimiter is the character right after the opening quote, which must not be the last
      // one of the line.
      if (q >= 0 && q < t.size() - 1) delimiter = t[q + 1];
    } else if (up.startsWith(QLatin1String("COORDSYS"))) {
      staged.coordSys = t;
    }
  }
  // Without a DATA line there are no objects to read; the file counts as read, with nothing
  // staged.
  if (!data) return true;

  textfile::Progress progress{double(n)};
  size_t reported = 0;
  // Tracks take their name from the comment field; the name field serves waypoints. The made-up
  // number counts the tracks of this file, so the third one is "Track 0003".
  const auto newTrack = [&](const QString& comment) {
    StagedTrack t;
    if (o.attributes && !comment.isEmpty())
      t.name = comment;
    else if (o.alwaysNameTracks)
      t.name = QStringLiteral("Track ") + vb::Format(double(staged.tracks.size() + 1), QStringLiteral("0000"), true);
    t.colour = o.trackColour;
    t.style = o.trackStyle;
    staged.tracks.push_back(std::move(t));
  };
  const auto left = [&] { return std::int64_t(n - mif.Taken()); };
  // The next line as text, when there is one: the clauses after an object.
  const auto next = [&](QString& line) {
    if (mif.At_End()) return false;
    line = Text_Of(mif.Peek());
    return true;
  };

  while (!mif.At_End()) {
    progress.Advance(double(mif.Taken() - reported));
    reported = mif.Taken();
    const std::string_view view = mif.Take();
    const std::string kind = Keyword_Of(view);
    const QString k = QString::fromLatin1(kind.data(), qsizetype(kind.size()));
    // Anything that does not open an object is skipped, which also passes over clauses that are
    // not read here.
    if (!Is_Object(k)) continue;
    const QString line = Text_Of(view);
    QString name, comment;
    // Has to come before the kinds are told apart: objects that give nothing still own an
    // attribute line, and leaving it would shift the names of all that follow.
    if (o.attributes && !mid.At_End()) Attributes(Text_Of(mid.Take()), delimiter, o, name, comment);

    if (k == QLatin1String("POINT")) {
      StagedWaypoint w;
      const size_t blank = view.find(' ');
      Coordinate(view.substr(blank == std::string_view::npos ? view.size() : blank + 1), w.x, w.y);
      // Numbering goes on from the waypoints already in the data. With 12 of them, the first
      // unnamed point becomes "Waypt13"; above 9999 the prefix shortens, as in "Way10000".
      const std::int64_t number = std::int64_t(o.waypointsBefore) + std::int64_t(staged.waypoints.size()) + 1;
      const QString digits = QString::number(number);
      w.name = (name.isEmpty() ? (number > 9999 ? QStringLiteral("Way") : QStringLiteral("Waypt")) + digits : name).left(255);
      w.comment = (comment.isEmpty() ? QStringLiteral("Waypoint ") + digits : comment).left(255);
      w.icon = o.waypointIcon;
      w.style = o.waypointStyle;
      w.time = o.now;
      // The symbol clause is optional: a line that is not one stays for the next object.
      QStringList parts;
      QString clause;
      if (next(clause) && Clause(clause, "SYMBOL", parts)) {
        mif.Take();
        std::int32_t unused = 0;
        // The value is clamped before the cast, so a large number cannot wrap round to another
        // symbol. The mode 1 turns a file symbol into an icon; the writer uses 0 for the opposite
        // way.
        if (parts.size() > 2) w.icon = MifSymbolHelper(1, std::int16_t(std::clamp(Whole(parts[0]), -32768, 32767)), unused);
      }
      staged.waypoints.push_back(std::move(w));
      continue;
    }

    // One object may give several tracks. This index marks where they begin, so the pen and brush
    // below reach all of them and none from earlier objects.
    const size_t firstTrack = staged.tracks.size();
    const bool region = k == QLatin1String("REGION");
    if (k == QLatin1String("LINE")) {
      const QStringList t = line.simplified().split(u' ', Qt::SkipEmptyParts);
      const auto at = [&](int j) { return j < t.size() ? vb::Val(t[j]) : 0.0; };
      newTrack(comment);
      StagedTrack& track = staged.tracks.back();
      track.x = {at(1), at(3)};
      track.y = {at(2), at(4)};
    } else if (k == QLatin1String("PLINE") || region) {
      const QStringList t = line.simplified().split(u' ', Qt::SkipEmptyParts);
      const bool multiple = t.size() > 1 && t[1].compare(QLatin1String("MULTIPLE"), Qt::CaseInsensitive) == 0;
      const bool single = !region && !multiple;
      // The count stands after the keyword (after "Multiple"), or alone on the next line.
      QString countText = t.size() > (multiple ? 2 : 1) ? t.last() : QString();
      if (countText.isEmpty() && !multiple) {
        if (mif.At_End()) return false;
        countText = Text_Of(mif.Take()).trimmed();
      }
      std::int64_t count = 0;
      if (!Count(countText, left(), count)) return false;
      // A single line has its point count already; for the others the count is the number of
      // sections, each opening with a count of its own.
      const std::int64_t sections = single ? 1 : count;
      for (std::int64_t s = 0; s < sections; ++s) {
        std::int64_t points = count;
        if (!single) {
          if (mif.At_End()) return false;
          const QStringList first = Text_Of(mif.Take()).simplified().split(u' ', Qt::SkipEmptyParts);
          // left() is asked anew for each section, as the lines of the earlier ones are gone by
          // now.
          if (first.isEmpty() || !Count(first[0], left(), points)) return false;
        }
        newTrack(comment);
        StagedTrack& track = staged.tracks.back();
        // Styles from 17 up are areas, the same border the writer uses to tell regions from lines.
        // A region without a brush keeps this one.
        if (region) track.style = 17;
        track.x.resize(size_t(points));
        track.y.resize(size_t(points));
        // points is no larger than the lines left, so Take cannot run out inside this loop.
        for (std::int64_t p = 0; p < points; ++p) Coordinate(mif.Take(), track.x[size_t(p)], track.y[size_t(p)]);
      }
    } else {
      continue;  // kinds that take their attribute line and give nothing
    }

    // Pen, and for a region the brush; neither is required.
    int border = 0;
    QStringList parts;
    QString clause;
    if (next(clause) && Clause(clause, "PEN", parts)) {
      mif.Take();
      if (parts.size() > 2) {
        const std::int32_t width = Whole(parts[0]), pattern = Whole(parts[1]);
        // The file orders red and blue the other way round than the program does; the writer swaps
        // them back.
        const std::int32_t colour = Swap_Red_Blue(Whole(parts[2]));
        for (size_t t = firstTrack; t < staged.tracks.size(); ++t) {
          staged.tracks[t].colour = colour;
          staged.tracks[t].style = Pen_Style(width, pattern, staged.tracks[t].style);
        }
        // A pen of width 0 or of pattern 1 gives no border.
        border = width != 0 && pattern != 1 ? 1 : 0;
      }
    }
    if (region && next(clause) && Clause(clause, "BRUSH", parts)) {
      mif.Take();
      if (parts.size() >= 2) {
        const std::int32_t pattern = Whole(parts[0]);
        const std::int32_t colour = Swap_Red_Blue(Whole(parts[1]));
        for (size_t t = firstTrack; t < staged.tracks.size(); ++t) {
          StagedTrack& track = staged.tracks[t];
          track.style = Brush_Style(pattern);
          // track.colour still holds the pen's colour here, so this comparison must come before
          // the brush colour replaces it. Pattern 2 in the same colour as the pen drops the
          // border.
          if (pattern == 2 && colour == track.colour) border = 0;
          // Pattern 1 brings no colour of its own, so the track keeps the one from the pen.
          if (pattern != 1) track.colour = colour;
          // Area styles come in pairs without and with a border: 17 with a visible pen becomes 18.
          // Styles below 17 are left alone.
          if (track.style >= 17) track.style = std::int16_t(track.style + border);
        }
      }
    }
  }
  return true;
}

// Gives 0 for a number the table lacks, which MifCoordSys takes as a datum the user has to name.
// The number 104 in the writer's header maps to 217, so an exported file is read back with the
// datum it was written in.
std::int16_t Library_Datum(std::int32_t mapInfoDatum) {
  static const std::map<std::int32_t, std::int16_t> table = {
      {1, 5},     {2, 8},     {3, 10},    {4, 12},    {5, 18},    {6, 23},    {7, 26},    {8, 27},    {9, 29},
      {10, 28},   {11, 30},   {12, 31},   {13, 32},   {14, 34},   {15, 35},   {16, 37},   {17, 40},   {18, 41},
      {19, 42},   {20, 43},   {21, 44},   {22, 45},   {23, 46},   {24, 47},   {25, 50},   {26, 51},   {27, 52},
      {28, 64},   {29, 69},   {30, 71},   {31, 72},   {34, 74},   {35, 76},   {37, 79},   {38, 80},   {39, 81},
      {40, 88},   {41, 83},   {42, 90},   {43, 92},   {44, 93},   {45, 94},   {46, 95},   {47, 96},   {48, 99},
      {49, 101},  {50, 102},  {51, 103},  {52, 105},  {53, 189},  {54, 106},  {55, 107},  {56, 108},  {57, 110},
      {58, 112},  {59, 114},  {60, 113},  {61, 115},  {62, 132},  {63, 116},  {64, 119},  {65, 120},  {66, 123},
      {67, 126},  {68, 129},  {69, 130},  {70, 127},  {71, 128},  {72, 135},  {74, 136},  {75, 143},  {76, 144},
      {77, 254},  {78, 150},  {79, 153},  {80, 156},  {81, 157},  {82, 167},  {83, 171},  {84, 173},  {85, 174},
      {86, 175},  {87, 176},  {88, 185},  {89, 186},  {90, 187},  {91, 188},  {92, 199},  {93, 204},  {94, 160},
      {96, 206},  {97, 261},  {98, 211},  {99, 212},  {100, 262}, {103, 234}, {104, 217}, {105, 218}, {106, 219},
      {107, 221}, {109, 251}, {110, 239}, {114, 257}, {118, 11},  {119, 13},  {120, 33},  {121, 38},  {122, 53},
      {123, 48},  {124, 49},  {125, 70},  {126, 73},  {127, 77},  {128, 78},  {129, 84},  {130, 85},  {131, 86},
      {132, 88},  {133, 89},  {134, 91},  {135, 97},  {136, 100}, {137, 111}, {138, 104}, {139, 142}, {141, 158},
      {142, 159}, {145, 190}, {146, 184}, {147, 205}, {149, 213}, {1000, 222}, {1001, 172}, {1002, 221}, {1011, 258}};
  const auto it = table.find(mapInfoDatum);
  return it == table.end() ? 0 : it->second;
}

CoordSys Parse_CoordSys(const QString& line) {
  CoordSys c;
  if (line.isEmpty()) return c;
  const QStringList p = line.split(u',');
  // Case and repeated blanks are evened out before the comparison. "CoordSys Earth Projection 1,
  // 104" splits into this head and the datum number 104.
  const QString head = p[0].trimmed().toUpper().simplified();
  const auto datum = [&] {
    std::int16_t d = 0;
    // Text that does not fit a 16-bit number gives 0, as an unlisted datum does.
    return vb::CInt(vb::Val(p[1]), d) ? Library_Datum(d) : std::int16_t(0);
  };
  if (head == QLatin1String("COORDSYS EARTH PROJECTION 1")) {
    if (p.size() >= 2) c.datum = datum();
    c.kind = CoordSys::Kind::Geographic;
    return c;
  }
  // Any other projection stays Unknown, and the user is asked for the system instead.
  if (head != QLatin1String("COORDSYS EARTH PROJECTION 8")) return c;
  if (p.size() >= 3) c.datum = datum();
  if (p.size() < 8) return c;
  const QString unit = p[2].trimmed();
  const double meridian = vb::Val(p[3]), origin = vb::Val(p[4]), scale = vb::Val(p[5]);
  // The unit stands in quotes, so its second character must be m and a third must close the quote.
  // "m" passes, while "mi" and "mm" are refused because later steps count in metres.
  if (unit.size() < 2 || unit[1] != u'm' || (unit.size() > 2 && unit[2] != u'"')) return c;
  // Written as a negated range test, so a value that is not a number fails it too.
  if (!(meridian >= -180 && meridian <= 180 && origin >= -90 && origin <= 90 && scale >= 0.8 && scale <= 1.2)) return c;
  c.kind = CoordSys::Kind::TransverseMercator;
  c.centralMeridian = meridian;
  c.originLatitude = origin;
  c.scale = scale;
  c.falseEasting = vb::Val(p[6]);
  c.falseNorthing = vb::Val(p[7]);
  // The false origin has no range to be tested against, but it must be finite, or the user grid
  // could not be set up from it.
  if (!std::isfinite(c.falseEasting) || !std::isfinite(c.falseNorthing)) c.kind = CoordSys::Kind::Unknown;
  return c;
}

// ---- writer ----

namespace {

QString Number(double v) { return vb::CStr(v, true); }
QString Fixed(double v, const char* pattern) { return vb::Format(v, QString::fromLatin1(pattern), true); }
// Fields are written without quotes, so a comma inside a name would shift the columns after it:
// "Oak, north" becomes "Oak north".
QString Clean(const QString& s) { return s.trimmed().remove(u','); }

QString Date_Text(std::int32_t seconds) {
  // UtcOffsetMinutes is taken off the stored time, so an offset of 120 moves it back by 7200
  // seconds. The result is cut to the 25 characters its column declares.
  const QDateTime when = Seconds_To_DateTime(seconds).addSecs(-std::int64_t(UtcOffsetMinutes) * 60);
  return General_Date_Text(QDateTime(when.date(), when.time())).left(25);
}

// The columns listed here have to match, in number and order, the fields Write joins for that
// type: ten for waypoints, six for lines and areas. The delimiter must likewise stay the comma
// used there.
void Header(exchange::TextOut& out, int type) {
  out.Line(QStringLiteral("Version 300"));
  out.Line(QStringLiteral("Charset \"WindowsLatin1\""));
  out.Line(QStringLiteral("Delimiter \",\""));
  out.Line(QStringLiteral("CoordSys Earth Projection 1, 104"));
  if (type == 0) {
    for (const char* l : {"Columns 10", "  ID Decimal (4, 0)", "  NAME Char(255)", "  COMMENTS Char(255)",
                          "  ICON Decimal (3, 0)", "  ALTITUDE Decimal (9,3)", "  DATE Char(25)", "  ROTATION Decimal(3,0)",
                          "  DSPL Decimal(2,0)", "  LONGITUDE Decimal(10,7)", "  LATITUDE Decimal(10,7)"})
      out.Line(QString::fromLatin1(l));
  } else {
    for (const char* l : {"Columns 6", "  ID Decimal (4, 0)", "  NAME Char(255)", "  COLOR Decimal (10,0)",
                          "  STYLE Decimal (3, 0)", "  SCALE Decimal (7,3)", "  DATE Char(25)"})
      out.Line(QString::fromLatin1(l));
  }
  out.Line(QStringLiteral("Data"));
  out.Line(QString());
}

bool Has_Position(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

}  // namespace

// Type 0 writes waypoints, 1 lines and routes, 2 areas. The caller's buffers are filled at the
// end, so they stay untouched when nothing qualifies.
bool Write(int type, QByteArray& mifBytes, QByteArray& midBytes) {
  exchange::TextOut mifOut, midOut;
  Header(mifOut, type);
  int objects = 0;
  textfile::Progress progress{double(type == 0 ? WaypointCount : PointCount)};
  if (type == 0) {
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      progress.Advance(1);
      const size_t k = size_t(i);
      double lat = WaypointLat[k], lon = WaypointLon[k];
      // A waypoint without a position has nothing to draw.
      if (!Has_Position(lat, lon)) continue;
      exchange::To_Wgs84(lat, lon);
      std::int32_t colour = 0;
      // The mode 0 turns an icon into a file symbol and fills colour, which is 0 beforehand.
      const std::int16_t shape = MifSymbolHelper(0, WaypointIcon[k], colour);
      mifOut.Line(QStringLiteral("Point ") + Number(lon) + QLatin1Char(' ') + Number(lat));
      mifOut.Line(QStringLiteral("    Symbol(%1,%2,%3)").arg(shape).arg(colour).arg(Symbol_Size(shape)));
      double altitude = WaypointAltitude[k];
      // Any unit other than metres is written in feet, so a stored 30.48 gives 100.
      if (AltitudeUnitName != QLatin1String("m")) altitude /= 0.3048;
      const std::int16_t style = WaypointStyleIndex[k];
      // A style number outside the table, or 0, is written as display mode 0.
      const int kind = style >= 1 && size_t(style) < WaypointStyles.size() ? WaypointStyles[size_t(style)].DisplayMode : 0;
      // The order is that of the columns in Header. The first field is the waypoint's own number,
      // so skipped waypoints leave gaps. Text angles are kept in tenths, so 450 is written as 045.
      const QStringList fields = {QString::number(i),
                                  Clean(WaypointName[k]),
                                  Clean(WaypointComment[k]),
                                  Fixed(WaypointIcon[k], "000"),
                                  Fixed(altitude, "000000.000"),
                                  Date_Text(WaypointTime[k]),
                                  Fixed(WaypointTextAngle[k] / 10.0, "000"),
                                  Fixed(kind, "00"),
                                  Fixed(lon, "000.0000000"),
                                  Fixed(lat, "000.0000000")};
      midOut.Line(fields.join(u','));
      ++objects;
    }
  } else {
    // Route points follow the track points in the same arrays, so this count is what turns a point
    // index into a route stop index below.
    const std::int32_t trackPoints = Track_Point_Count();
    std::int32_t p = 1;
    while (p <= PointCount) {
      const std::int32_t owner = PointOwner[size_t(p)];
      std::int32_t end = p;
      while (end + 1 <= PointCount && PointOwner[size_t(end + 1)] == owner) ++end;
      const std::int32_t first = p, count = end - p + 1;
      progress.Advance(double(count));
      // Moved on before the tests below, so that a skipped run cannot be met again.
      p = end + 1;
      const bool route = Is_Route_Owner(owner);
      const bool header = !route && owner >= 1 && owner <= TrackCount;
      if (!route && !header) continue;
      const std::int16_t style = route ? 0 : TrackStyle[size_t(owner)];
      // A route has no style of its own and goes with the lines; styles from 17 up go with the
      // areas.
      if (type == 1 ? (!route && style >= 17) : (route || style < 17)) continue;
      // MapInfo takes no line of one point and no region under three.
      if (count < (type == 1 ? 2 : 3)) continue;
      // Counted after all skips, as the number is also the ID on the attribute line and has to
      // keep step with the graphics file.
      ++objects;
      QString name;
      std::int32_t colour;
      if (route) {
        // With 100 track points, a route run that starts at point 101 takes its name from stop 1.
        // An index outside the stops gives an empty name.
        const std::int32_t record = first - trackPoints;
        name = record >= 1 && size_t(record) < RouteStops.size() ? RouteStops[size_t(record)].RouteName : QString();
        // Routes have no stored colour; the last digit of the distance from RouteOwnerBase picks
        // one of ten, so they repeat after ten routes.
        colour = Palette_Colour(TrackColourTable[size_t((owner - RouteOwnerBase) % 10)]);
        midOut.Line(QString::number(objects) + QLatin1Char(',') + Clean(name) + QStringLiteral(",0,0,0,00/00/00 00:00:00"));
      } else {
        name = TrackName[size_t(owner)];
        colour = TrackColour[size_t(owner)];
        // The track's date is that of its first point.
        midOut.Line(QString::number(objects) + QLatin1Char(',') + Clean(name) + QLatin1Char(',') + QString::number(colour) +
                    QLatin1Char(',') + QString::number(style) + QLatin1Char(',') +
                    Fixed(TrackDisplayLimit[size_t(owner)], "000000.000") + QLatin1Char(',') + Date_Text(PointTime[size_t(first)]));
      }
      if (type == 1) {
        mifOut.Line(QStringLiteral("Pline ") + QString::number(count));
      } else {
        // A region is written as one section, so its section count is fixed and the point count
        // follows on a line of its own, as Parse expects.
        mifOut.Line(QStringLiteral("Region 1"));
        mifOut.Line(QStringLiteral("   ") + QString::number(count));
      }
      for (std::int32_t q = first; q < first + count; ++q) {
        double lat = PointLat[size_t(q)], lon = PointLon[size_t(q)];
        // Works on copies, so the stored points keep the program's datum.
        exchange::To_Wgs84(lat, lon);
        mifOut.Line(Number(lon) + QLatin1Char(' ') + Number(lat));
      }
      const std::int32_t fileColour = Swap_Red_Blue(colour);
      const PenOf pen = type == 1 ? Line_Pen(style) : Area_Pen(style);
      // A style whose pen is black writes colour 0 here; the track's own colour then shows in the
      // brush.
      mifOut.Line(QStringLiteral("    Pen(%1,%2,%3)").arg(pen.width).arg(pen.pattern).arg(pen.blackPen ? 0 : fileColour));
      if (type == 2) mifOut.Line(QStringLiteral("    Brush(%1,%2)").arg(Area_Brush(style)).arg(fileColour));
    }
  }
  // Reports that no object of this kind was there to write, and the export stops before any file
  // is made.
  if (objects == 0) return false;
  mifBytes = mifOut.Bytes();
  midBytes = midOut.Bytes();
  return true;
}

}  // namespace mif
