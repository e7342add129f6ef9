#include "files/file_formats.h"

#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "files/dispatch_link.h"
#include "files/native_file.h"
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
#include "platform/installed.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"

namespace {

// The writers of text give their failure back; the box is ours.
bool shownSaveError(bool written, const QString& error) {
  // The writer has run as the other argument before this body starts. Its text is seen here
  // because error is a reference to the caller's string, whichever argument was evaluated first.
  if (!written) Show_Save_Error(error);
  return written;
}

}  // namespace

bool ProgramFileFormats::Read_Native(std::int32_t& lastTrack, bool newDocument) {
  return ::Read_Native_File(lastTrack, newDocument);
}
// The leading :: is needed: the free function has the same name and arguments as the method, which
// would otherwise call itself without end.
bool ProgramFileFormats::Read_Native_Bytes(const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument) {
  return ::Read_Native_Bytes(bytes, lastTrack, newDocument);
}
bool ProgramFileFormats::Read_Text(std::int32_t& lastTrack) { return ::Read_Text_File(lastTrack); }
bool ProgramFileFormats::Read_KML(std::int32_t& lastTrack) { return ::Read_KML_File(lastTrack); }
bool ProgramFileFormats::Register_Map_Catalog() { return Dispatch_Link().Register_Map_Catalog(); }
bool ProgramFileFormats::Read_Shapefile(std::int32_t& lastTrack, bool newDocument) {
  return ::Read_Shapefile(lastTrack, newDocument);
}
bool ProgramFileFormats::Read_DXF(std::int32_t& lastTrack, bool newDocument) {
  return ::Read_DXF_File(lastTrack, newDocument);
}
bool ProgramFileFormats::Open_Geocoded_Image(bool newDocument) { return Dispatch_Link().Open_Geocoded_Image(newDocument); }
bool ProgramFileFormats::Is_Program_Map_File() { return ::Is_Program_Map_File(); }
bool ProgramFileFormats::Open_Vector_Map_File() { return Dispatch_Link().Open_Vector_Map_File(); }
// lastTrack comes by value here, unlike in the other readers that take it, so the caller's
// variable keeps its value.
bool ProgramFileFormats::Read_WinAPRS_Map(std::int32_t lastTrack) { return ::Read_WinAPRS_Map(lastTrack); }
bool ProgramFileFormats::Read_MIF(std::int32_t& lastTrack) { return ::Read_MIF_File(lastTrack); }
bool ProgramFileFormats::Read_E00(std::int32_t& lastTrack) { return ::Read_E00_File(lastTrack); }
bool ProgramFileFormats::Read_Varnode(std::int32_t& lastTrack, bool addParameters) {
  return ::Read_Varnode_File(lastTrack, addParameters);
}
bool ProgramFileFormats::Read_GPX(std::int32_t& lastTrack) {
  // The reader reports through this pointer instead of its return value; starting at false makes
  // an answer that was never set count as a failure.
  bool ok = false;
  ::Read_GPX_File(lastTrack, kGpxAllKinds, &ok);
  return ok;
}
// Both arguments are references, so the reader can change the caller's addFileName as well as
// lastTrack.
bool ProgramFileFormats::Read_OziExplorer(std::int32_t& lastTrack, bool& addFileName) {
  return ::Read_OziExplorer_File(lastTrack, addFileName);
}
bool ProgramFileFormats::Read_PCX5(std::int32_t& lastTrack) { return ::Read_PCX5_File(lastTrack); }
bool ProgramFileFormats::Read_Lowrance(std::int32_t& lastTrack) { return ::Read_Lowrance_File(lastTrack); }
bool ProgramFileFormats::Read_Magellan(std::int32_t& lastTrack) { return ::Read_Magellan_File(lastTrack, false); }
bool ProgramFileFormats::Sniff_WPT_RTE(std::int32_t& lastTrack) { return ::Sniff_WPT_RTE_File(lastTrack); }

// Returned as it comes. The interface promises that a false has already shown its message, so a
// writer wired this way has to show it itself.
bool ProgramFileFormats::Write_Native() { return ::Write_Native_File(); }
bool ProgramFileFormats::Write_Text() {
  // This writer hands its reason back as text, so the result goes through shownSaveError to keep
  // the promise of a message before false.
  QString error;
  return shownSaveError(::Write_Text_File(&error), error);
}
bool ProgramFileFormats::Write_Waypoint_Plus() {
  QString error;
  return shownSaveError(::Write_Waypoint_Plus_Text(&error), error);
}
bool ProgramFileFormats::Export_Vector_Map() { return Dispatch_Link().Export_Vector_Map(); }
bool ProgramFileFormats::Write_WinAPRS_Map() { return ::Write_WinAPRS_Map(); }
bool ProgramFileFormats::Write_KML() {
  // The writer gets a copy of the name, so nothing it does to target reaches CurrentFileName.
  QString error, target = CurrentFileName;
  return shownSaveError(::Write_KML_File(target, false, 0, &error), error);
}
bool ProgramFileFormats::Write_Varnode() { return ::Write_Varnode_File(); }
bool ProgramFileFormats::Write_GPX() {
  QString error;
  return shownSaveError(::Write_GPX_File(kGpxAllKinds, false, &error), error);
}
bool ProgramFileFormats::Write_PCX5() { return ::Write_PCX5_File(); }
bool ProgramFileFormats::Write_DXF() { return ::Write_DXF_File(); }
bool ProgramFileFormats::Write_Shapefile() { return ::Write_Shapefile(); }
bool ProgramFileFormats::Write_MIF() { return ::Write_MIF_File(); }
bool ProgramFileFormats::Write_Excel() { return ::Write_Excel_Tables(); }
bool ProgramFileFormats::Write_DBF() { return ::Write_DBF_Tables(); }
bool ProgramFileFormats::Write_Lowrance() { return ::Write_Lowrance_File(); }
// The answer is not kept here: the caller tests it for 0 and then hands it to Write_Magellan or
// Write_OziExplorer itself.
std::int32_t ProgramFileFormats::Export_Options(std::int32_t format) { return ::Show_Export_Options(format); }
bool ProgramFileFormats::Write_Magellan(std::int32_t options) { return ::Write_Magellan_File(options); }
bool ProgramFileFormats::Write_OziExplorer(std::int32_t options) { return ::Write_OziExplorer_Files(options); }

// The object is built at the first call and lives until the program ends, so the reference can be
// installed without anyone having to free it.
ProgramFileFormats& Program_File_Formats() {
  static ProgramFileFormats formats;
  return formats;
}

FileFormats* Install_File_Formats(FileFormats* formats) { return Installed<FileFormats>::Install(formats); }

// For asking whether formats are installed at all; unlike File_Formats it does not throw.
FileFormats* Installed_File_Formats() { return Installed<FileFormats>::Get(); }

FileFormats& File_Formats() { return Installed<FileFormats>::Required("file formats are"); }

bool Format_Not_Available(const QString& format) {
  // The format's name goes on a line of its own. The result is constant, so a dispatcher can
  // return this call directly as its failed read or write.
  Msg_Box(QStringLiteral("This file format is not available yet:") + QLatin1Char('\n') + format,
          MsgStyle::OkOnly + MsgStyle::Information, Product_Title());
  return false;
}
