// Data blocks on the desktop clipboard under our own type, so that instances of the
// program exchange waypoints, tracks and styles.

#include "geodesy/qlrmain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace {
const QString kBlockType = QStringLiteral("application/x-qlr-block");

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
  if (const QMimeData* old = cb->mimeData())
    for (const QString& f : old->formats())
      if (f != kBlockType) mime->setData(f, old->data(f));
  mime->setData(kBlockType, block);
  cb->setMimeData(mime);
  return 1;
}

QLRMAIN_API int32_t GetBinaryDataFromClipBoard(uint8_t sizeOnly, uint8_t* buffer) {
  QClipboard* cb = clipboard();
  const QMimeData* mime = cb ? cb->mimeData() : nullptr;
  if (!mime || !mime->hasFormat(kBlockType)) return 0;
  const QByteArray block = mime->data(kBlockType);
  if (sizeOnly == 0 && !block.isEmpty() && buffer) std::memcpy(buffer, block.constData(), size_t(block.size()));
  return int32_t(block.size());
}
