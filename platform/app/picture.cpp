/*
 * Turns the bytes of a picture file into a Map_Picture. Both loaders hand a device to fromDevice,
 * which peeks at the first bytes and picks the metafile readers, the PCX decoder or QImageReader.
 * A metafile ends up in a shared Metafile_Picture that owns its handle, next to a raster drawn
 * from it by render. Failures come back as null pictures.
 */
#include "platform/app/picture.h"

#include "platform/gdi/gdi.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

quint16 le16(const uchar* p) { return qFromLittleEndian<quint16>(p); }

}  // namespace

QImage Decode_PCX(const QByteArray& bytes) {
  // The header takes 128 bytes, so the fixed offsets below need no further checks.
  if (bytes.size() < 128) return {};
  const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
  if (h[0] != 0x0A || h[2] != 1) return {};
  const int bits = h[3], planes = h[65];
  // Both corners belong to the picture, hence the + 1: columns 0 to 639 make a width of 640.
  const int w = int(le16(h + 8)) - int(le16(h + 4)) + 1, ht = int(le16(h + 10)) - int(le16(h + 6)) + 1;
  const int line = le16(h + 66);
  // A line may be longer than w, as rows can be padded; a shorter one would let the loops below
  // read outside their row.
  if (w <= 0 || ht <= 0 || w > 30000 || ht > 30000 || bits != 8 || (planes != 1 && planes != 3) || line < w) return {};
  // Widened before multiplying: 65535 bytes in 3 planes over 30000 rows is about 5.9 billion, too
  // much for an int.
  const qsizetype need = qsizetype(line) * planes * ht;
  // A run can cover at most 63 bytes, so a short file cannot ask for a huge picture.
  if (need / 63 > bytes.size()) return {};
  QByteArray raw(need, '\0');
  qsizetype at = 128, out = 0;
  while (out < need) {
    if (at >= bytes.size()) return {};
    uchar c = uchar(bytes[at++]);
    int run = 1;
    // Two high bits mark a run and the low six give its length: 0xC5 0x07 stands for five bytes of
    // 7. A literal of 0xC0 or above therefore has to be stored as a run of one.
    if ((c & 0xC0) == 0xC0) {
      run = c & 0x3F;
      if (at >= bytes.size()) return {};
      c = uchar(bytes[at++]);
    }
    while (run-- > 0 && out < need) raw[out++] = char(c);
  }
  QImage img(w, ht, QImage::Format_RGB32);
  const auto* r = reinterpret_cast<const uchar*>(raw.constData());
  if (planes == 1) {
    // The palette: 769 bytes at the end, led by 12.
    if (bytes.size() < 128 + 769 || uchar(bytes[bytes.size() - 769]) != 12) return {};
    const auto* pal = reinterpret_cast<const uchar*>(bytes.constData()) + bytes.size() - 768;
    for (int y = 0; y < ht; ++y) {
      auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        // Rows start line bytes apart, not w, which skips the padding.
        const uchar i = r[qsizetype(y) * line + x];
        d[x] = qRgb(pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
      }
    }
  } else {
    for (int y = 0; y < ht; ++y) {
      auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
      // Each row holds its red, green and blue planes one after another, line bytes each.
      const uchar* row = r + qsizetype(y) * line * 3;
      for (int x = 0; x < w; ++x) d[x] = qRgb(row[x], row[line + x], row[2 * line + x]);
    }
  }
  return img;
}

bool Is_Metafile_Picture(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Enough to reach the enhanced metafile's mark at bytes 40 to 43.
  const QByteArray h = f.read(48);
  if (h.size() >= 4 && qFromLittleEndian<quint32>(h.constData()) == 0x9AC6CDD7u) return true;  // placeable
  if (h.size() >= 44 && qFromLittleEndian<quint32>(h.constData()) == 1 && h.mid(40, 4) == " EMF") return true;
  // A plain metafile: type 1 or 2, header of 9 words, version 0x300 or 0x100.
  if (h.size() >= 18) {
    const quint16 type = qFromLittleEndian<quint16>(h.constData()), words = qFromLittleEndian<quint16>(h.constData() + 2);
    const quint16 version = qFromLittleEndian<quint16>(h.constData() + 4);
    if ((type == 1 || type == 2) && words == 9 && (version == 0x300 || version == 0x100)) return true;
  }
  return false;
}

Metafile_Picture::~Metafile_Picture() { gdi::DeleteMetaFile(handle_); }

QSize Metafile_Picture::naturalSize() const {
  // Without a usable inch, 1440 units are assumed: a box 2880 units wide then gives 192 pixels.
  const double inch = inch_ > 0 ? inch_ : 1440;
  return QSize(std::max(1, int(std::lround(box_.width() * 96.0 / inch))),
               std::max(1, int(std::lround(box_.height() * 96.0 / inch))));
}

QImage Metafile_Picture::render(QSize size, QSizeF whole, QRectF source) const {
  // Keeps the divisions below from a zero width or height.
  if (size.isEmpty() || whole.isEmpty() || source.isEmpty()) return {};
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the metafile need not cover them all.
  out.fill(Qt::transparent);
  // The whole picture's box in the output's pixels, so that `source` fills the output.
  const double kx = size.width() / source.width(), ky = size.height() / source.height();
  // Clamped because a strongly enlarged part can exceed 32 bits, where the conversion is
  // undefined.
  const auto px = [](double v) { return std::int32_t(std::clamp(std::round(v), -1.0e8, 1.0e8)); };
  // With a whole of 100 x 100, a source of 50 x 50 at (50, 0) and an output of 200 x 200, the
  // scale is 4 and the target runs from (-200, 0) to (200, 400).
  const gdi::RECT target{px(-source.x() * kx), px(-source.y() * ky), px((whole.width() - source.x()) * kx),
                         px((whole.height() - source.y()) * ky)};
  const gdi::Handle dc = gdi::CreateImageDC(&out);
  gdi::PlayMetaFileInRect(dc, handle_, target);
  gdi::GdiFlush();
  gdi::DeleteDC(dc);
  return out;
}

// The reference is to the one kept image, so a call with another size changes what an earlier
// caller holds.
const QImage& Metafile_Picture::renderWhole(QSize size) const {
  if (whole_.size() != size) whole_ = render(size, QSizeF(size), QRectF(QPointF(0, 0), QSizeF(size)));
  return whole_;
}

namespace {

Map_Picture metafilePicture(gdi::Handle h, gdi::RECT box, int inch) {
  // QRect counts its last corner as inside, so 1 is taken off to keep the width at right - left.
  // From here the shared object owns the handle and frees it on the null return too.
  auto meta = std::make_shared<const Metafile_Picture>(h, QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), inch);
  // The drawing at its natural size stands for the picture where only a raster will do;
  // a very large one is drawn smaller, with its proportions.
  QSize size = meta->naturalSize();
  // A size of 4096 x 1024 becomes 1024 x 256; a 5000 x 1 line would round to no height, which
  // expandedTo prevents.
  if (size.width() > 1024 || size.height() > 1024) size = size.scaled(1024, 1024, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  Map_Picture p(meta->render(size, QSizeF(size), QRectF(QPointF(0, 0), QSizeF(size))));
  if (p.isNull()) return {};
  p.metafile = std::move(meta);
  return p;
}

}  // namespace

Map_Picture Decode_WMF(const QByteArray& bytes) {
  gdi::RECT box;
  int inch = 0;
  const gdi::Handle h = gdi::ReadPlaceableMetaFile(bytes.constData(), std::size_t(bytes.size()), &box, &inch);
  return h ? metafilePicture(h, box, inch) : Map_Picture();
}

Map_Picture Decode_EMF(const QByteArray& bytes) {
  gdi::RECT box;
  int inch = 0;
  const gdi::Handle h = gdi::ReadEnhMetaFile(bytes.constData(), std::size_t(bytes.size()), &box, &inch);
  return h ? metafilePicture(h, box, inch) : Map_Picture();
}

namespace {

bool isPcx(const QByteArray& head) { return head.size() >= 3 && uchar(head[0]) == 0x0A && uchar(head[2]) == 1; }

// The same marks as in Is_Metafile_Picture, without the enhanced kind; a change to one belongs in
// the other.
bool isWmf(const QByteArray& head) {
  if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == 0x9AC6CDD7u) return true;
  if (head.size() < 6) return false;
  const quint16 type = qFromLittleEndian<quint16>(head.constData()), words = qFromLittleEndian<quint16>(head.constData() + 2);
  const quint16 version = qFromLittleEndian<quint16>(head.constData() + 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x300 || version == 0x100);
}

void raiseAllocationLimit() {
  // Scanned maps of 100 megapixels and more are usual; Qt's own limit (128 MB) refuses them.
  // The limit stays so that a damaged header cannot ask for any size at all.
  static const bool limitSet = [] {
    // Counted in megabytes and set for the whole process, once, at the first load.
    QImageReader::setAllocationLimit(1536);
    return true;
  }();
  (void)limitSet;
}

Map_Picture fromDevice(QIODevice& device, bool pcxByName) {
  raiseAllocationLimit();
  // Peeking leaves the position alone, so the chosen decoder still gets the file from its first
  // byte.
  const QByteArray head = device.peek(8);
  if (isWmf(head)) return Decode_WMF(device.readAll());
  if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == 1) {
    // A leading 1 is too weak a sign by itself, so the mark at byte 40 decides; otherwise the
    // raster readers get their turn.
    const QByteArray emf = device.peek(44);
    if (emf.size() == 44 && emf.mid(40, 4) == " EMF") return Decode_EMF(device.readAll());
  }
  if (pcxByName && isPcx(head)) return Decode_PCX(device.readAll());
  QImageReader reader(&device);
  reader.setAutoTransform(false);
  QImage picture;
  // A failed read may have moved the device, hence the rewind before the bytes are read again for
  // PCX.
  if (!reader.read(&picture)) {
    // Working copies carry no extension: a PCX is known by its bytes alone.
    device.seek(0);
    return isPcx(head) ? Map_Picture(Decode_PCX(device.readAll())) : Map_Picture();
  }
  // Converts to a Map_Picture without a metafile, so its kind is Bitmap.
  return picture;
}

}  // namespace

Map_Picture Load_Picture(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return fromDevice(f, path.endsWith(QLatin1String(".pcx"), Qt::CaseInsensitive));
}

Map_Picture Load_Picture_Bytes(const QByteArray& bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  // Bytes have no name to go by, so PCX is tried only after Qt has failed.
  return fromDevice(buffer, false);
}
