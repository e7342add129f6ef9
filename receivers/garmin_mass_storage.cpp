/*
 * Moves waypoints, tracks and routes between the program's lists and GPX files on a unit mounted
 * as a volume. Run_Mass_Storage_Transfer picks the direction; receiving passes the files found
 * through Garmin_MassStorage_FileOpen, sending writes up to three files of fixed names. Kind 0
 * means waypoints, 1 tracks, 2 routes and 3 all of them. The point arrays are shared global state,
 * counted from 1, with the track points before the route points, and that order has to survive
 * each file read.
 */
#include "receivers/garmin_mass_storage.h"

#include "core/data.h"
#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/gpx_file.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_device.h"
#include "receivers/garmin_transfer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QSet>

namespace {

using garmin::Ui;

std::uint8_t maskOf(std::int16_t kind) {
  static const std::uint8_t masks[] = {gpx::Waypoints, gpx::Tracks, gpx::Routes, gpx::AllKinds};
  // A kind outside 0 to 3 gives an empty mask, which selects nothing.
  return kind >= 0 && kind <= 3 ? masks[kind] : 0;
}

// The files of a folder that end so, inside it only: a link leading elsewhere is left out.
QStringList filesIn(const QString& folder, const QString& pattern, bool recursive) {
  QStringList out;
  const QString base = QFileInfo(folder).canonicalFilePath();
  if (base.isEmpty()) return out;
  QDirIterator it(folder, {pattern}, QDir::Files, recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  // Stops at 1000 accepted files, which bounds the work on a very large folder.
  while (it.hasNext() && out.size() < 1000) {
    const QString path = it.next();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.startsWith(base + u'/')) out << path;
  }
  // The iterator gives no fixed order; sorting makes the order of reading, and so of the data,
  // repeatable.
  out.sort();
  return out;
}

void opening(InterfaceGarmin& w) {
  w.Label5[2]->setText(Ui(671) + QStringLiteral("..."));
  w.Label5[3]->clear();
  // Painted at once, because the transfer runs without returning to the event loop. The wait
  // cursor set below must be restored by the caller on every way out.
  w.Label5[2]->repaint();
  w.Label5[3]->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

QString folderOf(const QString& f) { return f.endsWith(u'/') || f.endsWith(u'\\') ? f : f + u'/'; }

}  // namespace

std::uint8_t Read_Other_Device_File(std::int32_t&, std::uint8_t) { return 0; }

std::uint8_t Garmin_MassStorage_FileOpen(const QString& path, int fileKind, std::int16_t kind) {
  // Route points in memory wait while the file is read, then follow its routes.
  std::vector<std::int32_t> owner, time;
  std::vector<double> lat, lon;
  std::vector<float> altitude;
  std::vector<RouteStopInfo> stops;
  // Waypoints live in lists of their own, so reading them leaves the points alone. Otherwise the
  // route points are set aside, letting new track points follow the old ones: with 100 track and
  // 20 route points, a file of 30 track points takes the count from 100 to 130, and then back up
  // to 150.
  if (kind != 0) {
    const std::int32_t trackPoints = Track_Point_Count();
    for (std::int32_t i = trackPoints + 1; i <= PointCount; ++i) {
      const size_t k = size_t(i);
      owner.push_back(PointOwner[k]);
      time.push_back(PointTime[k]);
      lat.push_back(PointLat[k]);
      lon.push_back(PointLon[k]);
      altitude.push_back(PointAltitude[k]);
      // RouteStops counts from the first route point, so point trackPoints + 1 uses slot 1.
      const size_t r = size_t(i - trackPoints);
      stops.push_back(r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{});
      PointOwner[k] = 0;
    }
    PointCount = trackPoints;
    // The entry after the last point has owner 0; this is renewed whenever the count changes here.
    PointOwner[size_t(PointCount) + 1] = 0;
  }
  std::int32_t last = TrackCount;
  const std::uint8_t result = fileKind == 0 ? Read_GPX_File(path, maskOf(kind)) : Read_Other_Device_File(last, maskOf(kind));
  if (!owner.empty()) {
    const std::int32_t c = PointOwner[size_t(PointCount)];
    // Routes from the file keep their numbers and the waiting ones move up behind them. If the
    // file ends with route RouteOwnerBase + 2, the first waiting route becomes RouteOwnerBase + 3;
    // without routes in the file the old numbers stay.
    const std::int32_t base = c > RouteOwnerBase ? c + 1 : RouteOwnerBase + 1;
    std::int32_t r = 0;
    // Counts the route points the file added at the end, since the waiting stops must go into the
    // slots after theirs.
    if (c > RouteOwnerBase)
      while (r < PointCount && PointOwner[size_t(PointCount - r)] > RouteOwnerBase) ++r;
    for (size_t j = 0; j < owner.size(); ++j) {
      ++PointCount;
      // Must come before the stores below, which write at the new count.
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(PointCount);
      PointLat[k] = lat[j];
      PointLon[k] = lon[j];
      PointTime[k] = time[j];
      PointAltitude[k] = altitude[j];
      PointOwner[k] = owner[j] - (RouteOwnerBase + 1) + base;
      const size_t s = size_t(r) + j + 1;
      // Grows in steps and keeps a spare slot after s: with 32 entries, s = 31 resizes to 62.
      if (RouteStops.size() <= s + 1) RouteStops.resize(s + 31);
      RouteStops[s] = stops[j];
    }
    PointOwner[size_t(PointCount) + 1] = 0;
  }
  return result;
}

void Receive_Mass_Storage_Data(InterfaceGarmin& w, std::int16_t kind) {
  opening(w);
  const UsbDeviceRecord& unit = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
  const std::int32_t before = kind == 0 ? WaypointCount : PointCount;
  const QString load = folderOf(unit.DeviceLoadFolder), save = folderOf(unit.DeviceSaveFolder);
  // A file is read once in a transfer, whichever folders list it.
  QSet<QString> read;
  auto open = [&](const QString& path, std::int16_t k) -> std::uint8_t {
    // The resolved path is the key, so a file reached through a link, or through equal load and
    // save folders, is not added twice.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || read.contains(real)) return 0;
    read.insert(real);
    return Garmin_MassStorage_FileOpen(path, 0, k);
  };
  if (unit.FitSupport) {
    // FIT files are listed, never read.
    (void)filesIn(load, QStringLiteral("*.fit"), true);
  } else {
    std::uint8_t current = 0;
    for (const QString& f : filesIn(load, QStringLiteral("*.gpx"), false)) {
      const std::uint8_t r = open(f, kind);
      if (QFileInfo(f).fileName() == QLatin1String("Current.gpx")) current = r;
    }
    // The save folder is read too unless the result for Current.gpx has bit 1 or 4 set: a result
    // of 2, or no such file, leads to reading it, 5 does not.
    if (kind != 2 && (current & 5) == 0)
      for (const QString& f : filesIn(save, QStringLiteral("*.gpx"), false)) open(f, kind);
    if (kind == 1 || kind == 3)
      for (const QString& f : filesIn(save, QStringLiteral("*.gpx"), false)) {
        const QString name = QFileInfo(f).fileName();
        if (name != QLatin1String("qlr_routes.gpx") && name != QLatin1String("qlr_wpts.gpx")) open(f, 1);
      }
  }
  // The route points set aside are back in the list by now, so the difference counts only what the
  // files brought.
  const std::int32_t n = (kind == 0 ? WaypointCount : PointCount) - before;
  struct Texts {
    int done, none, line;
  };
  static const Texts texts[] = {{534, 532, 12}, {538, 537, 346}, {544, 543, 346}};
  if (kind >= 0 && kind <= 2) {
    const Texts& t = texts[kind];
    w.Label5[2]->setText(Ui(n > 0 ? t.done : t.none));
    if (n > 0) w.Label5[3]->setText(garmin::Progress_Line(t.line, n, n));
  } else {
    w.Label5[2]->setText(Ui(541));
  }
  w.Show_Garmin_Send_Counts();
  QApplication::restoreOverrideCursor();
}

void Send_Mass_Storage_Data(InterfaceGarmin& w, std::int16_t kind) {
  opening(w);
  const UsbDeviceRecord& unit = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
  const bool selected = w.Check2->isChecked();
  const QString save = folderOf(unit.DeviceSaveFolder);
  struct File {
    bool wanted;
    const char* name;
    std::uint8_t mask;
  };
  // Each file holds one sort of data, chosen by its mask; kind 3 writes all three.
  const File files[] = {{kind == 0 || kind == 3, "qlr_wpts.gpx", 1},
                        {kind == 1 || kind == 3, "qlr_tracks.gpx", 2},
                        {kind == 2 || kind == 3, "qlr_routes.gpx", 4}};
  // The folder has to exist already; it is not created here.
  bool ok = QFileInfo(save).isDir();
  QString error = ok ? QString() : save + QStringLiteral(": no such folder");
  for (const File& f : files) {
    // The first failure ends the writing, and files finished before it stay on the unit.
    if (!ok || !f.wanted) continue;
    ok = Write_GPX_File(save + QString::fromLatin1(f.name), f.mask, selected, &error);
  }
  if (!ok) {
    Show_File_Error(error);
  } else {
    std::int32_t n = 0, tracks = 0, routes = 0;
    if (selected) {
      // Selected points are told apart by owner number, as the selection can mix track and route
      // points.
      for (std::int32_t k = 1; k <= SelectedPointCount; ++k)
        (PointOwner[size_t(SelectedPoints[size_t(k)])] >= RouteOwnerBase ? routes : tracks)++;
    } else {
      tracks = Track_Point_Count();
      routes = PointCount - tracks;
    }
    if (kind == 0) n = selected ? SelectedWaypointCount : WaypointCount;
    if (kind == 1) n = tracks;
    if (kind == 2) n = routes;
    static const int done[] = {534, 538, 544, 541};
    // Clamped because kind indexes the table directly; 3 shows the text for a full transfer.
    w.Label5[2]->setText(Ui(done[std::clamp<int>(kind, 0, 3)]));
    if (kind <= 2) w.Label5[3]->setText(garmin::Progress_Line(kind == 0 ? 12 : 346, n, n));
  }
  w.Show_Garmin_Send_Counts();
  QApplication::restoreOverrideCursor();
}

void Run_Mass_Storage_Transfer(InterfaceGarmin& w, bool send, std::int16_t kind) {
  if (send) Send_Mass_Storage_Data(w, kind);
  else Receive_Mass_Storage_Data(w, kind);
}
