/*
 * Builds the table through which the open and save dispatchers reach the program's file formats.
 * Functions whose signature already fits are stored as they are; the others go through small
 * adapters that fix extra arguments or turn an error text into a message box, so that callers see
 * just true or false. Formats without a reader or writer get an entry that shows a notice and
 * answers false. The table is one shared object that callers may change entry by entry and
 * Reset_Dispatch_Table fills anew.
 */
#include "files/open_dispatch_table.h"

#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "files/dispatch_link.h"
#include "files/native_file.h"
#include "files/open_dispatch.h"
#include "files/text_format.h"
#include "files/text_reader.h"
#include "files/waypoint_plus.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/kml_file.h"
#include "formats/exchange/lowrance_file.h"
#include "formats/exchange/magellan_file.h"
#include "formats/exchange/oziexport.h"
#include "formats/exchange/ozi_file.h"
#include "formats/exchange/pcx5_file.h"
#include "formats/exchange/winaprs_file.h"
#include "formats/gis/e00/e00_file.h"
#include "formats/gis/mif/mif_file.h"
#include "formats/gis/dxf/dxf_file.h"
#include "formats/gis/shapefile/shp_file.h"
#include "formats/gis/tables/table_exports.h"
#include "formats/gis/varnode/varnode_file.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"

namespace {

bool readTextFile(std::int32_t& lastTrack) {
  // A status function installed earlier stays. The default looks up Dispatch_Link() at each call
  // and keeps no copy of it.
  if (!Text_Reader_Status()) Text_Reader_Status() = [](const QString& text) { Dispatch_Link().Show_Status(text); };
  return Read_Text_File(lastTrack);
}

// The text writers give their failure back; the box is ours.
bool writeTextFile() {
  QString error;
  if (Write_Text_File(&error)) return true;
  Show_Save_Error(error);
  return false;
}

bool writeWaypointPlusFile() {
  QString error;
  if (Write_Waypoint_Plus_Text(&error)) return true;
  Show_Save_Error(error);
  return false;
}

DispatchTable::Writer missingWriter(const char* format) {
  // The lambda keeps just the pointer and outlives this call, so format must be a string literal
  // or other text of static lifetime.
  return [format] { return Format_Not_Available(QString::fromLatin1(format)); };
}

bool writeKMLFile() {
  // The writer gets a copy of the name, so CurrentFileName stays the same whatever the writer does
  // with its argument.
  QString error, target = CurrentFileName;
  if (Write_KML_File(target, false, 0, &error)) return true;
  Show_Save_Error(error);
  return false;
}

bool readGPXFile(std::int32_t& lastTrack) {
  // The outcome comes back through ok, not through the return value; starting at false, it counts
  // as a failure unless the reader sets it.
  bool ok = false;
  Read_GPX_File(lastTrack, 7, &ok);
  return ok;
}

bool writeGPXFile() {
  QString error;
  if (Write_GPX_File(7, false, &error)) return true;
  Show_Save_Error(error);
  return false;
}

DispatchTable makeTable() {
  DispatchTable t;
  t.readNative = [](std::int32_t& lastTrack, bool newDocument) { return Read_Native_File(lastTrack, newDocument); };
  t.readNativeBytes = [](const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument) {
    return Read_Native_Bytes(bytes, lastTrack, newDocument);
  };
  t.readText = readTextFile;
  t.readKML = Read_KML_File;
  t.registerMapCatalog = [] { return Format_Not_Available(QStringLiteral("Map catalog (*.pjc)")); };
  t.readShapefile = Read_Shapefile;
  t.readDXF = Read_DXF_File;
  t.openGeocodedImage = [](bool) { return Format_Not_Available(QStringLiteral("Geocoded image")); };
  t.isProgramMapFile = Is_Program_Map_File;
  t.openVectorMapFile = [] { return Format_Not_Available(QStringLiteral("GPS Quillorant Map (*.map)")); };
  t.readWinAPRSMap = Read_WinAPRS_Map;
  t.readMIF = Read_MIF_File;
  t.readE00 = Read_E00_File;
  t.readVarnode = Read_Varnode_File;
  t.readGPX = readGPXFile;
  t.readOziExplorer = [](std::int32_t& lastTrack, bool& addFileName) { return Read_OziExplorer_File(lastTrack, addFileName); };
  t.readPCX5 = Read_PCX5_File;
  t.readLowrance = Read_Lowrance_File;
  // The fixed false selects the first route-line layout, for which the entry's signature has no
  // parameter.
  t.readMagellan = [](std::int32_t& lastTrack) { return Read_Magellan_File(lastTrack, false); };
  t.sniffWptRte = Sniff_WPT_RTE_File;

  t.writeNative = [] { return Write_Native_File(); };
  t.writeText = writeTextFile;
  t.writeWaypointPlus = writeWaypointPlusFile;
  t.exportVectorMap = missingWriter("GPS Quillorant Map (*.map)");
  t.writeWinAPRSMap = Write_WinAPRS_Map;
  t.writeKML = writeKMLFile;
  t.writeVarnode = Write_Varnode_File;
  t.writeGPX = writeGPXFile;
  t.writePCX5 = Write_PCX5_File;
  t.writeDXF = Write_DXF_File;
  t.writeShapefile = Write_Shapefile;
  t.writeMIF = Write_MIF_File;
  t.writeExcel = Write_Excel_Tables;
  t.writeDBF = Write_DBF_Tables;
  t.writeLowrance = Write_Lowrance_File;
  t.exportOptions = Show_Export_Options;
  t.writeMagellan = Write_Magellan_File;
  t.writeOziExplorer = Write_OziExplorer_Files;
  return t;
}

}  // namespace

DispatchTable& Dispatch_Table() {
  // Built at the first call, so it does not depend on the initialisation order of other globals.
  static DispatchTable table = makeTable();
  return table;
}

// Assigns into the same object, so references to the table stay valid. An entry must not call this
// while it runs, because the assignment replaces the callable being executed.
void Reset_Dispatch_Table() { Dispatch_Table() = makeTable(); }

bool Format_Not_Available(const QString& format) {
  Msg_Box(QStringLiteral("This file format is not available yet:") + QLatin1Char('\n') + format,
          MsgStyle::OkOnly + MsgStyle::Information, Product_Title());
  // The fixed false lets an entry return this call directly and count as a failed read or write.
  return false;
}
