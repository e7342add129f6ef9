/*
 * Builds and parses DXF text, a sequence of two-line pairs: a group code and its value. Write puts
 * out a Drawing in the fixed order of header, tables, blocks and entities, with numbers formatted
 * by Append_Number. Reading goes through Pairs, a cursor over the bytes, and ReadDxfPair, which
 * moves it to the next pair that matters in a given mode. Read_Header and Read_Entities each make
 * their own pass from the first byte. If an entity breaks off, Read_Entities returns with the
 * items collected up to there.
 */
#include "formats/gis/dxf/dxf_format.h"

#include "platform/ansi.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace dxf {

namespace {

void line(QByteArray& out, const char* text) {
  out += text;
  out += "\r\n";
}

void number(QByteArray& out, double v, int digits = 15) {
  Append_Number(out, v, digits);
  out += "\r\n";
}

// A line break inside the value would end it early and shift the pairing of codes and values in
// the rest of the file. CR LF is replaced first, so that it gives one blank and not two.
void text(QByteArray& out, const QString& t) {
  QString one = t;
  one.replace(QLatin1String("\r\n"), QLatin1String(" "));
  one.replace(u'\r', u' ');
  one.replace(u'\n', u' ');
  out += ansi::fromUnicode(one);
  out += "\r\n";
}

}  // namespace

// Writes a blank or a minus, then the digits without trailing zeros and without a zero before the
// point: 1234.5 gives " 1234.5" and 0.5 gives " .5". Very large and very small values get an
// exponent.
void Append_Number(QByteArray& out, double value, int digits) {
  if (value == 0.0) {
    out += " 0";
    return;
  }
  // Infinity and NaN would give a text without an exponent part, which the parsing below relies on
  // finding.
  if (!std::isfinite(value)) {
    out += " 0";
    return;
  }
  char buffer[64];
  // One digit before the point and digits - 1 after it make exactly the wanted number of
  // significant digits. Seven suit a float: 0.1f, as a double about 0.10000000149, comes out as
  // .1.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  std::string_view s(buffer, size_t(r.ptr - buffer));
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const size_t e = s.find('e');
  int exponent = 0;
  // from_chars takes a minus but no plus, so a plus is stepped over.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
  char mantissa[40];
  int n = 0;
  // Leaves the bare digits: 1.23450e+03 becomes 12345 with the exponent 3. At least one digit
  // stays.
  for (size_t k = 0; k < e; ++k)
    if (s[k] != '.') mantissa[n++] = s[k];
  while (n > 1 && mantissa[n - 1] == '0') --n;
  out += negative ? '-' : ' ';
  // With 7 digits, 12345678 has the exponent 7 and becomes 1.234568E+07; 0.00001 has the exponent
  // -5 and becomes 1E-05.
  if (exponent >= digits || exponent < -4) {
    out += mantissa[0];
    if (n > 1) {
      out += '.';
      out.append(mantissa + 1, n - 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  } else if (exponent >= 0) {
    // The number of digits before the point. 1200 has the digits 12 and whole 4, so two zeros are
    // added; 1234.5 gets its point after the fourth digit.
    const int whole = exponent + 1;
    if (n <= whole) {
      out.append(mantissa, n);
      for (int k = n; k < whole; ++k) out += '0';
    } else {
      out.append(mantissa, whole);
      out += '.';
      out.append(mantissa + whole, n - whole);
    }
  } else {
    // 0.00025 has the digits 25 and the exponent -4, so three zeros follow the point.
    out += '.';
    for (int k = 0; k < -exponent - 1; ++k) out += '0';
    out.append(mantissa, n);
  }
}

// Looks for an exact match of the colour, whose lowest byte is red: 255 is pure red and gives 1,
// 65535 is yellow and gives 2. A colour outside the table gives 7, not its nearest neighbour.
int DxfLayerColor(std::int32_t colour) {
  struct Row {
    int r, g, b, dxf;
  };
  static constexpr Row table[] = {
      {255, 128, 128, 4},  {255, 128, 64, 30},  {0, 64, 0, 128},    {255, 255, 128, 50}, {0, 255, 0, 3},
      {0, 64, 64, 118},    {128, 255, 128, 81}, {0, 128, 128, 137}, {0, 0, 128, 152},    {0, 255, 128, 91},
      {0, 64, 128, 176},   {0, 0, 64, 178},     {128, 255, 255, 131}, {128, 128, 255, 171}, {64, 0, 64, 209},
      {0, 128, 255, 150},  {128, 0, 64, 246},   {64, 0, 128, 196},  {255, 128, 192, 231}, {255, 0, 128, 230},
      {128, 128, 0, 54},   {255, 128, 255, 221}, {128, 0, 0, 236},  {128, 128, 64, 56},  {255, 0, 0, 1},
      {255, 128, 0, 30},   {128, 128, 128, 8},  {255, 255, 0, 2},   {0, 128, 0, 106},    {64, 128, 128, 137},
      {128, 255, 0, 90},   {0, 128, 64, 114},   {192, 192, 192, 9}, {0, 255, 64, 100},   {0, 0, 255, 5},
      {255, 255, 159, 51}, {0, 255, 255, 4},    {0, 0, 160, 174},   {204, 204, 0, 153},  {0, 128, 192, 150},
      {128, 0, 128, 226},  {113, 126, 142, 165}, {128, 128, 192, 155}, {128, 0, 255, 192}, {0, 183, 0, 93},
      {255, 0, 255, 6},    {64, 0, 0, 208},     {255, 194, 166, 31}, {128, 64, 64, 246},  {128, 64, 0, 244},
      {202, 199, 233, 161}};
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  for (const Row& row : table)
    if (row.r == r && row.g == g && row.b == b) return row.dxf;
  return 7;
}

QByteArray Write(const Drawing& d) {
  QByteArray out;
  size_t vertices = 0;
  for (const Polyline& p : d.polylines) vertices += p.vertices.size();
  out.reserve(qsizetype(2048 + vertices * 64 + d.markers.size() * 400));
  // Without layers everything goes to layer 0, which a drawing has without a table entry.
  const char* tracks = d.layers ? "TRACKLOGS" : "0";
  const char* routes = d.layers ? "ROUTES" : "0";
  const char* circles = d.layers ? "WAYPOINTS1" : "0";
  const char* points = d.layers ? "WAYPOINTS2" : "0";
  const char* comments = d.layers ? "COMMENTS" : "0";
  for (const char* l : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$LUPREC", " 70"}) line(out, l);
  line(out, d.geographic ? "12" : "2");
  line(out, "  9");
  line(out, "$LIMMIN");
  line(out, " 10");
  number(out, d.xmin);
  line(out, " 20");
  number(out, d.ymin);
  line(out, "  9");
  line(out, "$LIMMAX");
  line(out, " 10");
  number(out, d.xmax);
  line(out, " 20");
  number(out, d.ymax);
  line(out, "  9");
  line(out, "$EXTMIN");
  line(out, " 10");
  number(out, d.xmin);
  line(out, " 20");
  number(out, d.ymin);
  line(out, " 30");
  number(out, d.zmin, 7);
  line(out, "  9");
  line(out, "$EXTMAX");
  line(out, " 10");
  number(out, d.xmax);
  line(out, " 20");
  number(out, d.ymax);
  line(out, " 30");
  number(out, d.zmax, 7);
  line(out, "  9");
  line(out, "$TEXTSIZE");
  line(out, " 40");
  number(out, d.textHeight);
  // The last code 0 stays open: its value is the SECTION that comes next. Both branches below
  // therefore start with SECTION and end with an open code 0 again.
  for (const char* l : {"  0", "ENDSEC", "  0"}) line(out, l);
  if (d.layers) {
    // The 6 is the number of layers listed below and has to change with that list.
    for (const char* l : {"SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  70", "6"}) line(out, l);
    for (const char* name : {"TRACKLOGS", "ROUTES", "WAYPOINTS1", "WAYPOINTS2", "COMMENTS", "NAMES"}) {
      for (const char* l : {"  0", "LAYER", "  2"}) line(out, l);
      line(out, name);
      for (const char* l : {"  6", "CONTINUOUS", " 70", "0", " 62"}) line(out, l);
      // The names are there for whoever wants them, switched off.
      line(out, std::strcmp(name, "NAMES") == 0 ? "-7" : "7");
    }
    for (const char* l : {"  0", "ENDTAB", "  0", "ENDSEC", "  0"}) line(out, l);
  } else {
    for (const char* l : {"SECTION", "  2", "TABLES", "  0", "ENDSEC", "  0"}) line(out, l);
  }
  for (const char* l : {"SECTION", "  2", "BLOCKS", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}) line(out, l);
  for (const Polyline& p : d.polylines) {
    line(out, "  0");
    line(out, "POLYLINE");
    line(out, "  8");
    line(out, p.route ? routes : tracks);
    line(out, " 66");
    line(out, "1");
    // A negative colour writes no group 62, and the polyline takes the colour of its layer.
    if (p.colour >= 0) {
      line(out, " 62");
      number(out, p.colour);
    }
    for (const Vertex& v : p.vertices) {
      for (const char* l : {"  0", "VERTEX", "  8", "0", " 10"}) line(out, l);
      number(out, v.x);
      line(out, " 20");
      number(out, v.y);
      line(out, " 30");
      number(out, v.z, 7);
    }
    for (const char* l : {"  0", "SEQEND", "  8", "0"}) line(out, l);
  }
  const double h = d.textHeight;
  for (const Marker& m : d.markers) {
    // The text starts one text height beside the position, and the circle's radius is half that
    // height: with a height of 50 the circle reaches 25 and the text begins at 50.
    auto label = [&](const char* layer, const QString& value, float angle) {
      for (const char* l : {"  0", "TEXT", "  8"}) line(out, l);
      line(out, layer);
      line(out, " 62");
      number(out, m.colour);
      line(out, " 10");
      number(out, m.x + h);
      line(out, " 20");
      number(out, m.y);
      line(out, " 30");
      number(out, m.z, 7);
      line(out, " 40");
      number(out, h);
      line(out, " 1");
      text(out, value);
      line(out, " 50");
      number(out, angle, 7);
    };
    // Name and comment start at the same spot, so the name is written just when it has its own,
    // switched-off layer.
    if (d.layers) label("NAMES", m.name, m.angle);
    label(comments, m.comment, m.commentAngle);
    for (const char* l : {"  0", "CIRCLE", "  8"}) line(out, l);
    line(out, circles);
    line(out, " 62");
    number(out, m.colour);
    line(out, " 10");
    number(out, m.x);
    line(out, "20");
    number(out, m.y);
    line(out, "30");
    number(out, m.z, 7);
    line(out, " 40");
    number(out, h / 2);
    for (const char* l : {"  0", "POINT", "  8"}) line(out, l);
    line(out, points);
    line(out, " 10");
    number(out, m.x);
    line(out, "20");
    number(out, m.y);
    line(out, "30");
    number(out, m.z, 7);
  }
  for (const char* l : {"  0", "ENDSEC", "  0", "EOF"}) line(out, l);
  return out;
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

// A Z (altitude) is a single; one beyond its range is no altitude, never an infinite one.
float zValue(double v) {
  const float f = static_cast<float>(v);
  return std::isfinite(v) && std::isfinite(f) ? f : 0.f;
}

// Pairs of lines: a group code and its value. Lines end at CR LF, CR or LF.
class Pairs {
 public:
  explicit Pairs(const QByteArray& bytes) : p_(bytes.constData()), end_(bytes.constData() + bytes.size()), begin_(p_) {}
  int code = 0;
  std::string_view value;  // trailing blanks removed

  qint64 position() const { return p_ - begin_; }
  // An odd last line makes no pair: the result is false, and code and value keep the former pair.
  // Blanks in front of a value stay.
  bool next() {
    std::string_view c, v;
    if (!lineOf(c) || !lineOf(v)) return false;
    code = leadingInt(c);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    value = v;
    return true;
  }
  bool is(const char* word) const { return value == word; }

  // from_chars accepts neither leading blanks nor a plus, so both are skipped first. A value that
  // can't be read, is out of range or is not finite counts as 0.
  static double number(std::string_view v) {
    size_t k = 0;
    while (k < v.size() && (v[k] == ' ' || v[k] == '\t')) ++k;
    if (k < v.size() && v[k] == '+') ++k;
    double out = 0;
    const auto r = std::from_chars(v.data() + k, v.data() + v.size(), out);
    return r.ec == std::errc() && std::isfinite(out) ? out : 0;
  }

 private:
  bool lineOf(std::string_view& out) {
    if (p_ >= end_) return false;
    const char* s = p_;
    while (p_ < end_ && *p_ != '\r' && *p_ != '\n') ++p_;
    out = std::string_view(s, size_t(p_ - s));
    if (p_ < end_) {
      if (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n') ++p_;
      ++p_;
    }
    return true;
  }
  static int leadingInt(std::string_view c) {
    size_t k = 0;
    while (k < c.size() && (c[k] == ' ' || c[k] == '\t')) ++k;
    bool negative = false;
    if (k < c.size() && (c[k] == '-' || c[k] == '+')) negative = c[k++] == '-';
    // Digits are taken while the value is below 100000000, so it stays under a billion and fits an
    // int. Without digits the code is 0.
    long v = 0;
    while (k < c.size() && c[k] >= '0' && c[k] <= '9' && v < 100000000) v = v * 10 + (c[k++] - '0');
    return int(negative ? -v : v);
  }
  const char* p_;
  const char* end_;
  const char* begin_;
};

bool isEntity(const Pairs& p) {
  if (p.code != 0) return false;
  for (const char* w : {"LWPOLYLINE", "POLYLINE", "LINE", "SPLINE", "POINT", "TEXT", "MTEXT"})
    if (p.is(w)) return true;
  return false;
}

// Reads pairs, two lines at a time, until a pair of interest to the mode comes.
enum class Mode { Header, Entities, Vertices, Coordinates };
// Vertices and Coordinates stop at a code 0 whatever its value, so a search can't run past the
// start of the next entity; the caller must check which pair it got. False means that the file
// ended.
bool ReadDxfPair(Pairs& p, Mode mode) {
  while (p.next()) {
    switch (mode) {
      case Mode::Header:
        if (p.code == 9 && (p.is("$ACADVER") || p.is("$EXTMIN") || p.is("$EXTMAX"))) return true;
        if (p.code == 0 && (p.is("ENDSEC") || p.is("EOF"))) return true;
        break;
      case Mode::Entities:
        if (p.code == 2 && p.is("ENTITIES")) return true;
        if (p.code == 0 && (isEntity(p) || p.is("ENDSEC") || p.is("EOF"))) return true;
        break;
      case Mode::Vertices:
        if (p.code == 0) return true;
        break;
      case Mode::Coordinates:
        switch (p.code) {
          case 0: case 10: case 20: case 30: case 50: case 11: case 21: case 31: case 51: return true;
          default: break;
        }
        break;
    }
  }
  return false;
}

QString textOf(std::string_view v) { return ansi::toUnicode(v); }

}  // namespace

// The status is set at the end of the section alone; a file that ends sooner, or an extent without
// its x or y, returns with the initial one. Z values are passed over, as the Header mode doesn't
// stop at them.
Header Read_Header(const QByteArray& bytes) {
  Header h;
  Pairs p(bytes);
  if (!ReadDxfPair(p, Mode::Header)) return h;
  for (;;) {
    if (p.is("EOF")) return h;
    if (p.code == 0) break;  // ENDSEC
    if (!p.is("$ACADVER")) {
      const bool minimum = p.is("$EXTMIN");
      if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 10) return h;
      const double x = Pairs::number(p.value);
      if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 20) return h;
      const double y = Pairs::number(p.value);
      (minimum ? h.xmin : h.xmax) = x;
      (minimum ? h.ymin : h.ymax) = y;
    }
    if (!ReadDxfPair(p, Mode::Header)) return h;
  }
  h.status = h.xmin == 0 && h.ymin == 0 && h.xmax == 0 && h.ymax == 0 ? HeaderStatus::NoExtents : HeaderStatus::Ok;
  return h;
}

Entities Read_Entities(const QByteArray& bytes, const std::function<void(qint64)>& progress) {
  Entities out;
  Pairs p(bytes);
  const qint64 length = bytes.size();
  const qint64 step = length / 30;
  qint64 mark = step;
  auto report = [&] {
    if (progress && p.position() >= mark) {
      progress(p.position());
      mark = p.position() + step;
    }
  };
  // Skip to the ENTITIES section.
  for (;;) {
    // Entities inside block definitions stop this mode too, but the loop goes on until the section
    // name, a group 2, so they are passed over.
    if (!ReadDxfPair(p, Mode::Entities)) return out;
    if (p.code == 2) break;
  }
  if (!ReadDxfPair(p, Mode::Entities)) return out;
  auto keepTrack = [&](Item& item) {
    if (!item.points.empty()) out.items.push_back(std::move(item));
  };
  // Reads x (10) and y (20), then one more pair: its z when it is `zCode`, else it stays
  // as the current pair (pending) for the caller.
  auto position = [&](double& x, double& y, float& z, int zCode, bool& pending) -> bool {
    pending = false;
    if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 10) return false;
    x = Pairs::number(p.value);
    if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 20) return false;
    y = Pairs::number(p.value);
    z = 0;
    if (!ReadDxfPair(p, Mode::Coordinates)) return true;
    if (p.code == zCode) z = zValue(Pairs::number(p.value));
    else pending = true;
    return true;
  };
  for (;;) {
    // Here p holds the last pair read. If that is a new entity it is handled at once, otherwise
    // the search goes on from it. A branch must therefore not read on once it meets a code 0, or
    // that entity would be lost.
    report();
    if (p.code == 0 && (p.is("EOF") || p.is("ENDSEC"))) return out;
    if (!isEntity(p)) {
      if (!ReadDxfPair(p, Mode::Entities)) return out;
      continue;
    }
    if (p.is("POLYLINE")) {
      Item item;
      bool pending = false;
      for (;;) {
        // The Vertices mode waits for a code 0 and so passes over the polyline's own groups, its
        // 10, 20 and 30 included. With pending set, that pair has been read already.
        if (!pending && !ReadDxfPair(p, Mode::Vertices)) {
          keepTrack(item);
          return out;
        }
        pending = false;
        if (!p.is("VERTEX")) break;  // SEQEND, or the next entity when SEQEND is missing
        Vertex v;
        bool more = false;
        if (!position(v.x, v.y, v.z, 30, more)) {
          keepTrack(item);
          return out;
        }
        item.points.push_back(v);
        report();
        // A vertex without z may be followed at once by the code 0 of the next one, which must not
        // be read over. Another group is dropped.
        pending = more && p.code == 0;
      }
      keepTrack(item);
      continue;
    }
    if (p.is("LWPOLYLINE")) {
      Item item;
      for (;;) {
        if (!ReadDxfPair(p, Mode::Coordinates)) {
          keepTrack(item);
          return out;
        }
        // One entity holds all its vertices as repeated 10 and 20. The first other pair ends them
        // and stays current for the outer loop.
        if (p.code != 10) break;
        Vertex v;
        v.x = Pairs::number(p.value);
        if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 20) {
          keepTrack(item);
          return out;
        }
        v.y = Pairs::number(p.value);
        item.points.push_back(v);
        report();
      }
      keepTrack(item);
      continue;
    }
    if (p.is("LINE")) {
      Item item;
      Vertex a, b;
      bool more = false;
      if (!position(a.x, a.y, a.z, 30, more)) return out;
      // If the start has no z, position has read one pair further, and that may already be the 11.
      if (!more || p.code != 11) {
        if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 11) return out;
      }
      b.x = Pairs::number(p.value);
      if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 21) return out;
      b.y = Pairs::number(p.value);
      if (ReadDxfPair(p, Mode::Coordinates) && p.code == 31) b.z = zValue(Pairs::number(p.value));
      item.points = {a, b};
      out.items.push_back(std::move(item));
      continue;
    }
    // The flag first holds back the first control point and pop_back removes the last, also when
    // the file breaks off: five control points leave the middle three, and two leave none.
    if (p.is("SPLINE")) {
      Item item;
      bool first = true, pending = false;
      for (;;) {
        if (!pending && !ReadDxfPair(p, Mode::Coordinates)) {
          if (!item.points.empty()) item.points.pop_back();
          keepTrack(item);
          return out;
        }
        pending = false;
        if (p.code != 10) break;
        Vertex v;
        v.x = Pairs::number(p.value);
        if (!ReadDxfPair(p, Mode::Coordinates) || p.code != 20) {
          if (!item.points.empty()) item.points.pop_back();
          keepTrack(item);
          return out;
        }
        v.y = Pairs::number(p.value);
        if (ReadDxfPair(p, Mode::Coordinates)) {
          if (p.code == 30) v.z = zValue(Pairs::number(p.value));
          else pending = true;
        }
        if (!first) item.points.push_back(v);
        first = false;
      }
      // The last control point is no point of the curve either.
      if (!item.points.empty()) item.points.pop_back();
      keepTrack(item);
      continue;
    }
    // TEXT, MTEXT, POINT: their groups come in any order (other writers put the text
    // before the position), so the whole entity is read up to the next one.
    Item item;
    item.kind = p.is("TEXT") ? Item::Text : p.is("MTEXT") ? Item::MText : Item::Point;
    bool haveX = false, haveY = false, haveZ = false, haveAngle = false;
    double angle = 0;
    bool ended = false;
    while (!ended) {
      // ReadDxfPair would skip the text in group 1, hence next(). At the end of the file the item
      // still counts if it has x and y.
      if (!p.next()) {
        ended = true;
        break;
      }
      switch (p.code) {
        case 0: ended = true; break;
        // The first value of a group wins, so a repeated one changes nothing.
        case 10: if (!haveX) item.x = Pairs::number(p.value), haveX = true; break;
        case 20: if (!haveY) item.y = Pairs::number(p.value), haveY = true; break;
        case 30: if (!haveZ) item.z = zValue(Pairs::number(p.value)), haveZ = true; break;
        case 50: if (!haveAngle) angle = Pairs::number(p.value), haveAngle = true; break;
        case 1:
          if (!item.hasText && item.kind != Item::Point) {
            item.hasText = true;
            QString t = textOf(p.value);
            if (item.kind == Item::MText) t.replace(QLatin1String("\\P"), QLatin1String("\r\n"));
            item.text = t.trimmed();
          }
          break;
        default: break;
      }
    }
    if (!haveX || !haveY) return out;
    if (item.kind == Item::Text && haveAngle) {
      // Tenths of a degree from -1800 to 1800, which fit 16 bits: 270 degrees become 2700 and then
      // -900.
      double a = std::fmod(angle, 360.0) * 10;
      if (a > 1800) a -= 3600;
      if (a < -1800) a += 3600;
      item.angle = std::int16_t(std::nearbyint(a));
    }
    out.items.push_back(std::move(item));
  }
}

}  // namespace dxf
