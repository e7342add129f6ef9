/*
 * Wraps the library's two grid conversions, which work in place on two doubles and a
 * four-character zone buffer, and keeps the count that silences the coordinate read-out.
 */
#include "core/coordinates.h"

#include "core/library.h"

#include <QByteArray>
#include <cmath>

namespace {

const QString kOutside = QStringLiteral("---");

QByteArray zoneBuffer(const QString& zone) {
  QByteArray buffer = zone.left(4).toLatin1();
  while (buffer.size() < 4) buffer.append(' ');
  return buffer;
}

}  // namespace

namespace {
// A count rather than a flag, so that the end of an inner object leaves the outer one's silence
// standing.
int quietReadouts = 0;
}

QuietCoordinateReadout::QuietCoordinateReadout() { ++quietReadouts; }
QuietCoordinateReadout::~QuietCoordinateReadout() { --quietReadouts; }
bool Coordinate_Readout_Quiet() { return quietReadouts > 0; }

void Convert_Geo_To_Grid(double& latitudeNorthing, double& longitudeEasting, QString& zone) {
  QByteArray buffer(4, ' ');
  qlrlib::ConvGeoRect(&latitudeNorthing, &longitudeEasting, buffer.data());
  zone = QString::fromLatin1(buffer).trimmed();
}

bool Convert_Grid_To_Geo(double& eastingLongitude, double& northingLatitude, const QString& zone) {
  if (std::fabs(eastingLongitude) > 1e50) eastingLongitude = 0;
  if (std::fabs(northingLatitude) > 1e50) northingLatitude = 0;
  if (zone.trimmed() == kOutside) return false;
  QByteArray buffer = zoneBuffer(zone);
  // The library gets copies, so that a zone it refuses writes nothing back to the caller's values.
  double e = eastingLongitude, n = northingLatitude;
  qlrlib::ConvRectGeo(&e, &n, buffer.data());
  if (QString::fromLatin1(buffer).trimmed() == kOutside) return false;
  eastingLongitude = e;
  northingLatitude = n;
  return true;
}
