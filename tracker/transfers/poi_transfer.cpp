/*
 * Moves waypoints between memory and a tracker as fixed-size records, with speed, radius and
 * number kept as tags in the waypoint comment. The console's link kind selects the path: 1 opens
 * with AT lines on the serial port, 3 goes through a server socket, and an upload over 2 starts
 * with frames at once. An upload converts and sorts the waypoints, announces their count, sends
 * them in blocks and compares the count the unit reports; a download appends records as they
 * arrive. Both rely on shared state such as SerialReceiveMode and LinkAbortRequested, which can
 * change while events are handled.
 */
#include "tracker/transfers/poi_transfer.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "navigation/live_trail.h"
#include "core/text.h"
#include "platform/vb.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "core/variables.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/records.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/transfers/log_download.h"
#include "tracker/transfers/remote_console.h"
#include "tracker/transfers/transfer_state.h"

namespace {

QString Tx(int n) { return Tracker_UIText(n); }

// Writes the low bytes of v, lowest first, into space that must already exist: 300 in four bytes
// becomes 2C 01 00 00.
void put(QByteArray& b, int o, std::int64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[o + i] = char((v >> (8 * i)) & 0xFF);
}

// Reads back the signed latitude that Poi_Record puts in the first four bytes; it is the sort key.
std::int32_t latOf(const QByteArray& r) {
  return std::int32_t(std::uint8_t(r[0]) | (std::uint8_t(r[1]) << 8) | (std::uint8_t(r[2]) << 16) |
                      (std::uint32_t(std::uint8_t(r[3])) << 24));
}

// The number at the start of a tag's text, a point as the decimal separator, rounded.
double tagNumber(const QString& comment, QChar letter) {
  // Find_Tag works on a copy, so the waypoint's own comment stays as it is.
  QString copy = comment;
  const QString value = Find_Tag(letter, copy);
  return vb::RoundEven(vb::Val(value));
}

// Sorts the half-open range from..to by latitude. The work grows with the square of the range,
// which is why Sort_Poi_Records splits long lists. Writing i + 1 < to keeps an empty range at 0
// from wrapping round.
void exchangeSort(std::vector<QByteArray>& r, size_t from, size_t to) {
  for (size_t i = from; i + 1 < to; ++i)
    for (size_t j = i + 1; j < to; ++j)
      if (latOf(r[j]) < latOf(r[i])) std::swap(r[i], r[j]);
}

}  // namespace

// Rounds to whole units for display. In imperial units 50 knots become 92.6 / 1.609 = 57.55,
// written as 58, and a radius of 100 metres becomes 328. Poi_Fields_From_Comment must be able to
// read this layout.
QString Poi_Comment(std::int16_t knots, std::int16_t radius, std::uint16_t number, bool imperial) {
  const double v = imperial ? std::floor(knots * 1.852 / 1.609 + 0.5) : std::floor(knots * 1.852 + 0.5);
  const double r = imperial ? std::floor(radius / 0.3048 + 0.5) : radius;
  return QStringLiteral("<V=%1%2><R=%3%4><N=%5>")
      .arg(qint64(v))
      .arg(imperial ? Tx(58) : Tx(59))
      .arg(qint64(r))
      .arg(imperial ? Tx(62) : Tx(60))
      .arg(number);
}

PoiFields Poi_Fields_From_Comment(const QString& comment, bool imperial) {
  const QString up = comment.toUpper();
  // A unit counts only when it stands directly before a closing bracket, in either case, anywhere
  // in the comment.
  const auto has = [&](int unitText) { return up.contains(Tx(unitText).toUpper() + u'>'); };
  PoiFields f;
  double r = tagNumber(comment, u'R');
  // A unit in the comment wins over the program's setting; the setting decides only when neither
  // unit is found. 328 feet give 99.97, rounded to 100 metres. Values from 17000 up are not
  // converted and then fail the range check, which turns them into 0.
  if (r > 0 && r < 17000 && (has(62) || (!has(60) && imperial))) r = std::floor(r * 0.3048 + 0.5);
  f.radiusMetres = r >= 1 && r <= 4999 ? std::int16_t(r) : 0;
  const double v = tagNumber(comment, u'V');
  double knots = v;
  if (v > 0 && v < 5000) {
    if (has(58))
      knots = std::floor(v * 1.609 / 1.852 + 0.5);
    else if (has(59))
      knots = std::floor(v / 1.852);
    else if (imperial)
      knots = std::floor(v * 1.609 / 1.852 + 0.5);
    else
      knots = std::floor(v / 1.852 + 0.5);
  }
  // A speed outside 1 to 2999 knots is sent as 0 and not cut to the nearest limit, which also
  // keeps the cast within 16 bits.
  f.speedKnots = knots >= 1 && knots <= 2999 ? std::int16_t(knots) : 0;
  const double n = tagNumber(comment, u'N');
  f.number = n < 0 || n > 65536 ? 0 : std::uint16_t(std::int64_t(n) & 0xFFFF);
  return f;
}

// Layout: latitude at 0, longitude at 4, symbol at 8, knots at 10, metres at 12, number at 14.
// Floor rounds southern and western positions down too, where a plain cast would round them
// towards zero.
QByteArray Poi_Record(double lat, double lon, std::int16_t symbol, const PoiFields& f) {
  QByteArray b(16, '\0');
  put(b, 0, std::int64_t(std::floor(lat / kTrackerDegreesPerUnit)), 4);
  put(b, 4, std::int64_t(std::floor(lon / kTrackerDegreesPerUnit)), 4);
  put(b, 8, symbol, 2);
  put(b, 10, f.speedKnots, 2);
  put(b, 12, f.radiusMetres, 2);
  put(b, 14, f.number, 2);
  return b;
}

// Up to 1000 records are sorted directly. Longer lists are split into latitude bands of about 500
// records if evenly spread; each band is gathered at the front of the rest and sorted alone, and
// since bands ascend the whole list ends up in order.
void Sort_Poi_Records(std::vector<QByteArray>& r) {
  const size_t n = r.size();
  if (n <= 1000) return exchangeSort(r, 0, n);
  std::int64_t lo = latOf(r[0]), hi = lo;
  for (const QByteArray& x : r) {
    lo = std::min<std::int64_t>(lo, latOf(x));
    hi = std::max<std::int64_t>(hi, latOf(x));
  }
  const std::int64_t bands = std::int64_t(std::floor((double(n) - 1) / 500 + 0.5));
  // The extra 10 puts the top of the last band above the highest latitude, so the loop ends, and
  // keeps the width above zero when all latitudes are equal. With 2000 records spanning 4000 units
  // there are 4 bands of 1010, reaching 4040.
  const std::int64_t width = std::llround(double(hi - lo) / double(bands) + 10);
  size_t front = 0;
  for (std::int64_t k = 1; front < n; ++k) {
    const std::int64_t top = lo + k * width;
    const size_t bandStart = front;
    for (size_t i = front; i < n; ++i)
      if (latOf(r[i]) < top) std::swap(r[i], r[front++]);
    exchangeSort(r, bandStart, front);
  }
}

// The limit of 10000 counts accepted records, so skipped waypoints do not use it up. The result
// can be empty although waypoints exist, a case Upload_POIS tests for separately.
std::vector<QByteArray> Build_Poi_Upload_List(int linkKind, std::int16_t datum, bool imperial) {
  std::vector<QByteArray> list;
  for (std::int32_t i = 1; i <= WaypointCount && list.size() < 10000; ++i) {
    const auto s = size_t(i);
    if (linkKind == 3 && WaypointName[s].startsWith(u'@')) continue;
    double lat = WaypointLat[s], lon = WaypointLon[s];
    if (lat == -9999 || lon == -9999) continue;  // no position: nothing the unit could check against
    if (datum != 217) qlrlib::ConvDatum(&lat, &lon, datum, 217);
    list.push_back(Poi_Record(lat, lon, WaypointIcon[s], Poi_Fields_From_Comment(WaypointComment[s], imperial)));
  }
  return list;
}

void Download_POIS(TrackerConsoleHost& console) {
  auto status = [&](const QString& t) {
    console.Set_Status_Text(t);
  };
  QString label;
  auto show = [&](const QString& t) {
    label = t;
    status(t);
  };
  auto enable = [&](bool e) {
    console.Enable_Controls(e, false);
  };
  LinkAbortRequested = 0;
  enable(false);
  const int kind = console.ConsoleLinkKind;
  const ReceiveMode modeBefore = SerialReceiveMode;
  bool modified = false;
  // Each way out goes through here, so the receive mode is restored and the controls come back on.
  // Kind 1 returns to modem lines; otherwise the mode found at the start is set again.
  auto end = [&] {
    if (kind == 1)
      Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::ModemLines);
    else {
      Tracker_Serial_Port().Set_Receive_Mode(modeBefore);
      TransferSocket = 0;
    }
    LinkAbortRequested = 0;
    enable(true);
    if (modified) Show_New_Data();
  };
  if (kind == 1) {
    if (!Prepare_Tracker_Port()) return end();
    show(u'\r' + Tx(406) + QStringLiteral("..."));
    Write_Tracker_AT_Line(QStringLiteral("AT+POI=1"));
    // These units answer the request with a +WPT line instead of OK. If the first line read is
    // something else, one more is awaited; "+WPT: 0" means there is nothing to fetch.
    const bool oldUnit = console.ConsoleModel == 2 ||
                         ((console.ConsoleModel == 3 || console.ConsoleModel == 4) &&
                          vb::Val(console.ConsoleFirmware) < 3.2);
    if (oldUnit) {
      QString last = Wait_Serial_Reply(Main_Link(), 2, QString());
      if (!last.startsWith(QLatin1String("+WPT:"))) last = Wait_Serial_Reply(Main_Link(), 2, QString());
      if (last == QLatin1String("+WPT: 0")) {
        show(u'\r' + Tx(1260));
        return end();
      }
      if (!last.startsWith(QLatin1String("+WPT:"))) {
        show(No_Return_Caption());
        return end();
      }
    } else if (Wait_Serial_Reply(Main_Link(), 5, QStringLiteral("OK")) != QLatin1String("OK")) {
      show(No_Return_Caption());
      return end();
    }
    // Switched only after the text reply has been read, since from here on the unit's data comes
    // as frames.
    Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
    Main_Link().SerialFrameDone = true;
    SerialPacketInfo[3] = 0;
  } else if (kind == 3) {
    if (LiveSource >= 1 && LiveSource <= 5) Commit_Live_Trail();
    Send_POI_Request_Packet(console.ConsoleSocket);
    Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
    SerialReply.clear();
    TransferSocket = console.ConsoleSocket;
    Main_Link().SerialReplyReady = false;
  }
  LinkClock& clock = Link_Clock();
  double t0 = clock.Now();
  std::int32_t total = 0, count = 0;
  bool silent = false;
  for (;;) {
    clock.Pending_Events();
    if (LinkAbortRequested) break;
    if (SerialReceiveMode != ReceiveMode::TrackerFrames) return end();
    if (kind == 1 && LiveSource == 5) Reset_Poll_Silence();
    QByteArray data;
    std::uint8_t id = 0;
    bool finished = false;
    while (Take_Transfer_Frame(data, id)) {
      t0 = clock.Now();
      // The announced total, low byte first, serves the progress text only; frame 36 ends the
      // transfer, whatever the count.
      if (id == 33 && data.size() >= 4) {
        total = std::int32_t(std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8) | (std::uint8_t(data[2]) << 16) |
                             (std::uint32_t(std::uint8_t(data[3])) << 24));
      } else if (id == 50) {
        // One frame may carry several records. Leftover bytes too few for a whole record are
        // ignored, and a record that fails to decode is skipped without ending the download.
        for (qsizetype at = 0; at + kPoiRecordSize <= data.size(); at += kPoiRecordSize) {
          double lat = 0, lon = 0;
          std::int32_t symbol = 0, number = 0;
          float unused = 0;
          std::int16_t knots = 0, radius = 0;
          if (!Decode_Tracker_Record(50, QByteArrayView(data).sliced(at, kPoiRecordSize), lat, lon, symbol, unused,
                                     knots, radius, number))
            continue;
          if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
          ++WaypointCount;
          if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
          const auto n = size_t(WaypointCount);
          WaypointLat[n] = lat;
          WaypointLon[n] = lon;
          // The number is the waypoint's index in memory, not its place in the download: with 11
          // waypoints present, the first new one is POI0012.
          WaypointName[n] = QStringLiteral("POI") + vb::Format(WaypointCount, QStringLiteral("0000"));
          WaypointTextAngle[n] = 0;
          WaypointStyleIndex[n] = 3;
          WaypointIcon[n] = std::int16_t(symbol);
          WaypointAltitude[n] = 0;
          WaypointTime[n] = 0;
          WaypointComment[n] = Poi_Comment(knots, radius, std::uint16_t(number), ImperialUnits != 0);
          ++count;
          // Points already here stay, whatever ends the download.
          DataModified = -1;
        }
        QString t = Tx(1198) + u'\n' + Tx(14) + u' ' + QString::number(count);
        if (total != 0) t += u' ' + Tx(507) + u' ' + QString::number(total);
        show(t);
        console.Set_Poi_Count_Text(Tx(1222) + QStringLiteral(": ") + QString::number(count));
      } else if (id == 36) {
        show(count >= 1 ? label + u'\n' + Tx(541) : u'\n' + Tx(532));
        finished = true;
        break;
      }
    }
    if (finished) break;
    // The time runs from the last frame of whatever kind, so a long transfer is not cut off while
    // frames keep coming.
    if (std::nearbyint(clock.Now() - t0) > 20) {
      show(label + QStringLiteral("\r\n") + Tx(542));
      silent = true;
      break;
    }
    if (!Main_Link().SerialReplyReady) clock.Idle();
  }
  if (!silent) {
    if (LinkAbortRequested) {
      Send_Transfer_End_Packet(console);
      show(label + QStringLiteral("\r\n") + Tx(521));
      LinkAbortRequested = 0;
    }
    DataModified = -1;
    modified = true;
  }
  end();
}

void Upload_POIS(TrackerConsoleHost& console) {
  auto status = [&](const QString& t) {
    console.Set_Status_Text(t);
  };
  QString label;
  auto show = [&](const QString& t) {
    label = t;
    status(t);
  };
  auto poiLabel = [&](std::int64_t n) {
    console.Set_Poi_Count_Text(Tx(1222) + QStringLiteral(": ") + QString::number(n));
  };
  if (WaypointCount < 1) return show(u'\r' + Tx(1260));
  const int kind = console.ConsoleLinkKind;
  LinkAbortRequested = 0;
  // A request left from an earlier transfer would make the first server send jump to the wrong
  // record.
  PacketResendBlock = 0;
  Clear_Transfer_Reply();
  show(u'\r' + Tx(406) + QStringLiteral("..."));
  console.Enable_Controls(false, false);
  auto finish = [&] {
    console.Enable_Controls(true, false);
    LinkAbortRequested = 0;
    if (kind == 2) Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerData);
  };
  auto fail = [&] {
    show(No_Return_Caption());
    TransferSocket = 0;
    finish();
  };
  LinkClock& clock = Link_Clock();
  if (kind == 1) {
    if (!Prepare_Tracker_Port()) return finish();
    if (!Write_Tracker_AT_Line(QStringLiteral("AT+OPENFLOW")) ||
        Wait_Serial_Reply(Main_Link(), 5, QStringLiteral("OK")) != QLatin1String("OK"))
      return fail();
    const double pause = clock.Now();
    while (clock.Now() - pause < 0.5 && !LinkAbortRequested) clock.Pending_Events();
    if (LinkAbortRequested) return finish();
  }
  if (kind == 1 || kind == 2) Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
  std::vector<QByteArray> list = Build_Poi_Upload_List(kind, CurrentDatum, ImperialUnits != 0);
  Sort_Poi_Records(list);
  // Waypoints may exist and still all be left out, for want of a position or, on kind 3, for a
  // name starting with @.
  if (list.empty()) {
    show(u'\r' + Tx(1260));
    return finish();
  }
  const auto total = std::int32_t(list.size());
  QByteArray count(4, '\0');
  put(count, 0, total, 4);
  QByteArray start = Make_Tracker_Frame(49, count);
  // Not the same test as in Download_POIS: here model 4 never counts as old, and model 3 only
  // below firmware 1.7.
  const bool oldUnit =
      console.ConsoleModel == 2 || (console.ConsoleModel == 3 && vb::Val(console.ConsoleFirmware) < 1.7);
  bool modeLeft = false;
  // Keeps modeLeft from the latest wait, so callers can tell a changed receive mode, which ends
  // quietly, from a missing answer, which is reported as a failure. On kind 3 the mode is not
  // watched.
  auto waitFor = [&](std::uint8_t id, double seconds, QByteArray& data, FrameWait w = {}) {
    w.seconds = seconds;
    w.wanted = id;
    w.modeMustStay = kind != 3;
    const bool got = Wait_Transfer_Frame(w, data);
    modeLeft = w.modeLeft;
    return got;
  };
  QByteArray reply;
  if (kind == 1) {
    if (!Send_Serial_Frame(start, false)) return fail();
    FrameWait w;
    if (!oldUnit)
      w.onOther = [&](std::uint8_t, const QByteArray&, double elapsed) {
        // While a newer unit sends other frames before its 37, each is answered with a filler
        // frame.
        QByteArray filler = Make_Tracker_Frame(0, QByteArray(4, '\xFF'));
        Send_Serial_Frame(filler, false);
        if (elapsed > 1)
          show(Tx(1436) + u' ' + QString::number(qint64(elapsed)) + QStringLiteral("\r\n") + Tx(671) +
               QStringLiteral("..."));
      };
    if (!waitFor(37, 60, reply, w)) return modeLeft ? finish() : fail();
  } else if (kind == 2) {
    if (!Send_Serial_Frame(start, false)) return fail();
    FrameWait w;
    w.onPass = [](double) {
      if (LiveSource == 3) Reset_Poll_Silence();
    };
    if (!waitFor(37, 10, reply, w)) return modeLeft ? finish() : fail();
  } else if (kind == 3) {
    if (!Tracker_Server_Link().Is_Running() || !Tracker_Server_Link().Send(console.ConsoleSocket, start, false))
      return fail();
    TransferSocket = console.ConsoleSocket;
    if (!oldUnit) {
      bool reformatting = false;
      FrameWait w;
      w.onOther = [&](std::uint8_t id, const QByteArray&, double) {
        if (id == 80) reformatting = true;
      };
      w.onPass = [&](double elapsed) {
        if (reformatting)
          status(Tx(1436) + u' ' + QString::number(qint64(elapsed)) + QStringLiteral("\r\n") + Tx(671) +
                 QStringLiteral("..."));
      };
      // A missing 37 is a failure only if frame 80 was seen; otherwise the records are sent all
      // the same.
      if (!waitFor(37, 60, reply, w) && reformatting && !LinkAbortRequested) return fail();
    }
  } else {
    return finish();
  }

  // Kind 3 must keep 15 records per frame, because the resend arithmetic below uses 15 as a fixed
  // number.
  const int perFrame = kind == 2 ? 10 : 15;
  const int framesPerSend = kind == 3 ? 2 : 1;
  std::int32_t i = 0;
  std::uint16_t block = 1;
  auto uploading = [&] {
    show(Tx(1199) + u'\n' + Tx(14) + u' ' + QString::number(i) + u' ' + Tx(507) + u' ' + QString::number(total));
    poiLabel(i);
  };
  // Sends from record i on; false on a failure (already shown) or a quiet end.
  auto sendRecords = [&]() -> int {  // 1 done, 0 failed, -1 quiet end
    while (i < total) {
      uploading();
      // An abort also returns 1, so the end packet still goes out; the caller checks
      // LinkAbortRequested before it reports the result.
      if (LinkAbortRequested) return 1;
      if ((kind == 1 && LiveSource == 5) || (kind == 2 && LiveSource == 3))
        Reset_Poll_Silence();
      QByteArray send;
      if (kind == 3) {
        // Each server send opens with a frame 6 holding the number of the first block that
        // follows; the block number rises with each frame of records.
        QByteArray header(2, '\0');
        put(header, 0, block, 2);
        send = Make_Tracker_Frame(6, header);
      }
      for (int f = 0; f < framesPerSend && i < total; ++f) {
        QByteArray data;
        for (int r = 0; r < perFrame && i < total; ++r, ++i) data += list[size_t(i)];
        send += Make_Tracker_Frame(50, data);
        ++block;
      }
      if (kind == 3) {
        if (!Tracker_Server_Link().Is_Running() || !Tracker_Server_Link().Send(console.ConsoleSocket, send, false)) return 0;
        // Handling events here lets a resend request come in between sends. Blocks count from 1,
        // so a request for block 3 sets i to 15 * 2 = 30 and sending goes on from there.
        clock.Pending_Events();
        if (PacketResendBlock > 0) {
          block = std::uint16_t(PacketResendBlock);
          i = std::min<std::int32_t>(total, 15 * (PacketResendBlock - 1));
          PacketResendBlock = 0;
        }
      } else {
        if (!Send_Serial_Frame(send, false)) return 0;
        QByteArray ack;
        // On the serial links each frame must be acknowledged by a 37 before the next one goes
        // out.
        if (!waitFor(37, kind == 1 ? 6 : 10, ack)) return modeLeft ? -1 : 0;
      }
    }
    return 1;
  };
  int sent = sendRecords();
  if (sent == 0) return fail();
  if (sent < 0) return finish();
  QByteArray result;
  bool got = false;
  if (kind == 1) {
    Send_POI_Upload_End_Packet(console, 0);
    got = waitFor(53, 6, result);
  } else if (kind == 2) {
    if (!Send_POI_Upload_End_Packet(console, block)) return fail();
    got = waitFor(53, 10, result);
  } else {
    show(label + QStringLiteral("\r\n") + Tx(671) + QStringLiteral("..."));
    // Sends the end packet, then waits up to 60 seconds for the unit's count. A resend request
    // goes back to the wanted block, sends from there to the end of the list and repeats the end
    // packet. By then block is one past the last sent: 40 records fill blocks 1 to 3 and leave 4.
    for (;;) {
      if (!Send_POI_Upload_End_Packet(console, block)) return fail();
      bool resend = false;
      // The wait ends early on a resend request: poll in short slices.
      const double startWait = clock.Now();
      while (!(got = waitFor(53, 0.05, result)) && !LinkAbortRequested && !resend &&
             clock.Now() - startWait < 60) {
        if (PacketResendBlock > 0) resend = true;
      }
      if (got || !resend) break;
      block = std::uint16_t(PacketResendBlock);
      i = std::min<std::int32_t>(total, 15 * (PacketResendBlock - 1));
      PacketResendBlock = 0;
      sent = sendRecords();
      if (sent == 0) return fail();
    }
    if (got) uploading();
  }
  if (modeLeft) return finish();
  if (!got && !LinkAbortRequested) return fail();
  TransferSocket = 0;
  if (LinkAbortRequested) {
    show(label + QStringLiteral("\r\n") + Tx(521));
  } else {
    // A reply shorter than four bytes counts as 0, which cannot equal total because an empty list
    // has already returned.
    const std::int32_t held =
        result.size() >= 4 ? std::int32_t(std::uint8_t(result[0]) | (std::uint8_t(result[1]) << 8) |
                                          (std::uint8_t(result[2]) << 16) |
                                          (std::uint32_t(std::uint8_t(result[3])) << 24))
                           : 0;
    // Only the count sent means the unit holds the whole list.
    if (held == total) {
      show(label + QStringLiteral("\r\n") + Tx(541));
    } else {
      show(label + QStringLiteral("\r\n") + Tx(542));
      poiLabel(held);
    }
  }
  finish();
}
