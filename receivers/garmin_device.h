#pragma once
// The Garmin receivers found on USB and as mass-storage volumes: one record each, with how
// to reach it, what it is and which protocols it speaks.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

struct UsbDeviceRecord {
  std::int32_t Handle = 0;      // open device (the USB layer's number); 0 = not open
  std::int32_t ReadEvent = 0;
  std::int32_t PacketSize = 0;
  QString ProductName;
  QString CapabilityText;
  QString DevicePath;
  QString DeviceSaveFolder;     // mass storage: with a final "/"
  QString DeviceLoadFolder;
  std::int32_t ProductCode = 0;
  std::int32_t FirmwareVersion = 0;  // software version x 100
  std::uint8_t CapabilityKnown = 0;
  std::uint8_t PipeFlags = 0;   // bit 0 bulk data pending, bit 7 bulk pipe read since opening
  std::uint8_t MassStorage = 0;
  std::uint8_t FitSupport = 0;
  std::uint8_t LinkNumber = 0;
  std::uint8_t CommandNumber = 0;
  std::uint8_t WaypointFormat = 0;
  std::uint8_t RouteFormat = 0;
  std::uint8_t TrackPointFormat = 0;
  std::uint8_t TrackHeaderFormat = 0;
  std::uint8_t ProximityFormat = 0;
  std::uint8_t AlmanacFormat = 0;
  std::uint8_t DateTimeFormat = 0;
  std::uint8_t PvtFixOffset = 0;
  std::uint8_t PvtFormat = 0;
};

extern std::array<UsbDeviceRecord, 4> UsbDevices;
extern std::uint8_t UsbDeviceIndex;

// Decodes a Protocol Array into the record's capability fields and text; true when the
// program supports the combination. A truncated entry ends the decoding with false.
bool Parse_Protocol_Array(const QByteArray& data, UsbDeviceRecord& record);

// Fills the records from UsbDeviceIndex on with the mass-storage units found: each mounted
// volume of the desktop is searched for Garmin/GarminDevice.xml.
void Find_Mass_Storage_Devices();
// A folder of a device description under its volume: root/path/ when the path stays inside
// the volume after resolving "..", links and separators; empty otherwise.
QString Volume_Folder(const QString& root, const QString& path);
