#pragma once
// Pictures from files: every raster format Qt reads (TIFF through the image-format plugins),
// PCX with our own reader, and WMF metafiles, vector drawings, through the drawing layer.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

namespace gdi {
using Handle = std::int32_t;
}

// A vector picture: a metafile of the drawing layer and the box of its units it shows.
class Metafile_Picture {
 public:
  // box: left, top, right, bottom in the metafile's units; inch: units an inch.
  Metafile_Picture(gdi::Handle metafile, QRect box, int inch) : handle_(metafile), box_(box), inch_(inch) {}
  ~Metafile_Picture();
  Metafile_Picture(const Metafile_Picture&) = delete;
  Metafile_Picture& operator=(const Metafile_Picture&) = delete;
  gdi::Handle handle() const { return handle_; }
  // Its size at 96 pixels an inch (at least 1 x 1).
  QSize naturalSize() const;
  // The part `source` of the picture (in units of `whole`, the picture's size in pixels)
  // drawn over a transparent image of `size` pixels.
  QImage render(QSize size, QSizeF whole, QRectF source) const;
  // The whole picture at `size`, kept for the next call of the same size (drag frames).
  const QImage& renderWhole(QSize size) const;

 private:
  gdi::Handle handle_;
  QRect box_;
  int inch_;
  mutable QImage whole_;
};

// A map image's picture: a raster picture, or a metafile with its drawing at its natural
// size (for width, height and proportions). Copies share the metafile.
class Map_Picture : public QImage {
 public:
  enum Kind : std::int16_t { Bitmap = 1, Metafile = 2 };
  Map_Picture() = default;
  Map_Picture(const QImage& image) : QImage(image) {}  // NOLINT: a raster picture
  Map_Picture& operator=(const QImage& image) {
    QImage::operator=(image);
    metafile.reset();
    return *this;
  }
  Kind kind() const { return metafile ? Metafile : Bitmap; }
  std::shared_ptr<const Metafile_Picture> metafile;
};

// The one loader of map pictures: raster files through Qt (TIFF through the image-format
// plugins), PCX with our reader, placeable or plain WMF and EMF through the drawing layer's
// readers. A null picture when the file is missing, damaged or of a kind that cannot be read.
Map_Picture Load_Picture(const QString& path);
Map_Picture Load_Picture_Bytes(const QByteArray& bytes);
// A WMF or an EMF file's bytes as a metafile picture; null when they are not one.
Map_Picture Decode_WMF(const QByteArray& bytes);
Map_Picture Decode_EMF(const QByteArray& bytes);
// A PCX picture from its bytes (8-bit palette or 24-bit in three planes, run-length coded);
// null when the bytes are not a complete PCX picture.
QImage Decode_PCX(const QByteArray& bytes);
// The file holds a Windows metafile (placeable, plain or enhanced): a vector picture.
bool Is_Metafile_Picture(const QString& path);
