/*
 * Turns the staging description into the bytes of a map file, entirely in memory. Lines and areas
 * are first encoded as a start point and scaled 16-bit moves, then written to tables that grow
 * side by side, each entry noting where its steps and name begin. The header is filled in last,
 * because its offsets need the finished table sizes, and the parts must be joined in the order
 * those offsets assume. The input needs at least one pen and one style, since indexes are limited
 * to size minus one.
 */
#include "vectormaps/map_writer.h"

#include "geodesy/vectormap/map_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace mapformat;

namespace {

void put8(std::string& s, std::uint8_t v) { s.push_back(char(v)); }
// Low byte first: 0x1234 is stored as 34 12.
void put16(std::string& s, std::uint16_t v) { s.push_back(char(v & 255)), s.push_back(char(v >> 8)); }
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 255));
}
// Overwrites four bytes in place, so the string must already reach past them.
void set32(std::string& s, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 255);
}

// One piece ready for the tables. The box w, n, e, s covers the positions reached by adding up the
// steps, which can differ slightly from the source points.
struct Encoded {
  std::uint8_t pen, style, code;
  std::int32_t x, y, w, n, e, s;
  std::vector<std::pair<std::int16_t, std::int16_t>> steps;
  std::string name;
};

// The smallest step multiplier that holds every move of the piece in 16 bits.
std::uint8_t stepCode(const std::vector<std::pair<std::int32_t, std::int32_t>>& p, size_t from, size_t to) {
  // Differences are taken in 64 bits because two 32-bit coordinates can lie further apart than 32
  // bits hold.
  std::int64_t most = 0;
  for (size_t i = from + 1; i <= to; ++i)
    most = std::max<std::int64_t>({most, std::llabs(std::int64_t(p[i].first) - p[i - 1].first), std::llabs(std::int64_t(p[i].second) - p[i - 1].second)});
  // Moves are rounded from the position reached, so leave room for one unit of drift.
  const std::int64_t need = (most + 32766) / 32766;
  // Multipliers go in groups of seven: up to 7 is code 0, 8 to 14 is code 1. A longest move of
  // 300000 gives need 10 and so code 1.
  if (need <= 7) return 0;
  const std::int64_t code = (need + 6) / 7 - 1;
  return code > 254 ? 255 : std::uint8_t(code);
}

void encode(const MapWriterElement& el, std::vector<Encoded>& out) {
  const auto& p = el.points;
  if (p.size() < 2) return;
  constexpr size_t kMaxSteps = 65535;
  // Each piece starts on the last point of the one before. 100001 points give pieces of 65535 and
  // 34465 steps; 65536 points give just one, as the loop stops when no second point is left.
  for (size_t from = 0; from + 1 < p.size(); from += kMaxSteps) {
    const size_t to = std::min(p.size() - 1, from + kMaxSteps);
    Encoded e{el.pen, el.style, stepCode(p, from, to), p[from].first, p[from].second, p[from].first, p[from].second,
              p[from].first, p[from].second, {}, el.name};
    const double m = stepMultiplier(e.code);
    std::int64_t x = e.x, y = e.y;
    for (size_t i = from + 1; i <= to; ++i) {
      // Measured from the position reached, not from the previous source point, so rounding errors
      // do not add up. With a multiplier of 7 and points 0, 10, 20 the steps are 1 and 2, ending
      // at 21; plain differences would end at 14.
      const auto dx = std::int16_t(std::clamp<double>(std::round((p[i].first - x) / m), -32768, 32767));
      const auto dy = std::int16_t(std::clamp<double>(std::round((p[i].second - y) / m), -32768, 32767));
      e.steps.push_back({dx, dy});
      x += std::int64_t(dx) * std::int64_t(m), y += std::int64_t(dy) * std::int64_t(m);
      // Rounding can carry the position just past the 32-bit range, hence the clamp for the box.
      const auto cx = std::int32_t(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
      const auto cy = std::int32_t(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
      e.w = std::min(e.w, cx), e.e = std::max(e.e, cx), e.s = std::min(e.s, cy), e.n = std::max(e.n, cy);
    }
    out.push_back(std::move(e));
  }
}

std::string cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

QByteArray Build_Vector_Map(const MapWriterInput& in) {
  std::vector<Encoded> areas, lines;
  for (const auto& a : in.areas) encode(a, areas);
  for (const auto& l : in.lines) encode(l, lines);
  // Points into areas and lines, which must not grow from here on. Areas come first, and the
  // layer's index ranges below depend on that.
  std::vector<const Encoded*> elements;
  for (const auto& a : areas) elements.push_back(&a);
  for (const auto& l : lines) elements.push_back(&l);

  // The limits start inside out, so the first element or point sets all four.
  std::int64_t W = INT32_MAX, S = INT32_MAX, E = INT32_MIN, N = INT32_MIN;
  std::string elementTable, stepTable, pointTable, enames, pnames;
  std::uint32_t stepNo = 0;
  for (const Encoded* e : elements) {
    // An index past the end falls back to the last pen; the style is treated likewise.
    put8(elementTable, std::min<std::uint8_t>(e->pen, std::uint8_t(in.pens.size() - 1)));
    put8(elementTable, std::min<std::uint8_t>(e->style, std::uint8_t(in.styles.size() - 1)));
    put8(elementTable, e->code);
    put16(elementTable, std::uint16_t(e->steps.size()));
    // Counted in steps, not bytes: elements of 4 and 3 steps start at 0 and 4.
    put32(elementTable, stepNo);
    const std::string name = cut(e->name, kMaxNameLength);
    put16(elementTable, name.empty() ? kElementLengthMask : std::uint16_t(name.size() ^ kElementLengthMask));
    // The offset is taken before the name is appended and counts from the start of the name block.
    put32(elementTable, std::uint32_t(enames.size()));
    enames += maskName(name, kElementNameMask1, kElementNameMask2);
    put32(elementTable, std::uint32_t(e->x)), put32(elementTable, std::uint32_t(e->y));
    put16(elementTable, 0);
    put32(elementTable, std::uint32_t(e->w)), put32(elementTable, std::uint32_t(e->n));
    put32(elementTable, std::uint32_t(e->e)), put32(elementTable, std::uint32_t(e->s));
    for (auto [dx, dy] : e->steps) {
      put16(stepTable, std::uint16_t(dx)), put16(stepTable, std::uint16_t(dy)), put16(stepTable, 0);
    }
    stepNo += std::uint32_t(e->steps.size());
    W = std::min<std::int64_t>(W, e->w), E = std::max<std::int64_t>(E, e->e);
    S = std::min<std::int64_t>(S, e->s), N = std::max<std::int64_t>(N, e->n);
  }
  const std::uint32_t elementNameBytes = std::uint32_t(enames.size());
  for (const MapWriterPoint& p : in.points) {
    put32(pointTable, std::uint32_t(p.x)), put32(pointTable, std::uint32_t(p.y));
    put16(pointTable, 0);
    put16(pointTable, p.symbol);
    put16(pointTable, std::uint16_t(p.rotation));
    put8(pointTable, std::min<std::uint8_t>(p.style, std::uint8_t(in.styles.size() - 1)));
    const std::string name = cut(p.name, kMaxNameLength);
    put16(pointTable, name.empty() ? kPointLengthMask : std::uint16_t(name.size() ^ kPointLengthMask));
    put32(pointTable, std::uint32_t(pnames.size()));
    pnames += maskName(name, kPointNameMask1, kPointNameMask2);
    W = std::min<std::int64_t>(W, p.x), E = std::max<std::int64_t>(E, p.x);
    S = std::min<std::int64_t>(S, p.y), N = std::max<std::int64_t>(N, p.y);
  }
  // With no elements and no points the limits are still inside out, and the box becomes zero.
  if (W > E) W = E = S = N = 0;

  std::string body(kSkipBlock, '\0');
  // The one layer.
  put8(body, in.level);
  put32(body, stepNo);
  put32(body, elementNameBytes);
  put32(body, std::uint32_t(pnames.size()));
  // Pairs of first index and count: 3 areas and 2 lines give 0, 3 and then 3, 2.
  put32(body, 0), put32(body, std::uint32_t(areas.size()));
  put32(body, std::uint32_t(areas.size())), put32(body, std::uint32_t(lines.size()));
  put32(body, 0), put32(body, std::uint32_t(in.points.size()));
  for (const MapWriterStyle& s : in.styles) {
    std::uint8_t r[kStyleSize] = {};
    r[style::flags] = s.flags, r[style::placement] = s.placement;
    // Two's complement, low byte first: -12 becomes F4 FF.
    r[style::height] = std::uint8_t(std::uint16_t(s.height) & 255), r[style::height + 1] = std::uint8_t(std::uint16_t(s.height) >> 8);
    for (int i = 0; i < 4; ++i) r[style::colour + i] = std::uint8_t((s.colour >> (8 * i)) & 255);
    const std::string face = cut(s.face, 31);
    r[style::faceLength] = std::uint8_t(face.size());
    std::memcpy(r + style::face, face.data(), face.size());
    maskFace(r + style::face, int(face.size()));
    body.append(reinterpret_cast<const char*>(r), kStyleSize);
  }
  body.append(kSkipBlock, '\0');
  // A map of points alone carries no pen records.
  if (!elements.empty())
    for (const MapWriterPen& p : in.pens) put8(body, p.kind), put32(body, p.colour);
  body.append(kSkipBlock, '\0');

  std::string h(kMapHeaderSize, '\0');
  set32(h, hdr::signature, std::uint32_t(kMapSignature));
  h[hdr::version] = char(kMapVersion);
  const std::string name = cut(in.name, 40);
  std::memcpy(h.data() + hdr::name, name.data(), name.size());
  h[hdr::layerCount] = 1;
  // Level 0 sets bit 12 and level 12 sets bit 0; higher levels count as 12.
  const std::uint16_t mask = std::uint16_t(1u << (12 - std::min<int>(in.level, 12)));
  h[hdr::levelMask] = char(mask & 255), h[hdr::levelMask + 1] = char(mask >> 8);
  h[hdr::styleLast] = char(in.styles.size() - 1);
  h[hdr::penLast] = char(in.pens.size() - 1);
  const std::uint32_t elementAt = std::uint32_t(kMapHeaderSize + body.size());
  set32(h, hdr::elementOffset, elementAt);
  set32(h, hdr::elementCount, std::uint32_t(elements.size()));
  set32(h, hdr::stepCount, stepNo);
  const std::uint32_t pointAt = elementAt + std::uint32_t(elementTable.size() + stepTable.size());
  const std::uint32_t enamesAt = pointAt + std::uint32_t(pointTable.size());
  set32(h, hdr::elementNamesOffset, enamesAt);
  set32(h, hdr::elementNamesSize, std::uint32_t(enames.size()));
  set32(h, hdr::pointOffset, pointAt);
  set32(h, hdr::pointCount, std::uint32_t(in.points.size()));
  set32(h, hdr::pointNamesOffset, enamesAt + std::uint32_t(enames.size()));
  set32(h, hdr::pointNamesSize, std::uint32_t(pnames.size()));
  set32(h, hdr::east, std::uint32_t(E)), set32(h, hdr::north, std::uint32_t(N));
  set32(h, hdr::west, std::uint32_t(W)), set32(h, hdr::south, std::uint32_t(S));
  h[hdr::hideLevel] = char(in.hideLevel);
  h[hdr::showLevel] = char(in.showLevel);
  // Has to match the offsets computed above: moving a part here means changing them too.
  std::string out = h + body + elementTable + stepTable + pointTable + enames + pnames;
  // The size is passed because the data contains zero bytes.
  return QByteArray(out.data(), qsizetype(out.size()));
}
