#pragma once
// KML 2.0: the document the program writes from its data (save mode: everything; viewer
// mode: the selection or the current image), the two live documents of real-time
// navigation, and the reading of KML files into the data.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class XmlWriter;

namespace kml {

inline const char* const Namespace = "http://earth.google.com/kml/2.0";
inline const char* const IconServer = "https://maps.google.com";

// The map view the LookAt is taken from (degrees of the current datum, metres).
struct View {
  float latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
  float widthMetres = 0;
};

// The name under which a map image is copied beside a saved KML file, its href: from is its
// working copy, wanted the plain name the data give it. Nothing when it has no place.
using ImagePlacer = std::function<std::optional<QString>(const QString& from, const QString& wanted)>;

// Writes the document of the data. Viewer mode widens the selected points to whole tracks
// and routes for the time of the call; image names the one image written there (0 none).
// In save mode each image is given its name beside the file by place; false when one found
// none.
bool Write_Document(XmlWriter& out, bool viewer, std::int16_t image, const View& view, const ImagePlacer& place);

// The colour text of a KML style: alpha then the program's colour as BBGGRR.
QString Colour_Text(const char* alpha, std::int32_t colour);
// The width of a line track by its style.
QString Line_Width(std::int16_t style);

struct Live {
  QString positionFile;  // the full path of temp.kml, for the link
  QString streetName, streetDetail;
  float viewWidthMetres = 0;
};

// The link document (link set) or the position document at the live position (degrees of
// the current datum).
void Write_Realtime_Document(XmlWriter& out, double lon, double lat, float altitude, bool link, const Live& live);

// Reading: the file's placemarks, lines, areas and overlays merged into the data. False
// with a description when the XML is not well formed or a value cannot be read; what was
// read before stays.
struct ReadResult {
  bool ok = true;
  QString error;
  bool imagesAdded = false;
  bool damaged = false;  // the file itself is at fault (not well formed, or refused)
  long line = 0;         // of the fault, 0 when unknown
  QString reason;        // what is wrong, as the parser or the reader says it
};
ReadResult Read_Document(const QString& path, std::int64_t fileLength);

}  // namespace kml
