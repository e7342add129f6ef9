// Pictures placed by their world files.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/plane.h"
#include "core/undo.h"
#include "core/main_window.h"
#include "core/dialog_slots.h"
#include "formats/common/background_image.h"
#include "formats/importfile.h"
#include "images/images.h"
#include "images/world_file.h"
#include "lang/messages.h"
#include "core/variables.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>

namespace {

// Grid positions to degrees in the grid and datum chosen, then to the current datum.
bool toDegrees(double& x, double& y, int grid, const QString& zone, int datum) {
  // A negative grid means the values are degrees already, and just the datum step applies.
  if (grid >= 0) {
    // The chosen grid and ellipsoid replace the current ones for the conversion. Both are put back
    // before the zone is tested, so the failing return leaves the program's settings as they were.
    qlrlib::LoadSystemVars(10, grid);
    const bool otherEllipsoid = datum != CurrentDatum;
    if (otherEllipsoid) qlrlib::ChangeEllipsoid(std::int16_t(datum));
    // The zone is passed as a buffer of five characters padded with blanks, so "23" becomes "23"
    // and three blanks. It is writable, and dashes found in it after the call mean that the
    // conversion failed.
    QByteArray z = zone.left(5).toLatin1();
    while (z.size() < 5) z.append(' ');
    double e = x, n = y;
    qlrlib::ConvRectGeo(&e, &n, z.data());
    if (otherEllipsoid) qlrlib::RestoreEllipsoid();
    qlrlib::LoadSystemVars(10, CurrentGrid);
    if (QString::fromLatin1(z).trimmed() == QLatin1String("---")) return false;
    x = e;
    y = n;
  }
  // Latitude goes first here, so y comes before x. This step works on degrees and therefore
  // follows the grid conversion.
  if (datum != CurrentDatum) qlrlib::ConvDatum(&y, &x, std::int16_t(datum), CurrentDatum);
  return true;
}

}  // namespace

// Accepts either half of the pair, the picture or its world file, and looks for the other beside
// it. Nothing on the map changes until the user has confirmed the grid and the rectangle has
// passed its check.
bool Open_Geocoded_Image(const QString& path) {
  const QString ext = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
  QString picture = path, world;
  if (Is_World_File_Extension(ext)) {
    world = path;
    picture = Find_Companion(path, Companion_Extensions(ext));
  } else {
    world = Find_Companion(path, Companion_Extensions(ext));
  }
  if (picture.isEmpty() || world.isEmpty() || !QFileInfo(picture).isFile()) {
    Show_Message(92, QString());
    return false;
  }
  QFile wf(world);
  if (!wf.open(QIODevice::ReadOnly)) {
    Show_Message(92, QString());
    return false;
  }
  WorldFile w;
  switch (Parse_World_File(wf.read(4096), w)) {
    case WorldFileStatus::Ok: break;
    case WorldFileStatus::Rotated: Show_Message(93, QString()); return false;
    default: Show_Message(94, QString()); return false;
  }
  // The reader takes the size from the file without loading the whole picture; with it the world
  // file's values become an extent.
  QSize size = QImageReader(picture).size();
  if (!size.isValid() || size.isEmpty()) {
    Show_Message(94, QString());
    return false;
  }
  WorldExtent box = World_File_Extent(w, size.width(), size.height());

  ImportRequest request;
  request.DialogValue3 = 2;
  // The detected grid is an initial value for the window; the grid, datum and zone used below come
  // from its answer.
  request.DialogSingle = std::uint32_t(qlrlib::DetectGrid(box.west, box.north, box.east, box.south));
  request.DialogFileName = QStringLiteral("9999");
  request.DialogText = QStringLiteral("%1 %2\r%3 %4").arg(box.west, 0, 'f', 6).arg(box.north, 0, 'f', 6).arg(box.east, 0, 'f', 6).arg(box.south, 0, 'f', 6);
  const ImportResult answer = Show_Import_Window(request);
  if (answer.Cancelled()) return false;
  const int datum = answer.DialogValue2, grid = answer.DialogValue3;
  const QString zone = answer.DialogText;
  double west = box.west, north = box.north, east = box.east, south = box.south;
  // Two opposite corners are converted, northwest and southeast, and the image is placed as an
  // upright box between them.
  if (!toDegrees(west, north, grid, zone, datum) || !toDegrees(east, south, grid, zone, datum)) {
    Show_Message(94, QString());
    return false;
  }
  std::int16_t message = 0;
  if (!Validate_Image_Rectangle(west, north, east, south, message)) {
    // The check can refuse the rectangle without giving a message number, and then nothing is
    // shown.
    if (message) Show_Message(message, QString());
    return false;
  }
  // The undo is taken while the count is still the old one. If adding fails, the count goes back
  // and the undo is cleared, as it would describe an image that was never added.
  Save_Image_Undo(1, 0);
  ImageCount = std::int16_t(ImageCount + 1);
  Grow_Image_Arrays();
  if (!Add_Background_Image(west, north, east, south, picture, QString(), true)) {
    ImageCount = std::int16_t(ImageCount - 1);
    Clear_Undo();
    Show_Message(94, QString());
    return false;
  }
  if (ImageCount == 1) Main_Window().Enable_Image_Tools(true);
  ShowMapImages = -1;
  CurrentImage = ImageCount;
  return true;
}
