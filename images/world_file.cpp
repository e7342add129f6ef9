/*
 * Parses a world file into six numbers, turns them into the outer edges of a picture, and pairs
 * picture files with world files by extension. One extension table drives both type tests and the
 * companion lookup, whose result list gives the search order for finding the file on disk. Only
 * unrotated, north-up placements are accepted.
 */
#include "images/world_file.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

WorldFileStatus Parse_World_File(const QByteArray& bytes, WorldFile& out) {
  double v[6];
  int n = 0;
  for (QByteArray line : bytes.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    // Anything after the sixth value is ignored, even text that is not a number.
    if (n == 6) break;
    // "0,5" becomes 0.5, while "1,234.5" keeps its comma and fails the conversion.
    if (!line.contains('.') && line.count(',') == 1) line.replace(',', '.');
    bool ok = false;
    const double d = QString::fromLatin1(line).toDouble(&ok);
    if (!ok || !std::isfinite(d)) return WorldFileStatus::Truncated;
    v[n++] = d;
  }
  if (n < 6) return WorldFileStatus::Truncated;
  WorldFile w{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (w.rotationX != 0 || w.rotationY != 0) return WorldFileStatus::Rotated;
  if (!(w.pixelWidth > 0) || !(w.pixelHeight < 0)) return WorldFileStatus::Degenerate;
  // The caller's struct is written only on success.
  out = w;
  return WorldFileStatus::Ok;
}

WorldExtent World_File_Extent(const WorldFile& w, int width, int height) {
  // x and y mark a pixel centre, so the edge lies half a pixel out; pixelHeight is negative, so y
  // 50 with height -2 gives north 51.
  const double west = w.x - w.pixelWidth / 2, north = w.y - w.pixelHeight / 2;
  return {west, north, west + w.pixelWidth * width, north + w.pixelHeight * height};
}

namespace {

struct Pair {
  const char* picture;
  const char* worlds[2];
};
constexpr Pair kPairs[] = {{".tif", {".tfw", ".tifw"}}, {".tiff", {".tfw", ".tiffw"}}, {".jpg", {".jgw", ".jpgw"}},
                           {".jpeg", {".jgw", ".jpegw"}}, {".gif", {".gfw", ".gifw"}}, {".bmp", {".bpw", ".bmpw"}}};

}  // namespace

bool Is_Geocoded_Picture_Extension(const QString& ext) {
  for (const Pair& p : kPairs)
    if (ext == QLatin1String(p.picture)) return true;
  return false;
}

bool Is_World_File_Extension(const QString& ext) {
  for (const Pair& p : kPairs)
    for (const char* w : p.worlds)
      if (ext == QLatin1String(w)) return true;
  return false;
}

QStringList Companion_Extensions(const QString& ext) {
  QStringList out;
  for (const Pair& p : kPairs) {
    if (ext == QLatin1String(p.picture))
      for (const char* w : p.worlds) out << QString::fromLatin1(w);
    // ".tfw" occurs in two rows and yields both ".tif" and ".tiff".
    for (const char* w : p.worlds)
      if (ext == QLatin1String(w) && !out.contains(QLatin1String(p.picture))) out << QString::fromLatin1(p.picture);
  }
  return out;
}

QString Find_Companion(const QString& path, const QStringList& extensions) {
  const QFileInfo info(path);
  // Only the last suffix is dropped: "a.b.tif" gives "a.b".
  const QString stem = info.completeBaseName();
  const QDir dir = info.dir();
  const QStringList names = dir.entryList(QDir::Files);
  // Extension order outranks directory order.
  for (const QString& ext : extensions)
    for (const QString& name : names)
      if (name.compare(stem + ext, Qt::CaseInsensitive) == 0) return dir.filePath(name);
  return QString();
}
