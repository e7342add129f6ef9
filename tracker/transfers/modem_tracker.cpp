/*
 * Sends a tracker short commands over a data or voice call, collects its log as framed records and
 * turns these into tracks and waypoints. SerialReceiveMode steers the whole: it decides whether a
 * command goes out as a text line or as tones and how a status reply is read. A download sets that
 * mode, issues its request through Send_Console_Command, gathers records block by block and hands
 * them to Build_Modem_Log_Data at the end. Command parameters and the size code arrive in the
 * global DialogText, which is also where the password prompt leaves its answer.
 */
#include "tracker/transfers/modem_tracker.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <cmath>

#include "core/windows.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "core/live_state.h"
#include "navigation/live_trail.h"
#include "core/trackops.h"
#include "core/dialog_slots.h"
#include "editing/wpassword.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "core/variables.h"
#include "tracker/protocol/compact_report.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/transfers/log_download.h"
#include "tracker/transfers/remote_console.h"
#include "tracker/transfers/transfer_state.h"

namespace {

QString Tx(int n) { return Tracker_UIText(n); }

// The open console's label.
void status(const QString& t) {
  if (RemoteConsoleStatus* remote = Open_Remote_Console()) remote->Set_Status_Text(t);
}

// The new unit password (code 4), six digits; empty when cancelled.
QString askPassword() {
  DialogValue2 = 6;
  DialogValue = 0;
  Show_Password_Dialog(nullptr);
  return DialogText;
}

bool simulation() { return SimulationMode != 0; }

// Bytes are dropped without notice when the port is closed; the caller gets no result.
void writeRaw(const QByteArray& bytes) {
  TrackerSerialPort& port = Tracker_Serial_Port();
  if (port.Is_Open()) port.Write(bytes);
}

void pause(double seconds) {
  LinkClock& clock = Link_Clock();
  const double t = clock.Now();
  while (clock.Now() - t < seconds) clock.Pending_Events();
}

// Takes off the offset that Build_Modem_Log_Data adds to a record's time, so texts show the time
// as the record gave it. With an offset of 180 minutes, a record time of 86400 is stored as 97200
// and comes back here as 86400, one day after the epoch: 1 January 1990, 00:00.
QDateTime local(std::int64_t gpsSeconds) {
  static const QDateTime epoch(QDate(1989, 12, 31), QTime(0, 0), QTimeZone::utc());
  return epoch.addSecs(gpsSeconds - std::int64_t(UtcOffsetMinutes) * 60);
}

}  // namespace

// Codes 4 to 7 end in a comma because their parameter follows: code 7 with "3" gives DOWNLD,3.
// Code 4 keeps the first six characters and refuses an empty text. An empty result tells
// Send_Console_Command to send nothing.
QByteArray Console_Command_Line(std::uint8_t code, const QString& parameter) {
  static const char* const kLines[] = {"LEDON1", "LEDOFF1", "LEDON2", "LEDOFF2", "LWRITE,", "LTEMPR,",
                                       "LSPEED,", "DOWNLD,", "LABORT", "LCLEAR", "LCONFIG", "LGPSON"};
  if (code > 11) return {};
  QByteArray line(kLines[code]);
  if (code >= 4 && code <= 7) {
    const QString p = code == 4 ? parameter.left(6) : parameter;
    if (p.isEmpty() && code == 4) return {};
    if (!Tracker_Line_Text_Ok(p, 6, false)) return {};
    line += p.toLatin1();
  }
  return line;
}

// The order must match the table of Console_Command_Line, since both are indexed by the same code:
// 8 is LABORT there and 63 here.
QByteArray Console_Command_Digits(std::uint8_t code) {
  static const char* const kDigits[] = {"11", "01", "12", "02", "13", "03", "14", "04", "63", "64", "00", "10"};
  return code <= 11 ? QByteArray(kDigits[code]) : QByteArray();
}

// Case does not matter: "3" gives 300, "b" gives 2000 and "0" falls through to 100. The download
// uses the figure to reserve memory and show progress, not to decide when the log is complete.
std::int32_t Modem_Log_Expected_Points(QChar c) {
  const char16_t u = c.toUpper().unicode();
  if (u >= u'1' && u <= u'9') return 100 * (u - u'0');
  if (u >= u'A' && u <= u'Z') return 1000 * (u - u'A' + 1);
  return 100;
}

void Send_Console_Command(std::uint8_t code) {
  if (code > 11) return;
  if (simulation()) {
    if (code == 4 && askPassword().isEmpty()) return;
    if (RemoteConsoleStatus* remote = Open_Remote_Console()) Show_Tracker_Status(code, remote->Status_Label());
    return;
  }
  if (LiveSource != 3) return;
  const ReceiveMode mode = SerialReceiveMode;
  if (mode == ReceiveMode::TrackerFrames || mode == ReceiveMode::TrackerData) {
    // While frames are being received only the log request (7) and the abort (8) go out; other
    // codes are dropped without a message.
    if (mode == ReceiveMode::TrackerFrames && code != 7 && code != 8) return;
    QString parameter = DialogText;
    if (code == 4) parameter = askPassword();
    const QByteArray line = Console_Command_Line(code, parameter);
    if (line.isEmpty()) return;
    writeRaw(line + "\r\n");
  } else if (mode == ReceiveMode::DtmfData) {
    const QByteArray d = Console_Command_Digits(code);
    // The modem's OK is a text line, so the mode is switched to lines for the sequence and put
    // back afterwards. Code 8 goes out as the tones #, 6 and 3. The result of the wait is not
    // checked: the next tone follows even after a missing OK.
    SerialReceiveMode = ReceiveMode::ModemLines;
    Main_Link().SerialFrameDone = true;
    for (const QByteArray& digit : {QByteArray("#"), d.left(1), d.mid(1, 1)}) {
      writeRaw("AT#VTS={" + digit + ",4}\r");
      Wait_Serial_Reply(Main_Link(), 3, QStringLiteral("OK"));
      pause(0.3);
    }
    SerialReceiveMode = ReceiveMode::DtmfData;
    Main_Link().SerialFrameDone = true;
  }
}

// Opens a gap of n points behind the last track point, fills it from the last record back to the
// first, then adds track names and waypoints. Fewer than two records change nothing. Records with
// a time below 1 are skipped, so the gap may be filled only in part.
std::int32_t Build_Modem_Log_Data(const std::vector<QByteArray>& records, std::uint8_t options) {
  const auto n = std::int32_t(records.size());
  if (n < 2) return 0;
  DataModified = -1;
  // Slot 0 is a sentinel with owner 0, so the first point of the first track also differs from its
  // predecessor.
  PointOwner[0] = 0;
  std::int32_t k = PointCount;
  while (k > 0 && PointOwner[size_t(k)] > RouteOwnerBase) --k;
  std::int32_t u = PointOwner[size_t(k)];
  const std::int32_t P0 = PointCount;
  const std::int32_t startTracks = TrackCount;
  Grow_Data_Arrays_To(WaypointCount, P0 + n);
  PointCount = P0 + n;
  std::int32_t F = 0;
  auto move = [](std::int32_t from, std::int32_t to) {
    PointLat[size_t(to)] = PointLat[size_t(from)];
    PointLon[size_t(to)] = PointLon[size_t(from)];
    PointTime[size_t(to)] = PointTime[size_t(from)];
    PointOwner[size_t(to)] = PointOwner[size_t(from)];
    PointAltitude[size_t(to)] = PointAltitude[size_t(from)];
  };
  if (k < P0) {
    // Runs from the top down because source and target can overlap; upwards, points would be
    // overwritten before they were copied.
    for (std::int32_t i = P0; i > k; --i) move(i, i + n);
    F = k + 1 + n;
  }
  std::vector<std::uint8_t> flags(size_t(n) + 2, 0);
  auto flag = [&](std::int32_t j) -> std::uint8_t& { return flags[size_t(j - k)]; };
  std::int32_t j = k + 1;
  bool firstKept = true;
  for (std::int32_t v = n - 1; v >= 0; --v) {
    double lat = 0, lon = 0;
    std::int32_t time = 0;
    std::int16_t newTrack = 0, stop = 0;
    Decode_Compact_Report(records[size_t(v)], lat, lon, time, newTrack, stop);
    if (time < 1) continue;
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
    const auto js = size_t(j);
    PointLat[js] = lat;
    PointLon[js] = lon;
    PointTime[js] = time + std::int32_t(UtcOffsetMinutes) * 60;
    PointAltitude[js] = 0;
    // Bit 1 marks a new track and bit 0 a stop. The options parameter has them the other way
    // round: bit 0 asks for start points, bit 1 for stop points.
    flag(j) = std::uint8_t((newTrack ? 2 : 0) + (stop ? 1 : 0));
    const bool opens = firstKept || newTrack;
    const bool wasFirst = firstKept;
    firstKept = false;
    if (opens) {
      // A lone point, seen from differing owners in the last two slots, is overwritten and its
      // track number reused. With no data in memory and records A, B, C taken in that order, B
      // marked as new: A fills slot 1 for track 1, B replaces it, C fills slot 2, and one track of
      // two points results.
      if (wasFirst || j == 1 || j - 1 <= k || PointOwner[js - 1] - PointOwner[js - 2] <= 0) {
        ++u;
        std::int32_t position = 0;
        Add_Track_Header(position);
        TrackStyle[size_t(TrackCount)] = 2;
        PointOwner[js] = u;
        ++j;
      } else {  // the point before holds a track alone: this one takes its place
        PointLat[js - 1] = lat;
        PointLon[js - 1] = lon;
        PointTime[js - 1] = PointTime[js];
        flag(j - 1) = flag(j);
        PointOwner[js - 1] = u;
      }
    } else {
      PointOwner[js] = u;
      ++j;
    }
  }
  std::int32_t m = j - 1;
  // The last point opened a track that no further record joined, so it is dropped; the loop below
  // removes its header.
  if (m > k && m >= 1 && PointOwner[size_t(m)] - PointOwner[size_t(m - 1)] >= 1) {
    PointOwner[size_t(m)] = 0;
    --m;
  }
  // Zero when no new point is left; the loop then removes the headers added here, while
  // startTracks protects the earlier ones.
  const std::int32_t lastOwner = m > k ? PointOwner[size_t(m)] : 0;
  while (TrackCount > startTracks && TrackCount > lastOwner) Delete_Track_Header(TrackCount, 0);
  PointOwner[size_t(m + 1)] = 0;
  auto waypoint = [&](std::int32_t p, int symbol, const QString& comment) {
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const auto w = size_t(WaypointCount);
    WaypointName[w] = QStringLiteral("QLRTracker");
    WaypointLat[w] = PointLat[size_t(p)];
    WaypointLon[w] = PointLon[size_t(p)];
    WaypointTime[w] = PointTime[size_t(p)];
    WaypointAltitude[w] = 0;
    WaypointTextAngle[w] = 0;
    WaypointStyleIndex[w] = 3;
    WaypointIcon[w] = std::int16_t(symbol);
    WaypointComment[w] = comment;
  };
  const QLocale c = QLocale::c();
  for (std::int32_t p = k + 1; p <= m; ++p) {
    const auto ps = size_t(p);
    const QDateTime when = local(PointTime[ps]);
    if (PointOwner[ps] != PointOwner[ps - 1] && PointOwner[ps] <= TrackCount)
      TrackName[size_t(PointOwner[ps])] = c.toString(when.date(), QStringLiteral("dd-MMM-yyyy"));
    const QString stamp = c.toString(when, QStringLiteral("dd-MMM-yyyy hh:mm:ss"));
    if ((options & 1) && (flag(p) & 2)) waypoint(p, 201, stamp);
    if ((options & 4) && (PointOwner[ps] != PointOwner[ps + 1] || p == m)) waypoint(p, 131, stamp);
    // A stop lasts until the next point of the same track, so a track's last point gets none.
    // Times 36000 and 39661 differ by 3661 seconds, shown as 01:01:01.
    if ((options & 2) && p < m && (flag(p) & 1) && PointOwner[ps + 1] == PointOwner[ps])
      waypoint(p, 122, Stop_Duration_Text(std::llabs(std::int64_t(PointTime[ps + 1]) - PointTime[ps])));
  }
  if (F > 0) {
    for (std::int32_t i = F; i <= P0 + n; ++i) move(i, ++m);
  }
  PointCount = m;
  PointOwner[size_t(m + 1)] = 0;
  Remove_Invalid_Points();
  return std::max<std::int32_t>(0, Track_Point_Count() - k);
}

void Download_Modem_Tracklog(std::uint8_t options) {
  Commit_Live_Trail();
  TicksWithoutFix = 0;
  // Must precede the command: Send_Console_Command picks the form to send from this mode, and the
  // loop below gives up as soon as it changes.
  SerialReceiveMode = ReceiveMode::TrackerFrames;
  const QChar sizeCode = DialogText.isEmpty() ? QChar(u'1') : DialogText[0];
  const std::int32_t expected = Modem_Log_Expected_Points(sizeCode);
  std::vector<QByteArray> records;
  records.reserve(size_t(expected) + 30);
  Send_Console_Command(7);
  auto finish = [&] {
    SerialReceiveMode = ReceiveMode::TrackerData;
    Enable_Console_Download_Controls();
  };
  if (simulation()) return finish();
  LinkClock& clock = Link_Clock();
  double t0 = clock.Now();
  size_t committed = 0;
  std::uint8_t blockXor = 0;
  int answer = 0;
  std::uint8_t lastId = 0;
  QString label;
  auto show = [&](const QString& t) {
    label = t;
    status(t);
  };
  bool silence = false;
  SerialPacketInfo[3] = 0;
  for (;;) {
    clock.Pending_Events();
    if (LinkAbortRequested) break;
    // The mode was changed while events were handled: the records so far are discarded and no
    // tracks are built.
    if (SerialReceiveMode != ReceiveMode::TrackerFrames) return finish();
    QByteArray data;
    std::uint8_t id = 0;
    bool leave = false;
    while (Take_Transfer_Frame(data, id)) {
      t0 = clock.Now();
      lastId = id;
      // XOR of the frame id, length and data bytes, taken before the record is padded to 16 bytes.
      // For id 35 and 16 bytes it starts from 35 ^ 16 = 51.
      std::uint8_t check = std::uint8_t(id ^ std::uint8_t(data.size()));
      for (char ch : data) check ^= std::uint8_t(ch);
      if (id == 35) {
        records.push_back(data.left(16).leftJustified(16, ' ', true));
        blockXor ^= check;
        answer = 0;
        show(Tx(696) + u'\n' + Tx(14) + u' ' + QString::number(records.size()) + u' ' + Tx(507) + u' ' +
             QString::number(expected));
      } else if (id == 37) {
        // The verdict stays in answer until another record arrives, so a repeated 37 gets the same
        // reply although the running XOR is already cleared. On a mismatch the list falls back to
        // the last confirmed count: with 20 confirmed and 10 more received, 20 remain.
        if (answer == 0) {
          if (!data.isEmpty() && std::uint8_t(data[0]) == blockXor) {
            answer = 1;
            committed = records.size();
          } else {
            answer = 2;
            records.resize(committed);
          }
          blockXor = 0;
        }
        writeRaw(answer == 1 ? "LACK\r\n" : "LERR\r\n");
      } else if (id == 36) {
        show(records.size() < 2 ? u'\n' + Tx(537) : label + u'\n' + Tx(541));
        leave = true;
        break;
      } else if (id != 18 && id != 34) {
        show(label + u'\n' + Tx(521));
        leave = true;
        break;
      }
    }
    if (leave || lastId == 36) break;
    // Each frame restarts the count. Seconds are rounded, so silence is declared from 5.5 on; what
    // has arrived by then is still built into tracks.
    if (std::nearbyint(clock.Now() - t0) > 5) {
      silence = true;
      break;
    }
    if (!Main_Link().SerialReplyReady) clock.Idle();
  }
  if (silence) writeRaw("LABORT\r\n");
  if (records.size() >= 2) {
    Build_Modem_Log_Data(records, options);
    Number_Live_Track_After_Tracks();
    Show_New_Data();
  }
  finish();
}

QString Tracker_Info_Report_Text(const QByteArray& r, ReceiveMode mode) {
  const QString crlf = QStringLiteral("\r\n");
  QString t = QStringLiteral("*** ") + Tx(325) + QStringLiteral(" ***") + crlf;
  auto onOff = [&](bool on) { return on ? Tx(1097) : Tx(1098); };
  if (mode == ReceiveMode::TrackerFrames || mode == ReceiveMode::TrackerData) {
    if (r.size() != 14) return {};
    auto b = [&](int i) { return std::uint8_t(r[i]); };
    t += Tx(1092) + u'=' + Get_Tracker_Model_Name(b(0)) + crlf;
    t += Tx(656) + QStringLiteral("= ") + QString::number(b(1) / 10.0) + crlf;
    t += Tx(1089) + QStringLiteral(" #1=") + ((b(2) & 1) ? Tx(1090) : Tx(879)) + crlf;
    t += Tx(1089) + QStringLiteral(" #2=") + ((b(2) & 2) ? Tx(1090) : Tx(879)) + crlf;
    // Low byte first: 0x10, 0x27, 0, 0 reads as 10000.
    const std::uint32_t pointer = b(3) | (b(4) << 8) | (b(5) << 16) | (std::uint32_t(b(6)) << 24);
    t += Tx(1091) + u'=' + QString::number(pointer) + crlf;
    t += Tx(662) + u'=' + (b(7) ? QStringLiteral("19200") : QStringLiteral("9600")) + crlf;
    t += Tx(1072) + u'=' + QString::number(b(8) | (b(9) << 8)) + Tx(56) + crlf;
    t += Tx(341) + u'=' + QString::number(b(10)) + Tx(57) + crlf;
    t += Tx(1095) + u'=' + onOff(b(11) & 1) + crlf;
    t += Tx(1096) + u'=' + onOff(b(11) & 2) + crlf;
    return t;
  }
  if (mode == ReceiveMode::DtmfData) {
    if (r.size() != 2) return {};
    bool ok = false;
    // The reply is two hexadecimal digits used as eight bits. "A5" is 165, with bits 0, 2, 5 and 7
    // set: the first and third of the four numbered lines show on.
    const int s = QString::fromLatin1(r).toInt(&ok, 16);
    if (!ok) return {};
    for (int i = 0; i < 4; ++i) t += Tx(222 + i) + QStringLiteral(" : ") + onOff((s >> i) & 1) + crlf;
    t += Tx(1095) + QStringLiteral(" : ") + onOff(s & 16) + crlf;
    t += Tx(1096) + QStringLiteral(" : ") + onOff(s & 32) + crlf;
    t += Tx(1197) + QStringLiteral(" : ") + onOff(s & 64) + crlf;
    t += Tx(1194) + QStringLiteral(" : ") + ((s & 128) ? Tx(1195) : Tx(1196)) + crlf;
    return t;
  }
  return {};
}

// The reply is read by the mode in force now; if its length does not fit that mode, the report
// window is left alone.
void Show_Tracker_Info_Report(const QByteArray& reply) {
  const QString block = Tracker_Info_Report_Text(reply, SerialReceiveMode);
  if (block.isEmpty()) return;
  Put_Report_Block(block + QStringLiteral("\r\n"));
  Show_Form(Form::relatorio, Show::Modeless);
  if (RemoteConsoleStatus* remote = Open_Remote_Console()) Show_Tracker_Status(15, remote->Status_Label());
}
