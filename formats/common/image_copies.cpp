#include "formats/common/image_copies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool sameBytes(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
  while (!fa.atEnd())
    if (fa.read(1 << 20) != fb.read(1 << 20)) return false;
  return true;
}

}  // namespace

ImageCopyNames::ImageCopyNames(const QString& folder, const QStringList& taken) : folder_(folder), taken_(taken) {}

QString ImageCopyNames::Path(const QString& name) const { return QDir(folder_).filePath(name); }

std::optional<ImageCopyPlace> ImageCopyNames::Place(const QString& workingCopy, const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString stem = dot > 0 ? name.left(dot) : name, ext = dot > 0 ? name.mid(dot) : QString();
  for (int n = 1; n < 10000; ++n) {
    const QString candidate = n == 1 ? name : stem + u'_' + QString::number(n) + ext;
    // Told apart without case, as a memory stick's file system does.
    if (taken_.contains(candidate, Qt::CaseInsensitive)) continue;
    const QFileInfo at(Path(candidate));
    // A link is taken even when it leads nowhere: the copy would be written where it leads.
    const bool free = !at.exists() && !at.isSymLink();
    if (free || (at.isFile() && sameBytes(workingCopy, at.filePath()))) {
      taken_ += candidate;
      return ImageCopyPlace{candidate, free};
    }
  }
  return std::nullopt;
}
