// Data blocks on the desktop clipboard under our own type, so that instances of the
// program exchange waypoints, tracks and styles.

#include "geodesy/qlrmain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace {
const QString kBlockType = QStringLiteral("application/x-qlr-block");

// The block measured by the last size call: the copy call hands over exactly these bytes,
// whatever reached the clipboard between the two calls.
QByteArray& measured() {
  static QByteArray b;
  return b;
}
bool& hasMeasured() {
  static bool b = false;
  return b;
}

QClipboard* clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
}  // namespace

QLRMAIN_API int32_t LoadBinaryDatatoClipBoard(int32_t size, const uint8_t* data) {
  if (size <= 0 || !data) return 0;
  QClipboard* cb = clipboard();
  if (!cb) return 0;
  // The block is followed by a zero byte; other formats on the clipboard stay.
  QByteArray block(reinterpret_cast<const char*>(data), size);
  block.append('\0');
  auto* mime = new QMimeData;
  if (const QMimeData* old = cb->mimeData()) {
    // A picture is held as an image, not as bytes of a format: carried over as one.
    if (old->hasImage()) mime->setImageData(old->imageData());
    if (old->hasText()) mime->setText(old->text());
    for (const QString& f : old->formats())
      if (f != kBlockType && !mime->hasFormat(f)) {
        const QByteArray d = old->data(f);
        if (!d.isEmpty()) mime->setData(f, d);
      }
  }
  mime->setData(kBlockType, block);
  cb->setMimeData(mime);
  return 1;
}

QLRMAIN_API int32_t GetBinaryDataFromClipBoard(uint8_t sizeOnly, uint8_t* buffer) {
  QByteArray block;
  if (sizeOnly == 0 && hasMeasured()) {
    block = measured();
  } else {
    QClipboard* cb = clipboard();
    const QMimeData* mime = cb ? cb->mimeData() : nullptr;
    if (mime && mime->hasFormat(kBlockType)) block = mime->data(kBlockType);
  }
  if (sizeOnly != 0) {
    measured() = block;
    hasMeasured() = true;
  } else {
    measured().clear();
    hasMeasured() = false;
  }
  if (block.isEmpty()) return 0;
  if (sizeOnly == 0 && buffer) std::memcpy(buffer, block.constData(), size_t(block.size()));
  return int32_t(block.size());
}
