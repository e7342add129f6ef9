/*
 * Ties the KML writer and reader of kml_format to the disk, the view globals and the main window.
 * A save writes the document first, and while it is being written the image placer notes which
 * pictures have to go beside it; these are copied next, and the file set is committed last. The
 * live documents go through the same atomic write, with no pictures. Reading hands the path to the
 * parser, turns a failure into a message, and readies the window for images when some were added.
 */
#include "formats/exchange/kml_file.h"

#include "core/data.h"
#include "core/program_state.h"
#include "core/main_window.h"
#include "formats/common/file_messages.h"
#include "formats/common/image_copies.h"
#include "formats/exchange/kml_format.h"
#include "core/library.h"
#include "platform/atomic_file.h"
#include "platform/xml_writer.h"
#include "core/variables.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

bool Write_KML_File(const QString& target, bool viewer, std::int16_t image, QString* error) {
  const kml::View view{ViewLatMin, ViewLatMax, ViewLonMin, ViewLonMax, ViewWidthMetres};
  // The folder keeps its slash, so folder + name is a path: "/maps/trip.kml" gives "/maps/" and
  // "trip.kml". Without a slash cut is -1, and mid(cut + 1) is then the whole target.
  const int cut = int(target.lastIndexOf(u'/'));
  const QString folder = cut > 0 ? target.left(cut + 1) : QString();
  // The pictures go beside the document, never over a file that is not theirs (the
  // document's own name included), and the links name where they went.
  ImageCopyNames names(folder, {target.mid(cut + 1)});
  // Filled by the placer while the document is written, so it is complete only after that write
  // has returned.
  std::vector<std::pair<QString, QString>> copies;  // working copy, file beside
  QString unplaced;
  const kml::ImagePlacer place = [&](const QString& from, const QString& wanted) -> std::optional<QString> {
    const std::optional<ImageCopyPlace> p = names.Place(from, wanted);
    if (!p) {
      // The empty result carries no reason, so the refused name is kept for the error text below.
      unplaced = wanted;
      return std::nullopt;
    }
    // A place may need no writing; the link then names it and nothing is copied.
    if (p->write) copies.emplace_back(from, folder + p->name);
    return p->name;
  };
  // The document and the pictures it links to are put in place together.
  AtomicFileSet set;
  const bool ok = Write_File_Atomically(
      target,
      [&](QIODevice& out, QString* why) {
        XmlWriter w(&out);
        // False comes only from a refused image place; trouble with the output itself shows in
        // w.Ok().
        if (!kml::Write_Document(w, viewer, image, view, place)) {
          if (why) *why = folder + unplaced + QStringLiteral(": no free name for the copy of the image");
          return false;
        }
        return w.Ok();
      },
      error);
  if (!ok) return false;
  for (const auto& [from, to] : copies) {
    QFile in(from);
    // A picture that cannot be opened ends the save before Commit, rather than leaving a link to
    // nothing.
    if (!in.open(QIODevice::ReadOnly)) {
      if (error) *error = from + QStringLiteral(": ") + in.errorString();
      return false;
    }
    if (!Write_File_Atomically(to, in.readAll(), error)) return false;
  }
  return set.Commit(error);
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

bool Read_KML_File(const QString& path) {
  // Counted before the parser adds anything, so that the damage message has the state from before
  // the read to compare with.
  const DataCounts before = DataCounts::Now();
  const kml::ReadResult r = kml::Read_Document(path, QFileInfo(path).size());
  if (!r.ok) {
    if (r.damaged) Show_Damaged_File(path, r.line, before, r.reason);
    else Show_File_Error(r.error);
    return false;
  }
  if (r.imagesAdded && ShowMapImages == 0 && ImageCount > 0) {
    // The three formats named here are kept; another one gives way to decimal degrees with no
    // grid. The globals are set before the window is told, which happens in either case.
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
