#include "platform/app/picture.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

quint16 le16(const uchar* p) { return qFromLittleEndian<quint16>(p); }

}  // namespace

QImage Decode_PCX(const QByteArray& bytes) {
  if (bytes.size() < 128) return {};
  const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
  if (h[0] != 0x0A || h[2] != 1) return {};
  const int bits = h[3], planes = h[65];
  const int w = int(le16(h + 8)) - int(le16(h + 4)) + 1, ht = int(le16(h + 10)) - int(le16(h + 6)) + 1;
  const int line = le16(h + 66);
  if (w <= 0 || ht <= 0 || w > 30000 || ht > 30000 || bits != 8 || (planes != 1 && planes != 3) || line < w) return {};
  const qsizetype need = qsizetype(line) * planes * ht;
  // A run can cover at most 63 bytes, so a short file cannot ask for a huge picture.
  if (need / 63 > bytes.size()) return {};
  QByteArray raw(need, '\0');
  qsizetype at = 128, out = 0;
  while (out < need) {
    if (at >= bytes.size()) return {};
    uchar c = uchar(bytes[at++]);
    int run = 1;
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
        const uchar i = r[qsizetype(y) * line + x];
        d[x] = qRgb(pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
      }
    }
  } else {
    for (int y = 0; y < ht; ++y) {
      auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
      const uchar* row = r + qsizetype(y) * line * 3;
      for (int x = 0; x < w; ++x) d[x] = qRgb(row[x], row[line + x], row[2 * line + x]);
    }
  }
  return img;
}

bool Is_Metafile_Picture(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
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

QImage Load_Picture(const QString& path) {
  // Scanned maps of 100 megapixels and more are usual; Qt's own limit (128 MB) refuses them.
  // The limit stays so that a damaged header cannot ask for any size at all.
  static const bool limitSet = [] {
    QImageReader::setAllocationLimit(1536);
    return true;
  }();
  (void)limitSet;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = f.peek(4);
  if (head.size() >= 3 && uchar(head[0]) == 0x0A && uchar(head[2]) == 1 && path.endsWith(QLatin1String(".pcx"), Qt::CaseInsensitive))
    return Decode_PCX(f.readAll());
  QImageReader reader(&f);
  reader.setAutoTransform(false);
  QImage picture;
  if (!reader.read(&picture)) {
    // Working copies carry no extension: a PCX is known by its bytes alone.
    f.seek(0);
    return head.size() >= 3 && uchar(head[0]) == 0x0A && uchar(head[2]) == 1 ? Decode_PCX(f.readAll()) : QImage();
  }
  return picture;
}
