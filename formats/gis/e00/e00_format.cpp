/*
 * Reads the lines of an Arc/Info export file by fixed columns. Section recognises a section header
 * and gives the width of its number fields; Field and Whole then cut the numbers out of the lines.
 * Read_Bounds looks only for the extent, while Parse walks once through the file with a single
 * line index that each section branch moves past its own records. Record lengths are checked
 * against the lines left before they are read, and a count that does not fit ends the parse
 * through Truncated.
 */
#include "formats/gis/e00/e00_format.h"

#include "formats/common/text_format_common.h"
#include "platform/vb.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace e00 {

namespace {

// A section header: three letters, blanks, the precision digit (2 single, other double).
bool Section(const QString& line, QString& name, int& width) {
  // The name may hold digits after its first letter, as in TX7. A line "ARC  2" gives width 14 and
  // "ARC  3" gives 21; without a match name and width stay as they were.
  static const QRegularExpression header(QStringLiteral("^([A-Z][A-Z0-9]{2}) +([0-9])\\s*$"));
  const QRegularExpressionMatch m = header.match(line);
  if (!m.hasMatch()) return false;
  name = m.captured(1);
  width = m.captured(2) == QLatin1String("2") ? 14 : 21;
  return true;
}

// mid returns what there is, so a field beyond the end of a short line is an empty text and not an
// error.
double Field(const QString& line, qsizetype start, qsizetype width) {
  const double v = vb::Val(line.mid(start, width));
  return std::isfinite(v) ? v : 0;
}

// Drops any fraction. Values of 9e15 or more become 0, which keeps the cast to 64 bits defined.
std::int64_t Whole(const QString& line, qsizetype start, qsizetype width = 10) {
  const double v = Field(line, start, width);
  return std::fabs(v) < 9e15 ? std::int64_t(v) : 0;
}

// Returns false so that a caller can set the reason and leave in one statement.
bool Truncated(QString& error) {
  error = QStringLiteral("The file ends inside a record.");
  return false;
}

}  // namespace

bool Read_Bounds(const std::vector<QString>& lines, Bounds& b, QString& error) {
  size_t i = 0;
  while (i < lines.size() && !lines[i].contains(QLatin1String("EXP"))) ++i;
  if (i == lines.size()) {
    error = QStringLiteral("The file has no EXP line: it is not an Arc/Info export file.");
    return false;
  }
  int width = 0;
  QString name;
  size_t k = i + 1;
  // The first of these sections settles the precision, and with it the layout of the bounds.
  for (; k < lines.size(); ++k)
    if (Section(lines[k], name, width) &&
        (name == QLatin1String("ARC") || name == QLatin1String("TXT") || name == QLatin1String("TX6") || name == QLatin1String("TX7")))
      break;
  if (k == lines.size()) {
    error = QStringLiteral("The file has no ARC or TXT section.");
    return false;
  }
  for (size_t y = i + 1; y < lines.size(); ++y) {
    if (!lines[y].startsWith(QLatin1String("YMAX"))) continue;
    // When the value lines are missing, the break leads to the same error as a file without YMAX.
    if (y + 1 >= lines.size() || (width != 14 && y + 2 >= lines.size())) break;
    // Single precision has four 14-column values on one line. Otherwise two lines are joined and
    // cut every 24 columns, so xmax starts at column 48.
    const QString values = width == 14 ? lines[y + 1] : lines[y + 1] + lines[y + 2];
    const qsizetype w = width == 14 ? 14 : 24;
    b.xmin = Field(values, 0, w);
    b.ymin = Field(values, w, w);
    b.xmax = Field(values, 2 * w, w);
    b.ymax = Field(values, 3 * w, w);
    return true;
  }
  error = QStringLiteral("The file has no bounds (no YMAX line).");
  return false;
}

bool Parse(const std::vector<QString>& lines, Contents& c, QString& error) {
  c = Contents();
  const size_t n = lines.size();
  size_t i = 0;
  while (i < n && !lines[i].contains(QLatin1String("EXP"))) ++i;
  // Signed, so that it compares directly with the 64-bit counts taken from the file.
  const auto left = [&] { return std::int64_t(n) - std::int64_t(i); };
  textfile::Progress progress{double(n)};
  size_t reported = 0;
  const auto advance = [&] {
    progress.Advance(double(i - reported));
    reported = i;
  };
  while (i < n) {
    advance();
    QString name;
    int w = 14;
    // Lines of sections without a branch below, TX6 among them, pass through here one at a time
    // until the next known header.
    if (!Section(lines[i++], name, w)) continue;
    const bool single = w == 14;
    if (name == QLatin1String("ARC")) {
      while (i < n) {
        advance();
        const QString& h = lines[i++];
        if (!(h.startsWith(QLatin1String("    ")) && h.size() > 65)) continue;
        if (Whole(h, 0) == -1) break;
        const std::int64_t points = Whole(h, h.size() - 8, 8);
        const std::int64_t needed = single ? (points + 1) / 2 : points;
        // Checked before reserve and before the reads, so a wrong count can neither ask for huge
        // storage nor run past the lines.
        if (points < 0 || needed > left()) return Truncated(error);
        Arc arc;
        arc.x.reserve(size_t(points));
        arc.y.reserve(size_t(points));
        for (std::int64_t l = 0; l < needed; ++l) {
          const QString& line = lines[i++];
          arc.x.push_back(Field(line, 0, w));
          arc.y.push_back(Field(line, w, w));
          // Single precision puts two points on a line. With 5 points 3 lines are read, and the
          // test against points keeps the last line from adding a sixth. The second y is taken
          // from the end of the line.
          if (single && line.size() > 2 * w && std::int64_t(arc.x.size()) < points) {
            arc.x.push_back(Field(line, 2 * w, w));
            arc.y.push_back(Field(line, line.size() - w, w));
          }
        }
        c.arcs.push_back(std::move(arc));
      }
    } else if (name == QLatin1String("PAL")) {
      c.hasPolygons = true;
      while (i < n) {
        advance();
        const QString& h = lines[i++];
        const std::int64_t entries = Whole(h, 0);
        if (entries == -1) {
          if (!single && i < n) ++i;
          break;
        }
        // Outside single precision a record header takes two lines, as does the closing -1 above.
        if (!single) {
          if (i >= n) return Truncated(error);
          ++i;
        }
        const std::int64_t needed = (entries + 1) / 2;
        if (entries < 0 || needed > left()) return Truncated(error);
        std::vector<std::int32_t> ring;
        bool closed = false;
        for (std::int64_t l = 0; l < needed; ++l) {
          const QString& line = lines[i++];
          for (qsizetype at : {qsizetype(0), qsizetype(30)}) {
            if (at == 30 && line.size() <= 30) break;
            const std::int64_t a = Whole(line, at);
            // Only the arcs before the first 0 form the ring: 5, -3, 0, 7 gives 5, -3. The
            // remaining lines are still consumed, so that the next read starts at a record header.
            if (closed) continue;
            if (a == 0) {
              closed = true;
              continue;
            }
            // Compares with the arcs read so far, so the ARC section has to come before this one.
            if (std::llabs(a) <= std::int64_t(c.arcs.size())) ring.push_back(std::int32_t(a));
          }
        }
        c.polygons.push_back(std::move(ring));
      }
    } else if (name == QLatin1String("TXT")) {
      const std::int64_t record = single ? 6 : 8;
      while (i < n) {
        if (Whole(lines[i], 0) == -1) {
          ++i;
          break;
        }
        if (left() < record) return Truncated(error);
        const QString& first = lines[i + 1];
        const QString& second = lines[i + 2];
        Text t;
        t.x = Field(first, 0, w);
        // Single precision has y in the fifth field of the first coordinate line, otherwise it is
        // the second field of the line after it.
        t.y = single ? Field(first, 4 * w, w) : Field(second, w, w);
        t.text = lines[i + size_t(record) - 1].trimmed().left(80);
        c.texts.push_back(std::move(t));
        i += size_t(record);
      }
    } else if (name == QLatin1String("TX7")) {
      if (i < n) ++i;
      while (i < n) {
        const QString& h = lines[i];
        if (Whole(h, 0) == -1) {
          ++i;
          break;
        }
        // The two counts lengthen the record beyond 11 lines only when their sum exceeds 1: 3 and
        // 0 skip 2 lines, which makes 13 with the text on the last.
        const std::int64_t skipped = std::max<std::int64_t>(0, std::llabs(Whole(h, 20)) + std::llabs(Whole(h, 30)) - 1);
        if (skipped > left() || left() < 11 + skipped) return Truncated(error);
        const QString& coordinates = lines[i + 9];
        Text t;
        t.x = Field(coordinates, 0, w);
        t.y = Field(coordinates, w, w);
        t.text = lines[i + 10 + size_t(skipped)].trimmed().left(40);
        c.texts.push_back(std::move(t));
        i += size_t(11 + skipped);
      }
    }
  }
  return true;
}

}  // namespace e00
