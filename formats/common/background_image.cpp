/*
 * Fills the slot of the newest map image from a picture file. The rectangle, the slot, the file
 * and the picture are checked first, then the working copy is written, and the image arrays are
 * set last, so a failure on the way leaves them unchanged.
 */
#include "formats/common/background_image.h"

#include "core/data.h"
#include "core/plane.h"
#include "core/undo.h"
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include "platform/app/picture.h"

bool Add_Background_Image(double west, double north, double east, double south, const QString& path,
                          const QString& name, bool setExtents) {
  std::int16_t message = 0;
  if (!Validate_Image_Rectangle(west, north, east, south, message)) return false;
  const size_t k = size_t(ImageCount);
  if (ImageCount < 1 || k >= ImagePicture.size() || k >= ImageFileName.size() || k >= ImageWest.size()) return false;
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  const Map_Picture picture = Load_Picture(path);
  if (picture.isNull()) return false;
  const QString work = Image_Working_Copy(ImageCount);
  // A path that already names the working copy needs no copying, and the picture can be loaded
  // again from there.
  if (QFileInfo(work).absoluteFilePath() != info.absoluteFilePath()) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || !Write_File_Atomically(work, in.readAll(), nullptr, OldFile::Drop)) return false;
  }
  ImagePicture[k] = picture;
  ImageFileName[k] = name + QChar(0) + info.fileName();
  if (setExtents) {
    ImageWest[k] = float(west);
    ImageNorth[k] = float(north);
    ImageWidth[k] = float(east - west);
    ImageHeight[k] = float(north - south);
  }
  return true;
}
