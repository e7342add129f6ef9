/*
 * Builds the table of Garmin units and works out which protocol combinations the program can
 * handle. Find_Mass_Storage_Devices goes through the mounted volumes, reads the XML description
 * found there, passes its two folders through Volume_Folder and fills the record at
 * UsbDeviceIndex. Parse_Protocol_Array fills the same capability fields from a byte list of
 * protocol entries instead, and its return value tells whether that combination is supported.
 */
#include "receivers/garmin_device.h"

#include <QDir>
#include <QFileInfo>

#include "formats/xml_sax_class.h"
#include "platform/app/desktop.h"

std::array<UsbDeviceRecord, 4> UsbDevices{};
// Doubles as the fill count during a search and can end at 4, one past the last slot, so code that
// reads a record afterwards has to clamp it to 3.
std::uint8_t UsbDeviceIndex = 0;

bool Parse_Protocol_Array(const QByteArray& data, UsbDeviceRecord& r) {
  r.LinkNumber = r.CommandNumber = r.WaypointFormat = r.RouteFormat = 0;
  r.TrackPointFormat = r.TrackHeaderFormat = r.ProximityFormat = r.AlmanacFormat = 0;
  int family = 0;
  const QString eol = QStringLiteral("\r\n");
  // An entry is a tag letter and a 16-bit number, low byte first: 'D', 0x6C, 0x00 reads as 108 and
  // is listed as D108.
  for (qsizetype at = 0; at < data.size(); at += 3) {
    const char tag = data[at];
    if (tag == 0) break;
    // Tested after the zero tag, so a closing zero byte without a number counts as the end and not
    // as a truncated entry.
    if (at + 3 > data.size()) return false;
    const int n = std::uint8_t(data[at + 1]) | (std::uint8_t(data[at + 2]) << 8);
    const QString t = QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
    auto line = [&](const QString& text) { r.CapabilityText += text + eol; };
    auto low = [](int v) { return std::uint8_t(v & 0xFF); };
    switch (tag) {
      case 'P':
        // Assigned, not appended: a physical entry starts the text anew.
        r.CapabilityText = QStringLiteral("Default Physical: P") + t + eol;
        break;
      case 'L':
        line(QStringLiteral("Data Link: L") + t);
        r.LinkNumber = low(n);
        break;
      case 'A': {
        static const char* const kFamilies[] = {nullptr,        "Waypoints: A", "Routes: A",
                                                "Tracklogs: A", "Proximity: A", "Almanac: A",
                                                "Date/Time: A", "Position: A",  "PVT Data: A"};
        if (n < 100) {
          line(QStringLiteral("Command: A") + t);
          line(QString());
          // A010 gives 0 and A011 gives 1, the two values the final test admits.
          r.CommandNumber = low(std::abs(n - 10));
        } else if (n < 900) {
          // Remembered across entries, because the D entries that follow are read in the light of
          // this protocol.
          family = n / 100;
          line(QString::fromLatin1(kFamilies[family]) + t);
        } else {
          line(QStringLiteral("Unknow Protocol: A") + t);
        }
        break;
      }
      case 'D':
        line(QStringLiteral("*** D") + t);
        switch (family) {
          case 1:
            if (n >= 100 && r.WaypointFormat == 0) r.WaypointFormat = low(n - 100);
            break;
          case 2:
            // The last fitting number stays: after A201, D202 stores 2, D108 is passed over and
            // D210 replaces the 2 with 10.
            if (n >= 200) r.RouteFormat = low(n - 200);
            break;
          case 3:
            // Point formats are stored from 30 up, so D300 does not become 0, which stands for no
            // format; D301 gives 31 and D310 gives header 10.
            if (n >= 300 && n < 310) r.TrackPointFormat = low(n - 270);
            else if (n >= 310) r.TrackHeaderFormat = low(n - 300);
            break;
          case 4:
            if (n >= 100) r.ProximityFormat = low(n - 100);
            break;
          case 5:
            if (n >= 500) r.AlmanacFormat = low(n - 500);
            break;
          case 6:
            if (n >= 600) r.DateTimeFormat = low(n - 600);
            break;
          case 7:
            if (n >= 700) r.DateTimeFormat = low(n - 700);
            break;
          case 8:
            if (n >= 800) r.PvtFormat = low(n - 800);
            break;
          default:
            break;
        }
        break;
      default:
        family = 0;
        break;
    }
  }
  const int w = r.WaypointFormat, rt = r.RouteFormat, tp = r.TrackPointFormat, th = r.TrackHeaderFormat;
  // Formats 31 to 34 need a track header format of 10 to 12 as well; 30 or no track format passes
  // without one.
  const bool tracks = tp == 0 || tp == 30 || (tp >= 31 && tp <= 34 && th >= 10 && th <= 12);
  return (r.LinkNumber == 1 || r.LinkNumber == 2) && r.CommandNumber <= 1 &&
         (w <= 10 || (w >= 50 && w <= 55)) && (rt == 0 || rt == 1 || rt == 10) && tracks;
}


namespace {

// The entry of folder named like name, whatever its case (FAT volumes ignore case).
QString Child_Any_Case(const QString& folder, const QString& name) {
  QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

bool Inside(const QString& folder, const QString& root) {
  // The added slash keeps a sibling out: /media/usb2 starts with /media/usb but does not lie in
  // it.
  return folder == root || folder.startsWith(root.endsWith(QChar('/')) ? root : root + QChar('/'));
}

}  // namespace

QString Volume_Folder(const QString& root, const QString& path) {
  QString relative = path;
  // Done before the tests, so that a leading backslash is refused like a leading slash.
  relative.replace(QChar('\\'), QChar('/'));
  if (relative.startsWith(QChar('/')) || relative.contains(QChar(':'))) return {};
  const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
  const QString folder = QDir::cleanPath(base + QChar('/') + relative);
  // cleanPath has folded the ".." parts by now: "../x" under /media/usb has become /media/x and is
  // refused.
  if (!Inside(folder, base)) return {};
  // Through links too: the nearest part that exists must resolve inside the volume.
  const QString realBase = QFileInfo(base).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, so the climb to an existing parent
  // lets a folder not yet created pass.
  QString probe = folder;
  while (!QFileInfo::exists(probe) && probe.size() > base.size()) probe = QFileInfo(probe).absolutePath();
  const QString realProbe = QFileInfo(probe).canonicalFilePath();
  if (realBase.isEmpty() || realProbe.isEmpty() || !Inside(realProbe, realBase)) return {};
  return folder.endsWith(QChar('/')) ? folder : folder + QChar('/');
}

void Find_Mass_Storage_Devices() {
  xmlSaxClass handler;
  handler.XmlType = 0;
  for (const QString& root : Current_Desktop().Mass_Storage_Roots()) {
    if (UsbDeviceIndex >= UsbDevices.size()) return;
    const QString garmin = Child_Any_Case(root, QStringLiteral("Garmin"));
    if (garmin.isEmpty()) continue;
    const QString file = Child_Any_Case(garmin, QStringLiteral("GarminDevice.xml"));
    if (file.isEmpty() || !QFileInfo(file).isFile()) continue;
    handler.ClearBuffer();
    // One handler serves all volumes, so the flag of the previous unit has to be cleared.
    handler.GarmingFitSupport = 0;
    if (!Sax_Parse_File(file, handler).ok) return;
    // All four low bits must be set: 15 passes, 7 skips the volume.
    if ((handler.GarminFound & 15) != 15) continue;
    const QString save = Volume_Folder(root, handler.GarmingPathToSave);
    const QString load = Volume_Folder(root, handler.GarmingPathToLoad);
    if (save.isEmpty() || load.isEmpty()) continue;  // a folder outside its volume
    UsbDeviceRecord& r = UsbDevices[UsbDeviceIndex];
    r = UsbDeviceRecord{};
    r.ProductName = handler.GarmingName;
    r.FirmwareVersion = handler.GarmingVersion;
    r.FitSupport = handler.GarmingFitSupport;
    r.DeviceSaveFolder = save;
    r.DeviceLoadFolder = load;
    r.ProductCode = 2;
    r.MassStorage = 1;
    r.CapabilityKnown = 1;
    // No protocol list is read for such a unit; these fixed numbers form a set that the final test
    // of Parse_Protocol_Array would accept.
    r.LinkNumber = 1;
    r.CommandNumber = 0;
    r.WaypointFormat = 4;
    r.RouteFormat = 1;
    r.TrackPointFormat = 30;
    // Advanced only after a complete record, so a skipped volume leaves its slot to the next one.
    ++UsbDeviceIndex;
  }
}
