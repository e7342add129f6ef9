/*
 * Opens data files into the global arrays, as a new document or added to what is already in
 * memory. Open_Data_File takes its paths from the request or a dialog, finds each one's format
 * from the end of its name and hands the file to that format's reader. Around each read,
 * RouteSetAside lifts the route points off the end of the arrays, Tidy_After_Read orders what the
 * reader left, and Put_Back appends the held routes, numbered on from the tidied ones. The point
 * arrays are used from index 1, and owners above RouteOwnerBase mark route points.
 */
#include "files/open_dispatch.h"

#include "core/data.h"
#include "core/extents.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/new_project.h"
#include "core/platform_routines.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "files/batch_conversion.h"
#include "files/compressed.h"
#include "files/dispatch_link.h"
#include "formats/common/file_busy.h"
#include "formats/common/file_messages.h"
#include "files/format_table.h"
#include "files/save_dispatch.h"
#include "lang/messages.h"
#include "lang/own_texts.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"
#include "core/variables.h"
#include "render/map_view.h"
#include "platform/app/events.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace {


// A negative n becomes a huge size_t, so the one comparison covers both ends of the range.
QString uiText(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// The folder part of a path, up to and including its last separator, blanks trimmed;
// empty when the only separator is the first character or there is none.
QString folderOf(const QString& path) {
  const int cut = path.lastIndexOf(QLatin1Char('/'));
  if (cut <= 0) return QString();
  return path.left(cut + 1).trimmed();
}

QString withSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The error path of one call.
enum class Failure { None, Cancelled, Refused, Error };

// Cancelled shows no message, but the view is still fitted and redrawn. This happens even when the
// caller of Open_Data_File passed refresh as false.
void finishAfterFailure(Failure failure, const QString& description) {
  if (failure == Failure::Refused) Show_Message(10, QString());
  else if (failure == Failure::Error) Show_File_Error(description);
  End_File_Busy();
  Fit_View_To_Data();
  Long_Operation().Progress(100);
  render::Map_View().Redraw(render::RedrawKind::Full);
  Long_Operation().Enable(true);
}

bool hasData() { return PointCount > 0 || WaypointCount > 0 || ImageCount > 0; }

// Points outside +-90 / +-180 go; the rest keep their order (route records with them).
void removeInvalidPoints() {
  // Taken before anything moves, because it separates tracks from routes by position: a later
  // point counts as route point number i - tracks. Routes must therefore already stand behind the
  // tracks, which moveRoutesBehindTracks sees to for text files.
  const std::int32_t tracks = Track_Point_Count();
  std::int32_t kept = 0, keptRoutes = 0;
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    const bool route = i > tracks;
    if (std::abs(PointLat[size_t(i)]) > 90 || std::abs(PointLon[size_t(i)]) > 180) continue;
    ++kept;
    // kept never passes i, so a slot is overwritten only after its own point has been handled, and
    // nothing is copied until a first point has been dropped.
    if (kept != i) {
      PointLat[size_t(kept)] = PointLat[size_t(i)];
      PointLon[size_t(kept)] = PointLon[size_t(i)];
      PointOwner[size_t(kept)] = PointOwner[size_t(i)];
      PointTime[size_t(kept)] = PointTime[size_t(i)];
      PointAltitude[size_t(kept)] = PointAltitude[size_t(i)];
    }
    if (route) {
      // RouteStops is numbered from 1 by route point, not by array index. With 5 track points and
      // point 6 dropped, point 7 has from = 2 and keptRoutes = 1, so RouteStops[2] moves to
      // RouteStops[1].
      ++keptRoutes;
      const std::int32_t from = i - tracks;
      if (keptRoutes != from && size_t(from) < RouteStops.size()) RouteStops[size_t(keptRoutes)] = RouteStops[size_t(from)];
    }
  }
  // The slots behind the new end lose their owners, so no stale track or route number stands after
  // the last point.
  for (std::int32_t i = kept + 1; i <= PointCount; ++i) PointOwner[size_t(i)] = 0;
  PointCount = kept;
}

// Routes are numbered from 2500001 in order without gaps, whatever increments a file
// stored (a one-byte increment may have wrapped, or a damaged file skip numbers).
void renumberRoutes() {
  std::int32_t route = RouteOwnerBase, previous = 0;
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    const std::int32_t o = PointOwner[size_t(i)];
    if (!Is_Route_Owner(o)) continue;
    // A new number starts wherever the stored owner changes; previous keeps the stored value, not
    // the rewritten one. Stored owners 2500003, 2500003, 2500007 become 2500001, 2500001, 2500002.
    if (o != previous) ++route;
    previous = o;
    PointOwner[size_t(i)] = route;
  }
}

// A text file may leave route points between tracks: they move behind all track points,
// each with its own time and altitude; their records stay in route-point order.
void moveRoutesBehindTracks() {
  if (PointCount <= 1) return;
  bool misplaced = false;
  for (std::int32_t i = 1; i < PointCount && !misplaced; ++i)
    misplaced = PointOwner[size_t(i)] - PointOwner[size_t(i) + 1] > RouteOwnerBase - 1;
  if (!misplaced) return;
  struct P {
    double lat, lon;
    std::int32_t owner, time;
    float alt;
  };
  // Everything is copied out before the arrays are written, since a track point may move forward
  // into a slot that a route point still occupies.
  std::vector<P> tracks, routes;
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    const P p{PointLat[size_t(i)], PointLon[size_t(i)], PointOwner[size_t(i)], PointTime[size_t(i)],
              PointAltitude[size_t(i)]};
    (p.owner > RouteOwnerBase ? routes : tracks).push_back(p);
  }
  std::int32_t i = 0;
  for (const auto* part : {&tracks, &routes})
    for (const P& p : *part) {
      ++i;
      PointLat[size_t(i)] = p.lat;
      PointLon[size_t(i)] = p.lon;
      PointOwner[size_t(i)] = p.owner;
      PointTime[size_t(i)] = p.time;
      PointAltitude[size_t(i)] = p.alt;
    }
}


}  // namespace

// ---------------------------------------------------------------------------------------------

QString Open_File_Kind(const QString& path) { return path.right(4).toLower(); }

// Kinds of another length are left out, because Open_File_Kind gives the last four characters of a
// path. Each kind appears once, in table order.
QStringList Open_Kinds() {
  QStringList kinds;
  for (const FileFormat& f : Format_Table().rows)
    for (const QString& kind : f.openKinds)
      if (kind.size() == 4 && !kinds.contains(kind)) kinds << kind;
  return kinds;
}

bool Is_Open_Kind(const QString& kind) {
  const auto& rows = Format_Table().rows;
  return std::any_of(rows.begin(), rows.end(), [&kind](const FileFormat& f) { return f.Opens(kind); });
}

// Tries the current document's folder, then lastFolder, then the home folder.
QString Dialog_Start_Folder(const QString& lastFolder) {
  auto usable = [](const QString& folder) {
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) return false;
    const QString own = Program_Folder();
    // Canonical paths are compared, so a link to the program folder is turned down like the folder
    // itself. When the program folder is unknown, an existing folder is accepted.
    return own.isEmpty() || QDir(folder).canonicalPath() != QDir(own).canonicalPath();
  };
  const QString document = CurrentFileName;
  if (!document.isEmpty()) {
    const QString folder = QFileInfo(document).absolutePath();
    if (usable(folder)) return folder;
  }
  if (usable(lastFolder)) return lastFolder;
  return QDir::homePath();
}

QString Open_Dialog_Filter() {
  QStringList patterns;
  for (const FileFormat& f : Format_Table().rows)
    for (const QString& kind : f.openKinds) {
      // A kind of four letters carries no dot of its own and gets one here: ".qlr" gives "*.qlr",
      // while "json" would give "*.json".
      const QString pattern = kind.startsWith(u'.') ? QStringLiteral("*") + kind : QStringLiteral("*.") + kind;
      if (!patterns.contains(pattern)) patterns << pattern;
    }
  return Own_Text(OwnText::AllSupportedFiles) + u'|' + patterns.join(u';') + u'|' + Open_File_Filter();
}

// ---------------------------------------------------------------------------------------------
// Route points set aside around a read

void RouteSetAside::Take() {
  // Counts the route points at the very end of the arrays, stopping at the first point that is not
  // one.
  std::int32_t k = 0;
  while (k < PointCount && PointOwner[size_t(PointCount - k)] > RouteOwnerBase) ++k;
  // The owner of the last point before the routes. When nothing stands before them this reads
  // element 0, which holds no point.
  lastTrack = PointOwner[size_t(PointCount - k)];
  // Emptied before the early return below, so that Put_Back finds nothing to do when there were no
  // routes.
  lat.clear();
  lon.clear();
  owner.clear();
  time.clear();
  altitude.clear();
  stops.clear();
  if (k == 0) return;
  const std::int32_t first = PointCount - k + 1;
  for (std::int32_t i = first; i <= PointCount; ++i) {
    lat.push_back(PointLat[size_t(i)]);
    lon.push_back(PointLon[size_t(i)]);
    owner.push_back(PointOwner[size_t(i)]);
    time.push_back(PointTime[size_t(i)]);
    altitude.push_back(PointAltitude[size_t(i)]);
    // With 10 points and k = 3, first is 8, and points 8 to 10 take RouteStops[1] to
    // RouteStops[3]. A missing record is replaced by an empty one, which keeps stops as long as
    // owner for Put_Back.
    const size_t r = size_t(i - first + 1);
    stops.push_back(r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{});
    PointOwner[size_t(i)] = 0;
  }
  PointCount -= k;
}

void RouteSetAside::Put_Back() {
  if (owner.empty()) return;
  // base is the number the first held route gets, and r the count of route points the file left at
  // the end, so that the held records go in behind theirs.
  std::int32_t base = RouteOwnerBase + 1, r = 0;
  if (PointCount > 0 && PointOwner[size_t(PointCount)] > RouteOwnerBase) {
    base = PointOwner[size_t(PointCount)] + 1;
    while (r < PointCount && PointOwner[size_t(PointCount - r)] > RouteOwnerBase) ++r;
  }
  for (size_t l = 0; l < owner.size(); ++l) {
    ++PointCount;
    ++r;
    // PointCount has already been raised, so the arrays grow before the new index is written.
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = lat[l];
    PointLon[size_t(PointCount)] = lon[l];
    PointTime[size_t(PointCount)] = time[l];
    PointAltitude[size_t(PointCount)] = altitude[l];
    // Shifts all held numbers by the same amount, which keeps the held routes distinct. If the
    // file's last route is 2500002, base is 2500003 and a held 2500001 becomes 2500003.
    PointOwner[size_t(PointCount)] = owner[l] + (base - (RouteOwnerBase + 1));
    if (RouteStops.size() <= size_t(r)) RouteStops.resize(size_t(r) + 1);
    RouteStops[size_t(r)] = stops[l];
  }
  if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
  // An empty owner list marks the routes as returned, so a second call adds nothing.
  owner.clear();
}

void Tidy_After_Read(bool textFile) {
  // Must come first, because removeInvalidPoints relies on the routes standing behind the tracks.
  if (textFile) moveRoutesBehindTracks();
  if (PointCount > 0) {
    removeInvalidPoints();
    // Drops lines of a single point from the end, repeating because the next one may be just as
    // short. Owners 1, 1, 2, 3 lose two points, and TrackCount falls by two; a dropped route point
    // leaves TrackCount alone.
    while (PointCount > 1 && PointOwner[size_t(PointCount)] != PointOwner[size_t(PointCount) - 1]) {
      const std::int32_t o = PointOwner[size_t(PointCount)];
      PointOwner[size_t(PointCount)] = 0;
      --PointCount;
      if (o <= RouteOwnerBase && TrackCount > 0) --TrackCount;
    }
    // The loop needs two points to compare, so a lone remaining point is removed here.
    if (PointCount == 1) {
      const std::int32_t o = PointOwner[1];
      PointOwner[1] = 0;
      PointCount = 0;
      if (o <= RouteOwnerBase && TrackCount > 0) --TrackCount;
    }
    // Runs after the removals, since a route that vanished would otherwise leave a gap in the
    // numbers.
    renumberRoutes();
  }
  Clamp_Waypoint_Styles();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Everything that lives through one call.
struct OpenCall {
  // True for the first file read at most; Open_Data_File clears it after each read, so the
  // following files add to the first.
  bool newDocument = false;
  // Becomes CurrentFileName when the call ends; empty leaves the document without a name.
  QString documentName;
  const QByteArray* expansion = nullptr;  // a compressed file's native bytes, while they are read
  // The answers to the formats' questions, each asked once in the call.
  std::vector<std::pair<const FileFormat*, bool>> answers;
};

// The answer of the format's question for this file, asked when it has not been yet.
bool answerFor(OpenCall& call, const FileFormat& f, const QString& path, const QString& kind) {
  const FormatQuestion& q = f.question;
  // Answers are found by the address of the table row, so one format keeps its answer across all
  // files of the call.
  auto known = std::find_if(call.answers.begin(), call.answers.end(), [&f](const auto& a) { return a.first == &f; });
  // No question applies to this kind: an answer the format already got still holds, otherwise it
  // is false.
  if (q.message <= 0 || (!q.kinds.isEmpty() && !q.kinds.contains(kind)))
    return known == call.answers.end() ? false : known->second;
  const QString name = q.named ? QFileInfo(path).fileName() : QString();
  // The answer is kept in a global, so it outlives this call, and it replaces what the call had
  // noted for the format. Formats with batchYes skip this and get true below without a message.
  if (BatchConversionMode && !q.batchYes) {
    // One answer for the whole batch.
    if (BatchConversionAnswer == 0) BatchConversionAnswer = std::int16_t(Show_Message(q.message, name));
    const bool answer = BatchConversionAnswer == MsgAnswer::Yes;
    if (known == call.answers.end()) call.answers.emplace_back(&f, answer);
    else known->second = answer;
    return answer;
  }
  if (known != call.answers.end()) return known->second;
  const bool answer = BatchConversionMode ? true : Show_Message(q.message, name) == MsgAnswer::Yes;
  call.answers.emplace_back(&f, answer);
  return answer;
}

// Calls the format's reader on path; true when the file was read whole.
bool readWith(OpenCall& call, const FileFormat& f, const QString& path, const QString& kind, std::int32_t& lastTrack) {
  if (!f.status.Empty()) Dispatch_Link().Show_Status(f.status.Text() + (f.statusDots ? QStringLiteral("...") : QString()));
  FormatRead read;
  read.lastTrack = lastTrack;
  read.newDocument = call.newDocument;
  read.expansion = call.expansion;
  read.answer = answerFor(call, f, path, kind);
  if (f.backgroundMap) Dispatch_Link().Reset_Background_Map_List();
  // A format without a reader counts as a failed read.
  const bool ok = f.read && f.read(path, read);
  lastTrack = read.lastTrack;
  if (f.backgroundMap) {
    if (!ok) Show_Message(10, QString());
    call.documentName.clear();  // a background map, not a document
  }
  return ok;
}

}  // namespace

bool Is_Recent_File_Caption(const QString& caption) {
  const QString left = caption.left(2);
  return left == QLatin1String("&1") || left == QLatin1String("&2") || left == QLatin1String("&3");
}

bool Open_Data_File(const OpenRequest& request, bool refresh) {
  OpenCall call;
  const QString product = Product_Title();

  // What to open.
  QStringList files = request.paths;
  if (files.isEmpty()) {
    // Hides the parameter of the same name until the end of this block; newDocument further down
    // is again the caller's.
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::OpenMultiple;
    request.title = uiText(291);
    request.folder = Dialog_Start_Folder(OpenFolder);
    request.filter = Open_Dialog_Filter();
    request.filterIndex = OpenFilterIndex + 1;
    request.fileMustExist = true;
    const FileDialogResult chosen = Current_Dialogs().File_Dialog(request);
    if (!chosen.accepted || chosen.files.isEmpty()) {
      finishAfterFailure(Failure::Cancelled, QString());
      return false;
    }
    // The dialog counts filters from 1 and OpenFilterIndex from 0: filter 3 is stored as 2 and
    // offered as 3 next time.
    OpenFilterIndex = std::int16_t(std::max(0, chosen.filterIndex - 1));
    files = chosen.files;
  }
  if (!request.newDocument && !CurrentFileName.isEmpty()) {
    call.documentName = CurrentFileName;
    call.newDocument = false;
  } else {
    call.documentName = files.size() == 1 ? files.front() : QString();
    // Data without a document name is replaced when unmodified; when modified it stays and the
    // file is added to it, unless the caller asked for a new document.
    call.newDocument = request.newDocument || DataModified == 0;
  }
  if (call.newDocument) Clear_All_Data();

  // The names.
  QStringList names;
  OpenFolder.clear();
  if (files.size() == 1) {
    const QFileInfo fi(files.front());
    names << (fi.exists() && fi.isFile() ? fi.fileName() : QString());
    OpenFolder = folderOf(files.front());
  } else {
    // The folder of the first file serves for all of them, so a set must come from one folder.
    OpenFolder = withSeparator(QFileInfo(files.front()).absolutePath());
    for (const QString& f : files) names << QFileInfo(f).fileName();
  }
  if (names.size() > 1) {
    // The last name is also the first one read, as the loop below runs backwards. This replaces
    // the name chosen above.
    call.documentName = withSeparator(OpenFolder) + names.back();
    DataModified = -1;
  }

  bool allRead = true;
  // The document keeps its name through the reads; a file that did not open takes its own
  // name back from it.
  auto notOpened = [&call](const QString& path) {
    CurrentFileName = path == call.documentName ? QString() : call.documentName;
  };
  for (int n = int(names.size()) - 1; n >= 0; --n) {
    const QString path = (OpenFolder.isEmpty() ? QString() : withSeparator(OpenFolder)) + names[n];
    // A set whose save was stopped between its renames is read whole, old or new.
    if (!names[n].isEmpty()) Complete_Interrupted_Saves(path);
    QString kind = Open_File_Kind(path);
    if (!Is_Open_Kind(kind)) {
      if (kind == QLatin1String("---")) {
        CurrentFileName.clear();
        finishAfterFailure(Failure::Refused, QString());
        return false;
      }
      // A name without an extension is a Magellan file.
      if (!names[n].isEmpty() && !kind.contains(QLatin1Char('.'))) kind = QStringLiteral(".mgl");
    }
    const FileFormat* format = Format_Table().Opening(kind, path);
    if (!format) {
      notOpened(path);
      finishAfterFailure(Failure::Refused, QString());
      return false;
    }
    if (!path.isEmpty()) Main_Window().Set_Caption(product + QStringLiteral(" - ") + path);

    // A compressed file expands into memory and is read from there, named as its expanded
    // copy in the temporary folder would be (none is written); without that folder it is
    // refused as before.
    QString readPath = path;
    QByteArray expansion;
    if (format->compressed) {
      const QString folder = TempFolder;
      if (folder.isEmpty() || !Expand_Compressed_File(path, expansion)) {
        Show_Message(71, QString());
        notOpened(path);
        finishAfterFailure(Failure::Refused, QString());
        return false;
      }
      readPath = withSeparator(folder) + QStringLiteral("tmp_qlr.qlr");
      kind = QStringLiteral(".qlr");
      format = Format_Table().Opening(kind, readPath);
      // Points at a local of this loop pass, so it is reset right after the read, before that
      // local goes away.
      call.expansion = &expansion;
    }

    Show_File_Busy();
    Paint_Pending();
    // Reached only after the refusals above, so a file refused there leaves the selection counts
    // and undo steps to the next successful one.
    WaypointListChanged = TrackListChanged = -1;
    SelectedPointCount = SelectedWaypointCount = VisibleWaypointCount = VisiblePointCount = 0;
    Clear_Undo();

    // Routes already in memory stay behind whatever the file brings, on every path.
    RouteSetAside aside;
    // With several files this also holds the routes of those read earlier in the call.
    aside.Take();
    std::int32_t lastTrack = aside.lastTrack;
    bool read = false;
    QString error;
    try {
      read = format && readWith(call, *format, readPath, kind, lastTrack);
    } catch (const std::exception& e) {
      error = QString::fromLocal8Bit(e.what());
      // An exception without text needs one, because an empty error is taken below to mean that
      // nothing was thrown.
      if (error.isEmpty()) error = QStringLiteral("Error");
    }
    call.expansion = nullptr;
    expansion.clear();
    if (!error.isEmpty()) {
      // Needed on this path too, or the held routes would be lost with aside when the function
      // returns.
      aside.Put_Back();
      if (call.documentName == path) call.documentName.clear();
      if (hasData()) DataModified = -1;
      CurrentFileName = call.documentName;
      finishAfterFailure(Failure::Error, error);
      return false;
    }
    // Tidying comes before Put_Back, so a held route of one point is not dropped as a short line
    // at the end.
    Tidy_After_Read(format && format->routesAmongTracks);
    aside.Put_Back();

    if (!read) {
      allRead = false;
      // The document does not hold that file: a plain Save must not write over it.
      if (call.documentName == path) call.documentName.clear();
      if (hasData()) DataModified = -1;
    }
    call.newDocument = false;
  }
  CurrentFileName = call.documentName;

  Main_Window().Set_Caption(product);
  // Without refresh the caption stays at the bare product title, and the recent files, the fit and
  // the redraw are left to the caller.
  if (!refresh) {
    End_File_Busy();
    return allRead;
  }
  if (!CurrentFileName.isEmpty()) {
    Dispatch_Link().Show_Recent_Files();
    Main_Window().Set_Caption(product + QStringLiteral(" - ") + CurrentFileName);
  }
  End_File_Busy();
  Fit_View_To_Data();
  Long_Operation().Progress(100);
  render::Map_View().Redraw(render::RedrawKind::Full);
  return allRead;
}
