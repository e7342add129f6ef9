// One entry point per way outside bytes come in. A file kind goes through the open
// dispatcher exactly as the File menu opens it, so a reader that joins the file formats is
// fuzzed by its kind's target without further work.

#include <QBuffer>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/app/desktop.h"
#include "core/library.h"
#include "platform/vb.h"
#include "platform/xml_sax.h"
#include "core/program_state.h"
#include "core/data.h"
#include "core/text.h"
#include <algorithm>
#include "editing/clipboard.h"
#include "editing/clipboard_block.h"
#include "files/compressed.h"
#include "settings/keyed_list.h"
#include "files/format_table.h"
#include "formats/gis/tables/table_exports.h"
#include "formats/gis/xbase/bullet.h"
#include "fuzz/harness.h"
#include "images/catalog.h"
#include "images/webmap.h"
#include "lang/texts.h"
#include "core/live_state.h"
#include "navigation/navigation.h"
#include "navigation/nmea_parser.h"
#include "navigation/pvt.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "table/table_state.h"
#include "table/table_window.h"
#include "platform/app/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/upnp/ipv4.h"
#include "platform/serial.h"
#include "receivers/garmin_device.h"
#include "receivers/brunton.h"
#include "receivers/garmin_link.h"
#include "receivers/link_clock.h"
#include "receivers/mlr.h"
#include "receivers/serial_link.h"
#include "tracker/firstgen/firstgen_codec.h"
#include "tracker/fmi/fmi_packets.h"
#include "tracker/fmi/fmi_store.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "tracker/protocol/compact_report.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/records.h"
#include "tracker/transfers/config_read.h"
#include "tracker/transfers/firmware.h"
#include "tracker/transfers/log_download.h"
#include "tracker/transfers/modem_tracker.h"
#include "tracker/transfers/poi_transfer.h"
#include "tracker/server/server_address.h"
#include "tracker/server/server_core.h"
#include "tracker/server/vehicle_register.h"

namespace {

// A file of the dispatcher's kinds: the input's first part is the file, the others its
// companions, named by `extensions` in order.
int openFile(const char* target, const std::vector<QString>& extensions, const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  fuzz::Start_Data_Set();
  const QString path = fuzz::Write_Input(fuzz::Split_Parts(data, size), extensions);
  if (!path.isEmpty()) fuzz::Open_Through_Dispatcher(path);
  fuzz::Check_Store(target);
  return 0;
}

#define QLR_FILE_TARGET(fn, ...) \
  int fn(const std::uint8_t* d, std::size_t n) { return openFile(#fn, {__VA_ARGS__}, d, n); }

QLR_FILE_TARGET(native, ".qlr")
QLR_FILE_TARGET(compressed, ".qlz")
QLR_FILE_TARGET(text, ".txt")
QLR_FILE_TARGET(mif, ".mif", ".mid")
QLR_FILE_TARGET(pcx5, ".grm")
QLR_FILE_TARGET(wpt_rte, ".wpt")
QLR_FILE_TARGET(e00, ".e00")
QLR_FILE_TARGET(shapefile, ".shp", ".shx", ".dbf", ".prj")
QLR_FILE_TARGET(dxf, ".dxf")
QLR_FILE_TARGET(map_file, ".map")
QLR_FILE_TARGET(ozi, ".plt")
QLR_FILE_TARGET(varnode, ".dbx")
QLR_FILE_TARGET(kml, ".kml")
QLR_FILE_TARGET(gpx, ".gpx")
QLR_FILE_TARGET(lowrance, ".usr")
QLR_FILE_TARGET(image, ".tif", ".tfw")
QLR_FILE_TARGET(world_file, ".jgw", ".jpg")
QLR_FILE_TARGET(magellan, ".upt")
QLR_FILE_TARGET(map_catalog, ".pjc", ".map")

// A document read in one run and in parts cut after every track point: the handler must
// get the same events and the same result both ways.
int xml_parts(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  struct Log : SaxContentHandler {
    std::vector<std::string> lines;
    int depth = 0;
    void startDocument() override { lines.push_back("begin"); }
    void endDocument() override { lines.push_back("end"); }
    bool startElement(std::string_view name, const char* const* atts) override {
      std::string line = "<" + std::string(name);
      for (; *atts; atts += 2) line += " [" + std::string(atts[0]) + "]=" + atts[1];
      lines.push_back(line);
      if (++depth > 12) {  // a refusal, as the readers refuse deep nesting
        failure_ = QStringLiteral("too deep");
        return false;
      }
      return true;
    }
    bool endElement(std::string_view name) override {
      --depth;
      lines.push_back("</" + std::string(name));
      return true;
    }
    void characters(std::string_view text) override {
      if (lines.empty() || lines.back()[0] != '#') lines.push_back("#");
      lines.back().append(text);
    }
  };
  const QString path =
      fuzz::Write_Input({QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))}, {QStringLiteral(".gpx")});
  if (path.isEmpty()) return 0;
  const SaxParts saved = Sax_Parts();
  Log one, parts;
  Sax_Parts().threads = 1;
  const SaxResult a = Sax_Parse_File(path, one, "</trkpt>");
  Sax_Parts().smallestFile = 0;
  Sax_Parts().headBytes = 1;
  Sax_Parts().partBytes = 1;
  // Cut after every item, or joined to once or twice what the parts are given.
  Sax_Parts().givenTimes = qint64(size % 3);
  Sax_Parts().threads = 3;
  const SaxResult b = Sax_Parse_File(path, parts, "</trkpt>");
  Sax_Parts() = saved;
  if (a.ok != b.ok || a.message != b.message || a.line != b.line || a.column != b.column || a.damaged != b.damaged ||
      one.lines != parts.lines) {
    std::fprintf(stderr, "xml_parts: one run and parts differ (%s at %ld:%ld / %s at %ld:%ld, %zu / %zu events)\n",
                 qPrintable(a.message), a.line, a.column, qPrintable(b.message), b.line, b.column, one.lines.size(),
                 parts.lines.size());
    std::abort();
  }
  return 0;
}

// A GPX file opened into the data set by the reader's handler alone, with its work reading
// track points from their bytes in one run, and in parts of a few hundred bytes: the store
// must come out the same every way.
int gpx_ahead(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QString path =
      fuzz::Write_Input({QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))}, {QStringLiteral(".gpx")});
  if (path.isEmpty()) return 0;
  struct Store {
    bool ok = false;
    std::int32_t waypoints = 0, tracks = 0;
    std::vector<QString> names;
    std::vector<std::tuple<double, double, float, std::int32_t, std::int32_t>> points;
    bool operator==(const Store&) const = default;
  };
  const SaxParts saved = Sax_Parts();
  auto read = [&](bool work, bool parts) {
    Sax_Parts() = saved;
    Sax_Parts().work = work;
    Sax_Parts().threads = parts ? 3 : 1;
    // In one run the work is asked at every point; the parts ask as a file is read. The
    // pieces end within points, short and long.
    if (!parts) Sax_Parts().retryBytes = 0;
    Sax_Parts().pieceBytes = 64 + size % 512;
    if (parts) {
      Sax_Parts().smallestFile = 0;
      Sax_Parts().headBytes = 1;
      Sax_Parts().partBytes = 256;
      Sax_Parts().givenTimes = 0;
    }
    fuzz::Start_Data_Set();
    Store r;
    r.ok = fuzz::Open_Through_Dispatcher(path);
    fuzz::Check_Store("gpx_ahead");
    r.waypoints = WaypointCount;
    r.tracks = TrackCount;
    for (std::int32_t t = 1; t <= TrackCount; ++t) r.names.push_back(TrackName[size_t(t)]);
    for (std::int32_t k = 1; k <= PointCount + 1; ++k)
      r.points.emplace_back(PointLat[size_t(k)], PointLon[size_t(k)], PointAltitude[size_t(k)], PointTime[size_t(k)],
                            PointOwner[size_t(k)]);
    return r;
  };
  const Store alone = read(false, false), ahead = read(true, false), parts = read(true, true);
  Sax_Parts() = saved;
  if (!(ahead == alone) || !(parts == alone)) {
    std::fprintf(stderr, "gpx_ahead: the reads differ (%zu points alone, %zu ahead, %zu in parts)\n", alone.points.size(),
                 ahead.points.size(), parts.points.size());
    std::abort();
  }
  return 0;
}

// The keyed list file beside the program, every section the program reads.
int keyed_list(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  QFile f(Keyed_List_Path());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
  }
  for (const char* name : {"Vehicles", "Internet", "Maps", "Settings", ""}) {
    QString section = QString::fromLatin1(name);
    QStringList entries;
    Read_List_Section(section, entries);
  }
  return 0;
}

// Language.dat in the program's data folder, loaded as at start for each language it may hold.
int language_file(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  QFile f(QDir(fuzz::Home_Folder()).filePath(QStringLiteral("Language.dat")));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
  }
  for (std::uint8_t language : {std::uint8_t(3), std::uint8_t(0), std::uint8_t(1)}) {
    CurrentLanguage = language;
    Load_Language();
  }
  CurrentLanguage = 1;
  Load_English_Texts();
  return 0;
}

// One vector map file loaded by the library, drawn on a small bitmap and searched.
int vector_map(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  static QImage image(64, 64, QImage::Format_RGB32);
  static const gdi::Handle dc = gdi::CreateImageDC(&image);
  const QString path = fuzz::Write_Input({QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))}, {".map"});
  qlrlib::LoadSystemVars(6, dc);
  std::string p = path.toStdString();
  std::string name(40, ' ');
  std::uint8_t reserved = 9, show = 0, hide = 0;
  const std::int32_t map = qlrlib::LoadSingleMetaMap(p.data(), name.data(), &reserved, &show, &hide);
  if (map > 0) {
    double e = 0, n = 0, w = 0, s = 0;
    qlrlib::GetMapLimits(std::int16_t(map), &e, &n, &w, &s);
    qlrlib::LoadMaptoRegion(255, std::int16_t(map));
    double view[4] = {180, 90, -180, -90};
    qlrlib::DrawMetaRegions(1.0f, 64.0 / 180.0 / 100000.0, 64.0 / 360.0 / 100000.0, 0, 0, view);
    qlrlib::FindMapString("a", 5, 0);
  }
  char empty[] = "";
  qlrlib::LoadBackMapCatalog(empty);
  return 0;
}

// Tracker frames as the serial side or the server chains them: taken one by one, each one's
// data through the decoder of its id.
int tracker_frames(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray frame;
  std::uint8_t id = 0;
  TrackerReadings live;
  double lat = 0, lon = 0;
  std::int32_t a = 0, e = 0, time = 0;
  float b = 0;
  std::int16_t c = 0, d = 0, newTrack = 0, stop = 0;
  bool more = true;
  while (more) {
    more = Take_Tracker_Packet(reply, frame, id);
    if (id == 0) break;
    if (Decode_Tracker_Record(id, frame, lat, lon, a, b, c, d, e)) Apply_Report_Status_Bits(d, live);
    if (id == 90) Decode_GSM_Network_Info(frame, live);
    else Decode_Report_Status_Bytes(id, frame, live);
    if (id == 18 || id == 35) Decode_Compact_Report(frame, lat, lon, time, newTrack, stop);
  }
  return 0;
}

// One record's data read as every kind of record.
int tracker_records(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QByteArrayView record(reinterpret_cast<const char*>(data), qsizetype(size));
  TrackerReadings live;
  double lat = 0, lon = 0;
  std::int32_t a = 0, e = 0;
  float b = 0;
  std::int16_t c = 0, d = 0;
  for (std::uint8_t id : {19, 20, 41, 50, 51, 90, 99}) {
    Decode_Tracker_Record(id, record, lat, lon, a, b, c, d, e);
    Decode_Report_Status_Bytes(id, record, live);
  }
  Decode_GSM_Network_Info(record, live);
  return 0;
}

int tracker_compact_report(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  double lat = 0, lon = 0;
  std::int32_t time = 0, speed = 0, altitude = 0;
  std::int16_t newTrack = 0, stop = 0;
  const QByteArrayView report(reinterpret_cast<const char*>(data), qsizetype(size));
  Decode_Compact_Report(report, lat, lon, time, newTrack, stop);
  Compact_Report_Speed_Altitude(report, speed, altitude);
  return 0;
}

// The digits of a voice-call unit's report, as the DTMF framer hands them on.
int tracker_hex_report(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  double lat = 0, lon = 0;
  std::int32_t time = 0;
  float altitude = 0, speed = 0;
  Decode_Hex_Report(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)), lat, lon, time,
                    altitude, speed);
  return 0;
}

// Lines of an NMEA receiver, as the framer hands them on, each fix taken by a navigation
// tick into the live track, which the stop commits into the small data set.
int nmea_sentences(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  fuzz::Start_Data_Set();
  LiveSource = 2;
  NavTrackMode = 3;
  NavInterval = 0;
  Start_Navigation();
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  for (QByteArray line : input.split('\n')) {
    if (line.startsWith('$')) line.remove(0, 1);
    if (line.endsWith('\r')) line.chop(1);
    Parse_NMEA_Line(line);
    if (LiveFixNew) Run_Navigation_Tick();
  }
  Stop_Navigation();
  fuzz::Check_Store("nmea_sentences");
  return 0;
}

// The data of a Garmin position packet (id 51) as the serial framer leaves it.
int garmin_pvt(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  Decode_PVT_Record(input, size > 0 && data[0] == '2' ? '2' : 0);
  SerialReply = input;
  SerialPacketInfo[3] = 51;
  Main_Link().SerialReplyReady = true;
  Decode_PVT_Position();
  Main_Link().SerialReplyReady = false;
  return 0;
}

// A firmware file as the upload reads it, as a BIN file and as a bare image.
int tracker_firmware_image(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  FirmwareImage fw;
  QString problem;
  for (bool bin : {true, false})
    if (Read_Firmware_Image(file, bin, fw, problem)) {
      Firmware_Fits_Model(fw, 7);
      Firmware_Model_Text(fw);
      Firmware_Version_Text(fw);
      Firmware_CRC32(0, fw.image.left(4096));
    }
  return 0;
}

// A unit's answers: the input cut at each 0x00 0xFF pair into configuration blocks, the
// whole as log records of both kinds and as compact log records, a comment's tags, and the
// information report.
int tracker_replies(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  ConsoleConfigView view;
  int last = 0;
  std::int32_t serial = 0;
  for (const QByteArray& block : bytes.split('\xFF'))
    for (int kind : {1, 3}) Apply_Config_Block(block, {kind, kind == 3, 1000.0f}, view, last, serial);
  Reset_Data_Arrays();
  WaypointCount = PointCount = TrackCount = 0;
  LogBuildOptions o;
  o.stopPoints = true;
  o.adc[0] = Parse_Adc_Calibration(QString::fromLatin1(bytes.left(40)));
  QString log;
  Build_Log_Data(bytes, 51, o, log);
  Build_Log_Data(bytes, 99, o, log);
  std::vector<QByteArray> compact;
  for (qsizetype at = 0; at + 16 <= bytes.size(); at += 16) compact.push_back(bytes.mid(at, 16));
  Build_Modem_Log_Data(compact, 7);
  Poi_Fields_From_Comment(QString::fromLatin1(bytes), size % 2 == 0);
  Tracker_Info_Report_Text(bytes.left(14), ReceiveMode::TrackerData);
  Tracker_Info_Report_Text(bytes.left(2), ReceiveMode::DtmfData);
  Reset_Data_Arrays();
  WaypointCount = PointCount = TrackCount = 0;
  return 0;
}

// A foreign dBase table (with a .cpg beside it) read as the attribute-table readers do:
// every field's description, then each record's fields by number and by name.
int dbase_table(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QString path = fuzz::Write_Input(fuzz::Split_Parts(data, size), {".dbf", ".cpg"});
  if (const auto t = TableEngine().OpenDatabase(path, QStringLiteral("FUZZ"), TableReadMode)) {
    const int fields = t->FieldCount();
    QStringList names;
    for (int k = 1; k <= fields; ++k) {
      names << t->FieldInformation(k, 1).toString();
      for (int kind = 2; kind <= 4; ++kind) t->FieldInformation(k, kind);
    }
    int records = 0;
    for (t->MoveFirst(); !t->AtEOF() && records < 2000; t->MoveNext(), ++records)
      for (int k = 1; k <= fields; ++k) {
        t->FieldValue(k);
        t->FieldValue(names[k - 1]);
      }
    t->MoveLast();
    t->MovePrevious();
    TableEngine().CloseDatabase(QStringLiteral("FUZZ"));
  }
  Release_Table_Engine();
  return 0;
}

// A serial port whose bytes are the input and a clock that moves only inside waits, so
// nothing on the link ever waits for real.
class InputPort : public SerialDevice {
 public:
  QByteArray bytes;
  qsizetype at = 0, limit = 0;  // bytes up to `limit` have arrived
  int InBufferCount() override { return int(std::min(limit, bytes.size()) - at); }
  int Read_Byte() override { return at < std::min(limit, bytes.size()) ? std::uint8_t(bytes[at++]) : -1; }
  void Output(const QByteArray&) override {}
  void Clear_Input() override { at = std::min(limit, bytes.size()); }
  void Clear_Output() override {}
  bool Is_Open() const override { return true; }
};

class StepClock : public LinkClock {
 public:
  double now = 1000;
  InputPort* port = nullptr;
  double Now() override { return now; }
  // Each turn of the loop lets a few more bytes arrive, as a port would.
  void Pending_Events() override {
    now += 0.05;
    if (port) port->limit += 7;
  }
};

struct FakeLine {
  InputPort port;
  StepClock clock;
  FakeLine(const std::uint8_t* data, std::size_t size) {
    port.bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    clock.port = &port;
    Set_Main_Serial(&port);
    Set_Link_Clock(&clock);
    Main_Link().SerialFrameDone = Main_Link().SerialReplyReady = false;
    SerialRxBuffer.clear();
    SerialRxChecksum = 0;
    SerialPacketInfo = {};
    SerialReply.clear();
    LinkAbortRequested = 0;
  }
  ~FakeLine() {
    Set_Main_Serial(nullptr);
    Set_Link_Clock(nullptr);
    SerialReceiveMode = ReceiveMode::Nothing;
  }
};

// Everything that arrives on the main serial port, cut by each framer in turn: the bytes
// arrive in pieces whose size the first byte chooses, each piece raises the receive event,
// and every reply is taken as a reader would.
int serial_framing(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const qsizetype piece = 1 + data[0] % 16;
  for (std::uint8_t mode : {0, 2, 3, 5, 7, 11}) {
    FakeLine line(data + 1, size - 1);
    SerialReceiveMode = ReceiveMode(mode);
    void (*routine)(SerialLink&) = mode == 5 ? Assemble_Garmin_Packet
                        : mode <= 1 ? Assemble_NMEA_Sentence
                        : mode == 2 || mode == 11 ? Assemble_Modem_Line
                        : mode <= 4 ? Assemble_Tracker_Frame
                                    : Assemble_DTMF_Packet;
    for (qsizetype arrived = 0; arrived < line.port.bytes.size();) {
      arrived = std::min(arrived + piece, line.port.bytes.size());
      line.port.limit = arrived;
      routine(Main_Link());
      if (Main_Link().SerialReplyReady) {
        SerialReply.clear();
        Main_Link().SerialReplyReady = false;
      }
    }
  }
  return 0;
}

// An MLR receiver's sentences: each body read by the link and its fields taken as the
// transfers take them.
int mlr_link(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  FakeLine line(data, size);
  for (int n = 0; n < 64 && line.port.at < line.port.bytes.size(); ++n) {
    const QString body = Receive_Mlr_Sentence(line.port, {});
    if (body.size() > 255) std::abort();
    std::vector<QString> f;
    Split_Text(body, f, u',');
    f.resize(std::max<size_t>(f.size(), 7));
    double lat = 0, lon = 0;
    Read_Mlr_Position(Filter_Mlr_Text(f[2], true), f[3], Filter_Mlr_Text(f[4], true), f[5], lat, lon);
    if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) std::abort();
    const QString name = Filter_Mlr_Text(f[6], false);
    if (name.size() > 6) Map_Mlr_Symbol(false, std::int16_t(name[6].unicode()));
    Mlr_Text_Out(name, 10);
  }
  return 0;
}

// The Garmin link layer answering what the receiver sends: packets taken, checked and
// acknowledged until the input runs dry.
int garmin_link(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  FakeLine line(data, size);
  SerialReceiveMode = ReceiveMode::GarminPackets;
  for (int n = 0; n < 64; ++n) {
    std::uint8_t id = 0;
    QByteArray packet;
    Receive_Garmin_Packet(id, packet);
    if (id == 0 && line.port.at >= line.port.bytes.size()) break;
  }
  return 0;
}

// A receiver's Protocol Array, and the device description of a mass-storage unit.
int garmin_device(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const std::vector<QByteArray> parts = fuzz::Split_Parts(data, size);
  UsbDeviceRecord record;
  Parse_Protocol_Array(parts[0], record);
  if (parts.size() > 1) {
    const QString root = fuzz::Input_Folder() + QStringLiteral("/volume");
    QDir(root).mkpath(QStringLiteral("Garmin"));
    QFile f(root + QStringLiteral("/Garmin/GarminDevice.xml"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      f.write(parts[1]);
      f.close();
    }
    // The desktop in use, with the input's folder its one mounted volume.
    struct OneVolume final : Desktop {
      Desktop& before = Current_Desktop();
      QString root;
      bool Open_Url(const QUrl& url) override { return before.Open_Url(url); }
      double Screen_Dpi_Y() override { return before.Screen_Dpi_Y(); }
      QStringList Screen_Fonts() override { return before.Screen_Fonts(); }
      QStringList Mass_Storage_Roots() override { return {root}; }
      QString Local_Address() override { return before.Local_Address(); }
    } desktop;
    desktop.root = root;
    Desktop* const previous = Install_Desktop(&desktop);
    UsbDeviceIndex = 0;
    Find_Mass_Storage_Devices();
    Install_Desktop(previous);
  }
  return 0;
}

// A first-generation modem's answers and the typed fields that reach the settings texts:
// the lines go to the reading of the sent message, the bytes to the tone scan, the first
// lines to the builders.
int firstgen_link(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Find_Unit_Tones(bytes);
  const QList<QByteArray> lines = bytes.split('\n');
  SmsSubmitReplies replies(QString::fromLatin1(lines.value(0)));
  for (const QByteArray& line : lines) replies.Take_Line(QString::fromLatin1(line));
  const QString a = QString::fromLatin1(lines.value(0)), b = QString::fromLatin1(lines.value(1));
  Get_Dial_Number(a);
  if (const auto code = Build_Server_Tone_Code(a, static_cast<std::int32_t>(size)); code && code->size() != 18) std::abort();
  Build_Server_SMS_Text(b, a, 56000);
  if (const auto text = Build_GPRS_SMS_Text(b.left(6), a, b, a); text && text->size() > kSmsSeptets) std::abort();
  if (const auto to = Pdu_Destination(a))
    if (const auto pdu = Build_SMS_PDU(*to, b); pdu && pdu->size() % 2) std::abort();
  return 0;
}

// A Brunton/Silva receiver: the text phase's sentences, then packets, each taken as the
// transfers take them.
int brunton_link(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  FakeLine line(data, size);
  BruntonModel model;
  model.Set_Multi_Navigator(2.14f);
  const BruntonNotices notices;
  float version = 0;
  for (int n = 0; n < 4 && line.port.at < line.port.bytes.size(); ++n) {
    const QString text = Read_Brunton_Sentence(line.port, notices);
    if (text.size() > 255) std::abort();
    Parse_Brunton_Identification(text, version);
  }
  for (int n = 0; n < 64 && line.port.at < line.port.bytes.size(); ++n) {
    int command = 0;
    QByteArray packet;
    Receive_Brunton_Packet(line.port, notices, command, packet);
    BruntonWaypointRecord w;
    BruntonTrackPoint p;
    float altitude = 0, pressure = 0;
    double time = 0, metres = 0;
    int y, mo, d, h, mi, s;
    Decode_Brunton_Waypoint(model, packet, n, w);
    Decode_Brunton_Waypoint_Time(model, packet, altitude, time);
    if (Decode_Brunton_Track_Point(model, packet, p) && !(std::fabs(p.latitude) <= 90 && std::fabs(p.longitude) <= 180))
      std::abort();
    if (!(std::fabs(w.latitude) <= 90 && std::fabs(w.longitude) <= 180) || w.name.size() > 8) std::abort();
    Decode_Brunton_Clock(packet, y, mo, d, h, mi, s);
    Decode_Brunton_Pressure(packet, pressure);
    Decode_Brunton_Altitude(packet, metres);
  }
  return 0;
}

// A block of the program's clipboard, parsed and pasted into the small data set.
int clipboard_block(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  fuzz::Start_Data_Set();
  ClipboardContents contents;
  if (Read_Clipboard_Block(data, size, contents)) Apply_Clipboard_Contents(contents);
  fuzz::Check_Store("clipboard_block");
  return 0;
}

// A tile server's answer, decoded as the web map does before drawing it.
int web_tile(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  QImage tile;
  if (Decode_Map_Tile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), tile) &&
      (tile.width() > 1024 || tile.height() > 1024))
    std::abort();
  return 0;
}

// The address search service's answer.
int web_address(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  for (const AddressHit& hit : Parse_Address_Reply(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
    if (!(std::fabs(hit.lat) <= 90) || !(std::fabs(hit.lon) <= 180) || hit.name.size() > 200) std::abort();
  return 0;
}

QByteArray webTileSeed() {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return png;
}

QByteArray webAddressSeed() {
  return QByteArrayLiteral(R"([{"lat":"-23.55","lon":"-46.63","display_name":"Rua A, S\u00e3o Paulo"},)"
                           R"({"lat":"91","lon":"0","display_name":"off the globe"},{"lat":"nan","lon":"1"}])");
}

// Cells pasted into the data table from the clipboard: the first byte picks the view and
// the start cell, the rest is the clipboard's text.
int table_paste(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  fuzz::Start_Data_Set();
  if (size < 1) return 0;
  TableWindow w(nullptr);
  w.show();
  const int boxes[] = {0, 1, 4, 2, 6};
  w.View_Switch(boxes[data[0] % 5]);
  FlexGridModel& g = w.sheet.grid;
  g.SetCurrent(1 + (data[0] >> 4) % std::max(g.Rows() - 1, 1), 1 + (data[0] >> 2) % 3);
  w.Paste_Text(QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
  fuzz::Check_Store("table_paste");
  return 0;
}

QByteArray tablePasteSeed() { return QByteArrayLiteral("\x10" "Alpha\t1.5\t2.5\t100\r\nBravo\t-91\tx\r\n\r\n"); }

// Seeds: the program's own writers.
#define QLR_SEED(fn, format, ...)                                                                \
  QByteArray fn() {                                                                              \
    return fuzz::Written_By([](const QString& path) { return Program_Format_Table().Named(QStringLiteral(format))->write(path, {}); }, \
                            {__VA_ARGS__});                                                      \
  }

QLR_SEED(nativeSeed, "native", ".qlr")
QLR_SEED(textSeed, "text", ".txt")
QLR_SEED(mifSeed, "mif", ".mif", ".mid")
QLR_SEED(pcx5Seed, "pcx5", ".grm")
QLR_SEED(shapefileSeed, "shapefile", ".shp", ".shx", ".dbf", ".prj")
QLR_SEED(dxfSeed, "dxf", ".dxf")
QLR_SEED(varnodeSeed, "varnode", ".dbx")
QLR_SEED(kmlSeed, "kml", ".kml")
QLR_SEED(gpxSeed, "gpx", ".gpx")
QLR_SEED(lowranceSeed, "lowrance", ".usr")
QLR_SEED(mapFileSeed, "vectormap", ".map")

// The waypoint table of the dBase export, with the .cpg a reader may find beside it.
QByteArray firmwareSeed() {
  QByteArray h("DAZEVUDO");
  h += char(7);
  h += char(23);
  h += char(1);
  h += QByteArray("\x06\0\0\0\0\0\0", 7);
  for (int i = 0; i < 250; ++i) h += char(i * 37 + 11);
  return h + QByteArray(300, '\x5A');
}

QByteArray repliesSeed() {
  QByteArray b(112, '\0');
  b[0] = 1;
  b[1] = 3;
  b[23] = 0x35;
  b[40] = 0x14;
  b += QByteArray("\xFF\x06\x02\x03" "abc|d\xFF\x0C\x01\x01\x01" "apu", 17);
  return b;
}

QByteArray dbaseSeed() {
  fuzz::Init();
  fuzz::Start_Data_Set();
  const QString stem = fuzz::Input_Folder() + QStringLiteral("/seed");
  if (!Write_DBF_Tables(stem + QStringLiteral(".dbf"))) return {};
  QByteArray bytes;
  for (const char* end : {"_wpt.dbf", "_trk.dbf", "_rte.dbf"}) {
    QFile f(stem + QLatin1String(end));
    if (bytes.isEmpty() && f.open(QIODevice::ReadOnly)) bytes = f.readAll() + "\n--qlr--\n1252";
    f.remove();
  }
  return bytes;
}

QByteArray compressedSeed() {
  const QByteArray native = nativeSeed();
  if (native.isEmpty()) return {};
  const QString plain = fuzz::Input_Folder() + QStringLiteral("/seed-plain.qlr");
  const QString packed = fuzz::Input_Folder() + QStringLiteral("/seed.qlz");
  QFile f(plain);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(native);
  f.close();
  QByteArray bytes;
  if (Compress_File(plain, packed)) {
    QFile g(packed);
    if (g.open(QIODevice::ReadOnly)) bytes = g.readAll();
  }
  QFile::remove(plain);
  QFile::remove(packed);
  return bytes;
}

// A receiver's lines of each kind the parser reads.
QByteArray nmeaSeed() {
  return "$GPGGA,165007.000,4143.6058,N,08338.0778,W,1,06,1.5,204.3,M,-33.7,M,,0000*67\r\n"
         "$GPGSA,A,3,31,16,29,23,20,32,,,,,,,2.8,1.5,2.4*36\r\n"
         "$GPGSV,3,1,10,16,74,173,27,23,42,310,21,31,40,066,23,32,39,218,22*7F\r\n"
         "$GPRMC,165007.000,A,4143.6058,N,08338.0778,W,0.55,36.58,180710,,,A*4F\r\n"
         "$GPGLL,4527.458,S,16709.165,E,225309,A*3E\r\n"
         "$PGRME,9.1,M,15.0,M,12.0,M*21\r\n"
         "$PGRMZ,48,f,3*27\r\n"
         "$GPRMC,165008.000,A,4143.6060,N,08338.0790,W,0.55,36.58,180710,,,A*4F\r\n";
}

// One position record of a unit in WGS 84.
QByteArray pvtSeed() {
  QByteArray d(64, 0);
  const float alt = 120.5f, epe = 9, msl = -5.25f;
  const std::int16_t fix = 3, leap = 18;
  const double tow = 3600.7, lat = -0.411, lon = -0.8139;
  const std::int32_t days = 12775;
  std::memcpy(d.data(), &alt, 4);
  std::memcpy(d.data() + 4, &epe, 4);
  std::memcpy(d.data() + 16, &fix, 2);
  std::memcpy(d.data() + 18, &tow, 8);
  std::memcpy(d.data() + 26, &lat, 8);
  std::memcpy(d.data() + 34, &lon, 8);
  std::memcpy(d.data() + 54, &msl, 4);
  std::memcpy(d.data() + 58, &leap, 2);
  std::memcpy(d.data() + 60, &days, 4);
  return d;
}

// A map picture's bytes as the picture loader reads them (a WMF through the drawing layer's
// reader), drawn at two sizes and turned over as a turned view draws it.
int wmf_picture(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const Map_Picture picture = bytes.startsWith(QByteArray("\x01\0\0\0", 4)) ? Decode_EMF(bytes) : Decode_WMF(bytes);
  if (picture.metafile) {
    picture.metafile->render(QSize(37, 23), QSizeF(picture.size()), QRectF(QPointF(0, 0), QSizeF(picture.size())));
    picture.metafile->render(QSize(16, 16), QSizeF(picture.size()), QRectF(1, 1, 3, 2));
    QImage page(32, 32, QImage::Format_RGB32);
    const gdi::Handle dc = gdi::CreateImageDC(&page);
    gdi::PlayMetaFileInRect(dc, picture.metafile->handle(), gdi::RECT{31, 31, 0, 0});
    gdi::GdiFlush();
    gdi::DeleteDC(dc);
  }
  return 0;
}

// A PCX picture as the picture loader reads it by its header, drawn once scaled.
int pcx_picture(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QImage img = Decode_PCX(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!img.isNull()) {
    QImage page(16, 16, QImage::Format_RGB32);
    QPainter p(&page);
    p.drawImage(QRect(0, 0, 16, 16), img);
  }
  return 0;
}

// A 3 x 2 palette picture with runs and plain bytes (tests/data/fuzz-seeds has one in planes).
QByteArray pcxSeed() {
  auto head = [](int planes, int line) {
    QByteArray h(128, '\0');
    h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8;
    h[8] = 2, h[10] = 1;  // x 0..2, y 0..1
    h[65] = char(planes), h[66] = char(line);
    return h;
  };
  QByteArray palette = head(1, 4);
  palette += QByteArray::fromHex("c3010203c20405");  // runs and plain bytes: 4 bytes a line
  palette += QByteArray::fromHex("0c") + QByteArray(768, '\x40');
  return palette;
}

// The address service's answer, as the server window reads its external address from it.
int address_reply(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QString address = Address_From_Reply(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (const auto value = Parse_Strict_IPv4(address)) {
    if (address.size() > 15) std::abort();
    Classify_IPv4(address);
  }
  return 0;
}

QByteArray addressReplySeed() {
  return QByteArrayLiteral("HTTP/1.1 200 OK\r\n\r\n<html><body>IP Address: 203.0.113.5\r\n</body></html>");
}

// An image catalog as Load_Catalog reads it; the second part is the native file its lines
// point into (written beside it as in.qlr).
int image_catalog(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QString path = fuzz::Write_Input(fuzz::Split_Parts(data, size), {".txt", ".qlr"});
  int refused = 0;
  if (!path.isEmpty() && Load_Catalog(path, &refused) && refused < 0) std::abort();
  Clear_Catalog();
  return 0;
}

QByteArray imageCatalogSeed() {
  return QByteArrayLiteral("QLR image catalog 1\r\nin.qlr\t1\t0\t16\t500000.5\t7000000\t100\t80\tpicture\r\n"
                           "in.qlr\t2\t16\t48\t-47.25\t-23.5\t0.01\t0.01\tsecond\r\n"
                           "\n--qlr--\n") + QByteArray(64, 'x');
}

// A chart of the kinds the profile export draws, as our writer saves it.
QByteArray wmfSeed() {
  fuzz::Init();
  const gdi::Handle rec = gdi::CreateMetaFileDC();
  const gdi::Handle pen = gdi::CreatePen(gdi::PS_DOT, 1, gdi::RGB(0, 0, 255));
  const gdi::Handle brush = gdi::CreateHatchBrush(gdi::HS_CROSS, gdi::RGB(0, 128, 0));
  gdi::LOGFONT lf;
  lf.lfHeight = -11;
  lf.lfEscapement = 900;
  const gdi::Handle font = gdi::CreateFontIndirect(lf);
  gdi::SelectObject(rec, pen);
  gdi::SelectObject(rec, brush);
  gdi::SelectObject(rec, font);
  const gdi::POINT curve[] = {{2, 40}, {10, 12}, {30, 25}, {46, 5}, {46, 40}};
  gdi::Polygon(rec, curve, 5);
  gdi::Ellipse(rec, 4, 4, 14, 14);
  gdi::TextOut(rec, 20, 30, "812 m", 5);
  gdi::IntersectClipRect(rec, 0, 0, 24, 48);
  gdi::FillRect(rec, gdi::RECT{0, 42, 48, 48}, brush);
  gdi::SelectClipRgn(rec, 0);
  QImage dot(3, 2, QImage::Format_RGB32);
  dot.fill(0xFFFF0000u);
  const gdi::Handle bmp = gdi::CreateBitmapFromImage(dot);
  const gdi::Handle mem = gdi::CreateCompatibleDC(rec);
  gdi::SelectObject(mem, bmp);
  gdi::StretchBlt(rec, 30, 2, 6, 4, mem, 0, 0, 3, 2, gdi::SRCCOPY);
  gdi::DeleteDC(mem);
  gdi::DeleteObject(bmp);
  gdi::SelectObject(rec, gdi::GetStockObject(gdi::BLACK_PEN));
  gdi::DeleteObject(pen);
  const gdi::Handle mf = gdi::CloseMetaFile(rec);
  gdi::DeleteObject(brush);
  gdi::DeleteObject(font);
  const QString path = QDir(fuzz::Home_Folder()).filePath(QStringLiteral("seed.wmf"));
  gdi::SavePlaceableMetaFile(mf, path, gdi::RECT{0, 0, 49, 49}, 1000);
  gdi::DeleteMetaFile(mf);
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The copy of the whole small data set.
QByteArray clipboardSeed() {
  fuzz::Init();
  fuzz::Start_Data_Set();
  SelectedPointCount = 0;
  for (std::int32_t p = 2; p <= PointCount; ++p) SelectedPoints[size_t(++SelectedPointCount)] = p;
  SelectedWaypointCount = 0;
  for (std::int32_t w = 1; w <= WaypointCount; ++w) SelectedWaypoints[size_t(++SelectedWaypointCount)] = w;
  const QByteArray block = Write_Clipboard_Block(Selected_Contents());
  SelectedPointCount = SelectedWaypointCount = 0;
  return block;
}

// Bytes of three vehicle sessions as the server receives them: each header byte names the
// session (low two bits; 0 runs a server tick) and the length of the chunk after it.
int tracker_server_stream(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  Reset_Data_Arrays();
  std::vector<VehicleRecord> table(3);
  for (int i = 0; i < 3; ++i) {
    table[i].key = static_cast<std::int16_t>(i + 1);
    table[i].name = QStringLiteral("V%1").arg(i + 1);
    table[i].serial = 100 + i;
  }
  ServerTransport transport;
  transport.write = [](SessionId, QByteArrayView) { return true; };
  transport.close = [](SessionId) {};
  TrackerServerCore core(transport, ServerHost{});
  core.Create_Vehicle_List(table);
  for (SessionId id = 1; id <= 3; ++id) core.Open_Session(id, QStringLiteral("127.0.0.1"), 1);
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t head = data[at++];
    const std::size_t n = std::min<std::size_t>(head >> 2, size - at);
    if ((head & 3) == 0) core.Tick();
    else core.Receive(head & 3, QByteArrayView(reinterpret_cast<const char*>(data + at), qsizetype(n)));
    at += n;
  }
  return 0;
}

// Fleet-management packets as message 161 and 162 bring them: each piece is a length byte
// and that many bytes, decoded and handed to one terminal that lives for the whole run.
int fmi_packets(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  static tracker2_fmi* terminal = [] {
    auto* t = new tracker2_fmi;
    t->Find_VehicleSocket_by_Index = [](std::int16_t, std::uint32_t& serial) -> std::int32_t {
      serial = 70315;
      return 0;
    };
    t->Now = [] { return GpsSeconds(0x2A2B2C2D); };
    return t;
  }();
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = data[at++];
    const std::size_t n = std::min(length, size - at);
    const QByteArray piece(reinterpret_cast<const char*>(data + at), qsizetype(n));
    at += n;
    fmi::Received r;
    fmi::Decode_Packet(piece, r);
    fmi::NavigatorInfo info;
    fmi::Decode_Navigator_Info(piece, info);
    terminal->FMI_Parse_Packet(piece, 0, 70315);
    if (n > 0 && (piece[0] & 1)) terminal->FMI_Register_PND_Info(piece, 70315, QStringLiteral("V"), 1, 7);
  }
  for (int list = 0; list < 6; ++list)
    if (terminal->Line_Count(list) > 2000) terminal->ListView1[list]->clear();
  return 0;
}

// A message store file as the terminal reads it; what it reads must write back and read
// again to the same rows.
int fmi_store(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QString text = ansi::toUnicode(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int number : {0, 3, 4}) {
    const std::vector<fmi::Record> rows = fmi::Parse_FMI_Messages(text, number);
    const std::vector<fmi::Record> again = fmi::Parse_FMI_Messages(fmi::Store_Text(rows, number), number);
    if (again.size() != rows.size()) abort();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const fmi::Record &a = rows[i], &b = again[i];
      if (a.eta != b.eta || a.id != b.id || a.msgid != b.msgid || a.text != b.text || a.icon != b.icon ||
          a.time != b.time || (a.bold != 0) != (b.bold != 0) || a.latitude != b.latitude || a.longitude != b.longitude)
        abort();
    }
  }
  std::vector<std::int64_t> numbers;
  for (const fmi::Record& r : fmi::Parse_FMI_Messages(text, 4))
    if (std::int64_t n = 0; fmi::Entry_Number(r.eta, n)) numbers.push_back(n);
  fmi::Next_Free_Number(numbers);
  return 0;
}

// The vehicle register's lines as read from qlrpro.ini.
int vehicle_register(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const QStringList lines =
      QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
  const std::vector<VehicleRecord> records = Parse_Vehicle_Register(lines);
  Next_Vehicle_Key(lines);
  for (const VehicleRecord& r : records) Vehicle_Record_Text(r, r.fields >= 8);
  return 0;
}

}  // namespace

const std::vector<FuzzTarget>& Fuzz_Targets() {
  static const std::vector<FuzzTarget> targets = {
      {"native", native, {".qlr"}, nativeSeed},
      {"compressed", compressed, {".qlz", ".gz"}, compressedSeed},
      {"text", text, {".txt"}, textSeed},
      {"mif", mif, {".mif"}, mifSeed},
      {"pcx5", pcx5, {".grm", ".trk"}, pcx5Seed},
      {"wpt_rte", wpt_rte, {".wpt", ".rte"}},
      {"e00", e00, {".e00"}},
      {"shapefile", shapefile, {".shp"}, shapefileSeed},
      {"dxf", dxf, {".dxf"}, dxfSeed},
      {"map_file", map_file, {".map"}, mapFileSeed},
      {"ozi", ozi, {".plt", ".evt"}},
      {"varnode", varnode, {".dbx"}, varnodeSeed},
      {"kml", kml, {".kml"}, kmlSeed},
      {"gpx", gpx, {".gpx"}, gpxSeed},
      {"xml_parts", xml_parts, {}, gpxSeed},
      {"gpx_ahead", gpx_ahead, {}, gpxSeed},
      {"lowrance", lowrance, {".usr"}, lowranceSeed},
      {"image", image, {".tif", "tiff", ".jpg", ".gif", ".bmp"}},
      {"world_file", world_file, {".tfw", ".jgw", ".gfw", ".bpw"}},
      {"magellan", magellan, {".mgl", ".upt", ".log"}},
      {"map_catalog", map_catalog, {".pjc"}},
      {"keyed_list", keyed_list, {}},
      {"language_file", language_file, {}},
      {"vector_map", vector_map, {}},
      {"serial_framing", serial_framing, {}},
      {"garmin_link", garmin_link, {}},
      {"mlr_link", mlr_link, {}},
      {"garmin_device", garmin_device, {}},
      {"tracker_frames", tracker_frames, {}},
      {"tracker_records", tracker_records, {}},
      {"tracker_compact_report", tracker_compact_report, {}},
      {"tracker_hex_report", tracker_hex_report, {}},
      {"tracker_firmware_image", tracker_firmware_image, {}, firmwareSeed},
      {"tracker_replies", tracker_replies, {}, repliesSeed},
      {"tracker_server_stream", tracker_server_stream, {}},
      {"vehicle_register", vehicle_register, {}},
      {"fmi_packets", fmi_packets, {}},
      {"fmi_store", fmi_store, {}},
      {"brunton_link", brunton_link, {}},
      {"firstgen_link", firstgen_link, {}},
      {"dbase_table", dbase_table, {}, dbaseSeed},
      {"clipboard_block", clipboard_block, {}, clipboardSeed},
      {"nmea_sentences", nmea_sentences, {}, nmeaSeed},
      {"garmin_pvt", garmin_pvt, {}, pvtSeed},
      {"web_tile", web_tile, {}, webTileSeed},
      {"web_address", web_address, {}, webAddressSeed},
      {"wmf_picture", wmf_picture, {}, wmfSeed},
      {"pcx_picture", pcx_picture, {}, pcxSeed},
      {"address_reply", address_reply, {}, addressReplySeed},
      {"image_catalog", image_catalog, {}, imageCatalogSeed},
      {"table_paste", table_paste, {}, tablePasteSeed},
  };
  return targets;
}
