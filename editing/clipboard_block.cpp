/*
 * Converts between ClipboardContents and the flat byte block that travels over the clipboard. A
 * block has a head with the counts, then fixed-size records (track headers, track points, route
 * points, styles, waypoints), then the texts of tracks, route points and waypoints. The head also
 * stores where the texts begin. Writer and reader must go through the fields in the same order and
 * widths, because nothing in the block names them. The reader checks signature, counts and size
 * before it allocates the lists.
 */
#include "editing/clipboard_block.h"

#include <cstring>

#include "platform/ansi.h"

namespace {

// Bytes each record takes in the fixed part. They must match the fields written and read one by
// one, because the reader compares its end position with the total computed from them.
constexpr std::int32_t kTrackHeaderSize = 12, kPointSize = 25, kStyleSize = 64, kWaypointSize = 33;
// The largest values of the length fields: 255 for the single byte of a waypoint name's length,
// 32767 for the int16 of the other texts.
constexpr int kMaxName = 255, kMaxText = 32767;

// The type of the argument decides how many bytes are written, so the casts at the calls are part
// of the block's layout.
template <typename T>
void put(QByteArray& out, T value) {
  char b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));  // the program runs on little-endian machines only
  out.append(b, qsizetype(sizeof(T)));
}

QByteArray bytesOf(const QString& text, int limit) { return ansi::fromUnicode(text.left(limit)); }

void putPoint(QByteArray& out, const ClipPoint& p) {
  put(out, p.Lat);
  put(out, p.Lon);
  put(out, p.Time);
  put(out, p.Altitude);
  put(out, std::uint8_t(p.Starts ? 1 : 0));
}

// Reads inside [begin, end) only; every read says whether it fitted.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // A position equal to the size is allowed: it is the end of the data.
  bool seek(std::size_t at) {
    if (at > size_) return false;
    pos_ = at;
    return true;
  }
  std::size_t pos() const { return pos_; }
  template <typename T>
  bool get(T& value) {
    // pos_ stays at or below size_, so the subtraction cannot wrap around.
    if (size_ - pos_ < sizeof(T)) return false;
    std::memcpy(&value, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  // Rejects a negative length, which the signed 16-bit length fields can hold, and leaves the
  // position unchanged on failure.
  bool text(std::int64_t length, QString& out) {
    if (length < 0 || std::uint64_t(length) > size_ - pos_) return false;
    out = ansi::toUnicode(std::string_view(reinterpret_cast<const char*>(data_ + pos_), size_t(length)));
    pos_ += size_t(length);
    return true;
  }
  // Makes no bounds check; Read_Clipboard_Block calls it only after checking that the fixed part
  // lies inside the block.
  const std::uint8_t* at(std::size_t offset) const { return data_ + offset; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A Starts byte above 1 fails the read, since the flags are summed to count tracks and, on
// pasting, to number owners.
bool getPoint(Reader& in, ClipPoint& p) {
  return in.get(p.Lat) && in.get(p.Lon) && in.get(p.Time) && in.get(p.Altitude) && in.get(p.Starts) && p.Starts <= 1;
}

}  // namespace

void Write_Style_Bytes(const WaypointStyle& s, std::uint8_t* out) {
  // The caller's buffer is uninitialised, so clearing it makes bytes that no field covers go out
  // as 0.
  std::memset(out, 0, kStyleSize);
  auto at = [out](int offset, const auto& v) { std::memcpy(out + offset, &v, sizeof(v)); };
  at(0, s.FontHeight);
  std::memcpy(out + 4, s.FaceName.data(), 34);
  at(38, s.DisplayMode);
  at(40, s.TextColour);
  at(44, s.FontWeight);
  at(48, s.DisplayLimit);
  out[52] = s.BoxFlags;
  at(54, s.BoxOpaque);
  at(56, s.BoxColour);
  out[60] = s.Italic;
  out[61] = s.Underline;
  out[62] = s.StrikeOut;
  out[63] = s.BoxShape;
}

// Needs 64 readable bytes. The offsets mirror Write_Style_Bytes, so a field that moves has to move
// in both.
WaypointStyle Read_Style_Bytes(const std::uint8_t* in) {
  WaypointStyle s;
  auto from = [in](int offset, auto& v) { std::memcpy(&v, in + offset, sizeof(v)); };
  from(0, s.FontHeight);
  std::memcpy(s.FaceName.data(), in + 4, 34);
  s.FaceName[33] = 0;  // a face name always ends inside its field
  from(38, s.DisplayMode);
  from(40, s.TextColour);
  from(44, s.FontWeight);
  from(48, s.DisplayLimit);
  s.BoxFlags = in[52];
  from(54, s.BoxOpaque);
  from(56, s.BoxColour);
  s.Italic = in[60];
  s.Underline = in[61];
  s.StrikeOut = in[62];
  s.BoxShape = in[63];
  return s;
}

QByteArray Write_Clipboard_Block(const ClipboardContents& c) {
  const std::int32_t T = std::int32_t(c.Tracks.size()), P = std::int32_t(c.TrackPoints.size()),
                     R = std::int32_t(c.RoutePoints.size()), S = std::int32_t(c.Styles.size()),
                     W = std::int32_t(c.Waypoints.size());
  // Also the offset of the first text. One track with 3 points and 2 waypoints, without routes or
  // styles, gives kClipHeadSize + 12 + 75 + 66, or kClipHeadSize + 153.
  const std::int32_t fixed = kClipHeadSize + kTrackHeaderSize * T + kPointSize * (P + R) + kStyleSize * S + kWaypointSize * W;
  QByteArray out;
  out.reserve(fixed);
  out.append(reinterpret_cast<const char*>(kClipSignature), 5);
  put(out, c.Datum);
  put(out, W);
  put(out, std::int16_t(S));
  put(out, T);
  put(out, P);
  put(out, R);
  put(out, fixed);
  // The encoded texts are kept because their byte lengths go into the fixed part, while the bytes
  // themselves follow behind it.
  std::vector<QByteArray> trackNames, names, comments;
  for (const ClipTrackHeader& t : c.Tracks) {
    trackNames.push_back(bytesOf(t.Name, kMaxText));
    put(out, std::int16_t(trackNames.back().size()));
    put(out, t.Colour);
    put(out, t.Style);
    put(out, t.DisplayLimit);
  }
  for (const ClipPoint& p : c.TrackPoints) putPoint(out, p);
  for (const ClipPoint& p : c.RoutePoints) putPoint(out, p);
  for (const WaypointStyle& s : c.Styles) {
    std::uint8_t b[kStyleSize];
    Write_Style_Bytes(s, b);
    out.append(reinterpret_cast<const char*>(b), kStyleSize);
  }
  for (const ClipWaypoint& w : c.Waypoints) {
    names.push_back(bytesOf(w.Name, kMaxName));
    comments.push_back(bytesOf(w.Comment, kMaxText));
    put(out, w.Lat);
    put(out, w.Lon);
    put(out, w.Time);
    put(out, std::uint8_t(names.back().size()));
    put(out, std::int16_t(comments.back().size()));
    put(out, w.Symbol);
    put(out, w.Style);
    put(out, w.Angle);
    put(out, w.Altitude);
  }
  for (const QByteArray& n : trackNames) out.append(n);
  // A route stop's lengths, symbol and display stand here with its texts, not in the fixed part,
  // so they do not count towards the text offset.
  for (const ClipPoint& p : c.RoutePoints) {
    const QByteArray a = bytesOf(p.Stop.RouteName, kMaxText), b = bytesOf(p.Stop.Name, kMaxText),
                     d = bytesOf(p.Stop.Comment, kMaxText);
    put(out, std::int16_t(a.size()));
    put(out, std::int16_t(b.size()));
    put(out, std::int16_t(d.size()));
    put(out, p.Stop.Symbol);
    put(out, p.Stop.Display);
    out.append(a).append(b).append(d);
  }
  // Each waypoint's comment directly follows its name; the lengths in the fixed part are what
  // separates them.
  for (size_t i = 0; i < names.size(); ++i) out.append(names[i]).append(comments[i]);
  return out;
}

bool Read_Clipboard_Block(const std::uint8_t* data, std::size_t size, ClipboardContents& result) {
  if (!data || size < size_t(kClipHeadSize) || std::memcmp(data, kClipSignature, 5) != 0) return false;
  Reader in(data, size);
  in.seek(5);
  ClipboardContents c;
  std::int32_t W = 0, T = 0, P = 0, R = 0, textOffset = 0;
  std::int16_t S = 0;
  // These results go untested because the size was already compared with kClipHeadSize.
  in.get(c.Datum), in.get(W), in.get(S), in.get(T), in.get(P), in.get(R), in.get(textOffset);
  if (c.Datum < 0 || c.Datum > kClipLastDatum) return false;
  if (W < 0 || S < 0 || T < 0 || P < 0 || R < 0) return false;
  // The sum is 64-bit because the counts come from the block: P = 100,000,000 alone gives
  // 2,500,000,000 bytes, more than an int32 holds.
  const std::int64_t fixed = std::int64_t(kClipHeadSize) + std::int64_t(kTrackHeaderSize) * T +
                             std::int64_t(kPointSize) * (std::int64_t(P) + R) + std::int64_t(kStyleSize) * S +
                             std::int64_t(kWaypointSize) * W;
  // Has to come before the resizes below: once the records are known to fit in the received bytes,
  // a huge count in a short block can no longer cause a huge allocation.
  if (fixed != textOffset || std::uint64_t(fixed) > size) return false;

  std::vector<std::int16_t> trackNameLength(static_cast<size_t>(T));
  c.Tracks.resize(size_t(T));
  for (std::int32_t t = 0; t < T; ++t) {
    ClipTrackHeader& h = c.Tracks[size_t(t)];
    in.get(trackNameLength[size_t(t)]), in.get(h.Colour), in.get(h.Style), in.get(h.DisplayLimit);
  }
  c.TrackPoints.resize(size_t(P));
  std::int32_t starts = 0;
  for (ClipPoint& p : c.TrackPoints) {
    if (!getPoint(in, p)) return false;
    starts += p.Starts;
  }
  // Each track is announced by the flag of its first point; the first point starts one.
  if (starts != T || (P > 0 && c.TrackPoints[0].Starts != 1)) return false;
  c.RoutePoints.resize(size_t(R));
  for (ClipPoint& p : c.RoutePoints)
    if (!getPoint(in, p)) return false;
  // Pasting numbers routes by adding up Starts; without a flag on the first point, that point
  // would get RouteOwnerBase itself instead of the first route number.
  if (R > 0 && c.RoutePoints[0].Starts != 1) return false;
  c.Styles.resize(size_t(S));
  for (WaypointStyle& s : c.Styles) {
    s = Read_Style_Bytes(in.at(in.pos()));
    in.seek(in.pos() + kStyleSize);
  }
  std::vector<std::uint8_t> nameLength(static_cast<size_t>(W));
  std::vector<std::int16_t> commentLength(static_cast<size_t>(W));
  c.Waypoints.resize(size_t(W));
  for (std::int32_t i = 0; i < W; ++i) {
    ClipWaypoint& w = c.Waypoints[size_t(i)];
    in.get(w.Lat), in.get(w.Lon), in.get(w.Time), in.get(nameLength[size_t(i)]), in.get(commentLength[size_t(i)]);
    in.get(w.Symbol), in.get(w.Style), in.get(w.Angle), in.get(w.Altitude);
  }
  // The records must end exactly where the texts begin, or the lengths read next would apply to
  // the wrong bytes.
  if (in.pos() != size_t(fixed)) return false;

  // The texts, each inside the bytes received.
  for (std::int32_t t = 0; t < T; ++t)
    if (!in.text(trackNameLength[size_t(t)], c.Tracks[size_t(t)].Name)) return false;
  for (ClipPoint& p : c.RoutePoints) {
    std::int16_t a = 0, b = 0, d = 0;
    // The size of this part is not known beforehand, so here each read is tested.
    if (!(in.get(a) && in.get(b) && in.get(d) && in.get(p.Stop.Symbol) && in.get(p.Stop.Display))) return false;
    if (!(in.text(a, p.Stop.RouteName) && in.text(b, p.Stop.Name) && in.text(d, p.Stop.Comment))) return false;
  }
  for (std::int32_t i = 0; i < W; ++i) {
    ClipWaypoint& w = c.Waypoints[size_t(i)];
    if (!(in.text(nameLength[size_t(i)], w.Name) && in.text(commentLength[size_t(i)], w.Comment))) return false;
  }
  // Returns before this point leave the caller's result untouched; only a completely read block
  // replaces it.
  result = std::move(c);
  return true;
}
