#include "formats/exchange/kml_file.h"

#include "core/data.h"
#include "core/program_state.h"
#include "core/chrome.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/kml_format.h"
#include "core/library.h"
#include "platform/atomic_file.h"
#include "platform/xml_writer.h"
#include "core/variables.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

bool copyImages(const std::vector<kml::ImageCopy>& copies, const QString& folder, QString* error) {
  for (const kml::ImageCopy& c : copies) {
    QFile in(c.from);
    if (!in.open(QIODevice::ReadOnly)) {
      if (error) *error = c.from + QStringLiteral(": ") + in.errorString();
      return false;
    }
    const QByteArray bytes = in.readAll();
    if (!Write_File_Atomically(folder + c.name, bytes, error)) return false;
  }
  return true;
}

}  // namespace

bool Write_KML_File(QString& target, bool viewer, std::int16_t image, QString* error) {
  if (!viewer) target = CurrentFileName;
  const kml::View view{ViewLatMin, ViewLatMax, ViewLonMin, ViewLonMax, ViewWidthMetres};
  std::vector<kml::ImageCopy> copies;
  // The document and the pictures it links to are put in place together.
  AtomicFileSet set;
  const bool ok = Write_File_Atomically(
      target,
      [&](QIODevice& out, QString*) {
        XmlWriter w(&out);
        kml::Write_Document(w, viewer, image, view, copies);
        return w.Ok();
      },
      error);
  if (!ok) return false;
  const int cut = int(target.lastIndexOf(u'/'));
  const QString folder = cut > 0 ? target.left(cut + 1) : QString();
  return copyImages(copies, folder, error) && set.Commit(error);
}

bool Write_Realtime_KML(const QString& target, double longitude, double latitude, float altitude, bool link,
                        QString* error, const QString& streetName, const QString& streetDetail) {
  QString folder = TempFolder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  const kml::Live live{folder + QStringLiteral("temp.kml"), streetName, streetDetail, ViewWidthMetres};
  return Write_File_Atomically(
      target,
      [&](QIODevice& out, QString*) {
        XmlWriter w(&out);
        kml::Write_Realtime_Document(w, longitude, latitude, altitude, link, live);
        return w.Ok();
      },
      error, OldFile::Drop);  // rewritten at every position: the old one is worth nothing
}

bool Read_KML_File(std::int32_t& lastTrack) {
  (void)lastTrack;
  const DataCounts before = DataCounts::Now();
  const kml::ReadResult r = kml::Read_Document(CurrentFileName, QFileInfo(CurrentFileName).size());
  if (!r.ok) {
    if (r.damaged) Show_Damaged_File(CurrentFileName, r.line, before, r.reason);
    else Show_File_Error(r.error);
    return false;
  }
  if (r.imagesAdded && ShowMapImages == 0 && ImageCount > 0) {
    if (CoordinateFormat != QLatin1String("dd mm'") && CoordinateFormat != QLatin1String("dd.ddddd") &&
        CoordinateFormat != QLatin1String("dd mm'ss''")) {
      CoordinateFormat = QStringLiteral("dd.ddddd");
      CurrentGrid = 0;
      qlrlib::LoadSystemVars(10, 0);
    }
    Main_Window().Coordinate_Format_Changed();
    Main_Window().Enable_Image_Tools(true);
  }
  return true;
}
