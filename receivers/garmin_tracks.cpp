/*
 * Moves track logs between memory and a Garmin unit packet by packet, or passes the job to the
 * mass storage transfer. A point's owner is the number of its track header, so points, headers and
 * owner numbers have to change in step. Receiving sets the route points aside, appends the new
 * track points and puts the routes back on every way out. Sending builds a list of point numbers,
 * announces a count and then gives headers and points. Both directions share the record layouts
 * and convert positions between CurrentDatum and the datum of the link.
 */
#include "receivers/garmin_tracks.h"

#include "core/colours.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_mass_storage.h"
#include "receivers/garmin_transfer.h"
#include "receivers/garmin_waypoints.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <cmath>
#include <cstring>

namespace {

using garmin::Ui;

// Little-endian. A field that does not lie wholly inside the record reads as 0, so callers need no
// length test for it; the unsigned casts keep bytes above 127 from spreading their sign over the
// others.
std::int32_t i32(const QByteArray& d, int o) {
  if (o + 4 > d.size()) return 0;
  return std::int32_t(std::uint32_t(std::uint8_t(d[o])) | (std::uint32_t(std::uint8_t(d[o + 1])) << 8) |
                      (std::uint32_t(std::uint8_t(d[o + 2])) << 16) | (std::uint32_t(std::uint8_t(d[o + 3])) << 24));
}
float f32(const QByteArray& d, int o) {
  const std::uint32_t v = std::uint32_t(i32(d, o));
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
QByteArray le32(std::uint32_t v) {
  QByteArray b(4, 0);
  for (int k = 0; k < 4; ++k) b[k] = char((v >> (8 * k)) & 0xFF);
  return b;
}

// Where the byte that marks a new track stands: after 12 bytes of latitude, longitude and time in
// type 30, and 8 or 12 bytes later in 31 and 32. pointRecord must write it at the same places. -1
// means no such byte is read.
int newTrackOffset(std::int16_t type) { return type == 30 ? 12 : type == 31 ? 20 : type == 32 ? 24 : -1; }

void progress(InterfaceGarmin& w, std::int32_t i, std::int32_t count) {
  if (!w.UseUsb || i % 25 == 0) {
    w.Label5[3]->setText(garmin::Progress_Line(346, i, count));
    if (w.UseUsb) w.Label5[3]->repaint();
  }
  if (w.UseUsb && i % 100 == 0) QApplication::processEvents();
}

void Receive(InterfaceGarmin& w) {
  garmin::RoutePointsAside aside;
  // Route points lie after the track points, so they are taken away before firstNew is read and
  // new tracks can grow at the end. From here on a return has to go through finish, which puts
  // them back.
  aside.Take();
  const std::int32_t firstNew = PointCount + 1;
  // New tracks go after every header in memory, so that owners and headers keep agreeing.
  std::int32_t current = TrackCount;
  std::uint8_t id = 0;
  QByteArray data;
  std::int32_t count = 0;
  bool completed = false;
  // Holds id and count by reference and so judges the last packet read: the closing packet must be
  // received before this call for success to show. After an abort the labels stay as they are.
  auto finish = [&] {
    aside.Put_Back();
    if (LinkAbortRequested) return;
    if (completed && id == w.PacketIds.Pid_Xfer_Cmplt && count >= 1) {
      w.Label5[2]->setText(Ui(538));
      if (w.UseUsb) w.Label5[3]->setText(garmin::Progress_Line(346, count, count));
    }
    w.Show_Garmin_Send_Counts();
  };
  garmin::Clear_Link(w);
  garmin::Send_Packet(w, w.PacketIds.Pid_Command_Data, garmin::Word(w.CommandIds.Cmnd_Transfer_Trk));
  garmin::Receive_Packet(w, id, data);
  if (!w.UseUsb && LinkAbortRequested) return finish();
  if (id != w.PacketIds.Pid_Records || data.size() < 2) {
    LinkAbortRequested = -1;
    w.Report_Garmin_IO_Error(QStringLiteral("Track : IO Error!"));
    return finish();
  }
  count = std::int16_t(std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8));
  if (count <= 0) {
    w.Label5[2]->setText(Ui(537));
    // The closing packet is read on every link, so that the receiver is not left waiting.
    garmin::Receive_Packet(w, id, data);
    return finish();
  }
  SelectedPointCount = 0;
  w.ProgressBar3->setRange(0, count);
  bool pendingHeader = false;
  QString waitingName;
  std::int32_t waitingColour = 0;
  const int offset = newTrackOffset(w.TrackType);
  for (std::int32_t i = 1; i <= count; ++i) {
    garmin::Receive_Packet(w, id, data);
    progress(w, i, count);
    if (LinkAbortRequested) return finish();
    if (id != w.PacketIds.Pid_Trk_Hdr && id != w.PacketIds.Pid_Trk_Data) {
      w.Label5[2]->setText(Ui(521));
      return finish();
    }
    w.ProgressBar3->setValue(i);
    if (id == w.PacketIds.Pid_Trk_Hdr) {
      pendingHeader = true;
      if (w.TrackHeaderType == 11) {
        waitingName = AlwaysNameTracks ? Ui(6) + QStringLiteral("%1").arg(TrackCount + 1, 4, 10, QChar(u'0')) : QString();
        // 999 marks that the header brought no colour; the palette supplies one when the track is
        // made, by its number modulo 10, so track 12 takes entry 2.
        waitingColour = 999;
        if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Track Header -> ") + waitingName);
      } else {
        waitingName.clear();
        int end = 2;
        while (end < data.size() && data[end] != 0) ++end;
        // The name starts at byte 2 and counts if a zero byte ends it; a record cut off before
        // that leaves the name empty.
        if (end < data.size() && end > 2) waitingName = ansi::toUnicode(data.mid(2, end - 2)).trimmed();
        const int index = data.size() > 1 ? std::uint8_t(data[1]) : 255;
        waitingColour = garmin::Convert_Garmin_Colour(true, index);
        if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Track Header -> ") + waitingName + u' ' + QString::number(index));
      }
      continue;
    }
    const std::int32_t latS = i32(data, 0), lonS = i32(data, 4);
    // A record without a position uses up one of count but adds no point, and pendingHeader stays
    // set for the next real point.
    if (latS == 0x7FFFFFFF && lonS == 0x7FFFFFFF) continue;
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    if (offset >= 0) {
      // The byte can be more than 1, since Send writes the difference of track numbers. A header
      // just read makes it exactly one step, so header and mark together do not start two tracks.
      int step = offset < data.size() ? std::uint8_t(data[offset]) : 0;
      if (pendingHeader) step = 1;
      current += step;
    } else if (pendingHeader) {
      current += 1;
    }
    pendingHeader = false;
    // With no tracks in memory, a first point without mark or header still needs an owner, so it
    // gets number 1.
    if (current == 0) current = 1;
    const size_t n = size_t(PointCount);
    PointOwner[n] = current;
    PointOwner[n + 1] = 0;
    if (TrackCount < current) {
      if (w.TrackHeaderType == 0) {
        std::int32_t at = 0;
        Add_Track_Header(at);
      } else {
        ++TrackCount;
        if (TrackCount > TrackGrowBound) Grow_Track_Arrays();
        const size_t t = size_t(TrackCount);
        TrackName[t] = waitingName;
        TrackStyle[t] = 2;
        TrackDisplayLimit[t] = 0;
        TrackColour[t] = waitingColour == 999 ? Palette_Colour(TrackColourTable[size_t(TrackCount % 10)]) : waitingColour;
      }
      // A jump of more than one track number still makes one header.
      current = TrackCount;
      PointOwner[n] = current;
    }
    double lat = garmin::Degrees(latS), lon = garmin::Degrees(lonS);
    if (ProtocolLogOn) {
      auto num = [](double v) { return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v, 'g', 15); };
      Write_Protocol_Log(TrackName[size_t(TrackCount)] + QStringLiteral(" -> ") + num(lat) + num(lon) + num(current));
    }
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
    PointLat[n] = lat;
    PointLon[n] = lon;
    const std::int32_t time = i32(data, 8);
    PointTime[n] = time < 1 ? 0 : time;
    // Type 30 has the new track mark at byte 12 in place of an altitude, and a record under 16
    // bytes ends before an altitude is complete; both give 0.
    float altitude = w.TrackType == 30 || data.size() < 16 ? 0.0f : f32(data, 12);
    if (!std::isfinite(altitude) || std::fabs(altitude) > 80000) altitude = 0;
    PointAltitude[n] = altitude;
    // The point before was alone in its track: this one takes its slot and its header.
    if (PointCount >= 2 && PointCount - 1 >= firstNew) {
      const std::int32_t a = PointOwner[n - 2], b = PointOwner[n - 1], c = PointOwner[n];
      // Owners 4, 5, 6 leave the middle point alone in track 5. The new point moves into its slot
      // with owner 6 - 1 = 5; header 6 goes and header 5 stays with its name. current steps back
      // as well, or the next point would be numbered from a track that is gone.
      if (b != c && b != a) {
        PointLat[n - 1] = PointLat[n];
        PointLon[n - 1] = PointLon[n];
        PointAltitude[n - 1] = PointAltitude[n];
        PointTime[n - 1] = PointTime[n];
        PointOwner[n - 1] = c - 1;
        PointOwner[n] = 0;
        --PointCount;
        Delete_Track_Header(current, 0);
        --current;
      }
    }
  }
  garmin::Receive_Packet(w, id, data);
  completed = true;
  if (!LinkAbortRequested && PointCount >= firstNew) {
    const size_t n = size_t(PointCount);
    // The last track may also have ended with one point, which no later point can fold. Its header
    // goes too when the points left belong to lower tracks and it is the last header, so that none
    // stays without points.
    if (PointOwner[n] != PointOwner[n - 1]) {
      PointLat[n] = PointLon[n] = 0;
      PointTime[n] = 0;
      PointOwner[n] = 0;
      PointAltitude[n] = 0;
      --PointCount;
      if (PointOwner[size_t(PointCount)] < current && current == TrackCount) {
        Delete_Track_Header(current, 0);
        --current;
      }
    }
  }
  finish();
}

QByteArray pointRecord(std::int16_t type, std::int32_t lat, std::int32_t lon, std::int32_t time, float altitude, std::uint8_t step) {
  QByteArray r = le32(std::uint32_t(lat)) + le32(std::uint32_t(lon)) + le32(std::uint32_t(time));
  std::uint32_t alt;
  std::memcpy(&alt, &altitude, 4);
  // Type 31 comes to 12 + 4 + 4 + 1 + 3 = 24 bytes with the mark at 20. Fields the program holds
  // no value for are filled with zeros or 0xFF. The default layout does not use step, so there a
  // new track shows by its header packet.
  switch (type) {
    case 30: r += char(step); break;
    case 31: r += le32(alt) + QByteArray(4, 0); r += char(step); r += QByteArray(3, char(0xFF)); break;
    case 32: r += le32(alt) + QByteArray(8, 0); r += char(step); r += QByteArray(3, char(0xFF)); break;
    default: r += le32(alt) + QByteArray(9, 0); break;  // D303 and D304
  }
  return r;
}

void Send(InterfaceGarmin& w) {
  const bool activeLog = w.Check3->isChecked();
  const bool selected = w.Check2->isChecked();
  std::vector<std::int32_t> points;
  if (selected) {
    for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
      const std::int32_t p = SelectedPoints[size_t(k)];
      if (p >= 1 && p <= PointCount && PointOwner[size_t(p)] <= RouteOwnerBase) points.push_back(p);
    }
  } else {
    const std::int32_t last = Track_Point_Count();
    for (std::int32_t p = 1; p <= last; ++p) points.push_back(p);
  }
  const std::int32_t c = std::int32_t(points.size());
  if (c == 0) {
    w.Label5[2]->setText(Ui(537));
    w.Show_Garmin_Send_Counts();
    return;
  }
  w.ProgressBar3->setRange(0, 100);
  PointOwner[0] = 0;
  const bool headers = w.TrackHeaderType >= 10 && w.TrackHeaderType <= 12;
  auto difference = [](std::int32_t p) { return PointOwner[size_t(p)] - PointOwner[size_t(p - 1)]; };
  // Used for the total and again in the loop, so that both agree. An active log gets at most one
  // header, before the first point sent. Here i is a place in the list, while difference looks at
  // the neighbour in memory.
  auto wantsHeader = [&](size_t i) { return headers && difference(points[i]) >= 1 && (i == 0 || !activeLog); };
  std::int32_t total = c;
  for (size_t i = 0; i < points.size(); ++i)
    if (wantsHeader(i)) ++total;
  const QString failure = QStringLiteral("Track : IO Error!");
  if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Records, garmin::Word(std::uint16_t(total)), failure)) return;
  if (LinkAbortRequested) return;
  std::uint16_t index = 0;
  for (std::int32_t i = 1; i <= c; ++i) {
    w.ProgressBar3->setValue(int(i * 100 / c));
    progress(w, i, c);
    if (LinkAbortRequested) return;
    const std::int32_t p = points[size_t(i - 1)];
    double lat = PointLat[size_t(p)], lon = PointLon[size_t(p)];
    // Converts copies; the arrays keep their positions in CurrentDatum.
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
    if (wantsHeader(size_t(i - 1))) {
      QByteArray header;
      if (w.TrackHeaderType == 11) {
        header = garmin::Word(++index);
      } else {
        const std::int32_t t = PointOwner[size_t(p)];
        // right(50) keeps the end of a long name. An owner without a header in memory gives an
        // empty name and colour 0.
        QString name = activeLog ? QStringLiteral("ACTIVE LOG") : (t >= 1 && t <= TrackCount ? TrackName[size_t(t)].right(50) : QString());
        Remove_Accents(name, false);
        // Laid out as Receive reads it: two bytes, the name from byte 2 and a closing zero. A
        // character that converts to 0 goes as a blank, so that it does not end the name early.
        header += char(1);
        header += char(garmin::Convert_Garmin_Colour(false, t >= 1 && t <= TrackCount ? TrackColour[size_t(t)] : 0));
        for (const QChar ch : name) {
          const std::uint8_t b = ansi::fromUnicode(ch);
          header += char(b == 0 ? ' ' : b);
        }
        header += char(0);
      }
      if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Trk_Hdr, header, failure)) return;
    }
    const std::int32_t d = difference(p);
    // From track 2 to track 5 the mark is 3; inside a track it is 0. The clamp holds larger gaps
    // at 255, where a plain cast would turn 256 into 0 and lose the start of the track.
    const std::uint8_t step = std::uint8_t(std::clamp(d, 0, 255));
    const QByteArray record = pointRecord(w.TrackType, garmin::Semicircles(lat), garmin::Semicircles(lon), PointTime[size_t(p)],
                                          PointAltitude[size_t(p)], step);
    if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Trk_Data, record, failure)) return;
  }
  if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Xfer_Cmplt, garmin::Word(w.CommandIds.Cmnd_Transfer_Trk), failure))
    return;
  w.Label5[2]->setText(Ui(538));
  if (w.UseUsb) w.Label5[3]->setText(garmin::Progress_Line(346, c, c));
  w.Show_Garmin_Send_Counts();
}

}  // namespace

void Garmin_Tracks(InterfaceGarmin& w) {
  if (garmin::Is_Mass_Storage(w)) {
    Run_Mass_Storage_Transfer(w, w.SendMode, 1);
    return;
  }
  if (w.SendMode) Send(w);
  else Receive(w);
}
