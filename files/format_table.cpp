/*
 * Builds the table that says how each file format is recognised, read, asked about and written.
 * programRows makes one row per format, with small lambdas that fit the differing readers and
 * writers to the two shapes Read and Write. Opening finds a row by a file's kind, Saving by its
 * ending and the dialog entry chosen. The filter texts come from the same rows, so the position of
 * an entry must match the number the dialog gives back for it. Row order counts: where several
 * rows fit, the first one wins.
 */
#include "files/format_table.h"

#include "core/program_state.h"
#include "files/dispatch_link.h"
#include "files/native_file.h"
#include "files/text_format.h"
#include "files/text_reader.h"
#include "files/waypoint_plus.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/kml_file.h"
#include "formats/exchange/lowrance_file.h"
#include "formats/exchange/magellan_file.h"
#include "formats/exchange/ozi_file.h"
#include "formats/exchange/pcx5_file.h"
#include "formats/exchange/winaprs_file.h"
#include "formats/gis/dxf/dxf_file.h"
#include "formats/gis/e00/e00_file.h"
#include "formats/gis/mif/mif_file.h"
#include "formats/gis/shapefile/shp_file.h"
#include "formats/gis/tables/table_exports.h"
#include "formats/gis/varnode/varnode_file.h"
#include "lang/messages.h"
#include "lang/own_texts.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/installed.h"

#include <algorithm>

namespace {

// The writers of text give their failure back; the box is ours.
bool shownSaveError(bool written, const QString& error) {
  // The writer has already run as the other argument, and error refers to the caller's string, so
  // its text is filled by now.
  if (!written) Show_Save_Error(error);
  return written;
}

using Read = std::function<bool(const QString&, FormatRead&)>;
using Write = std::function<bool(const QString&, const ExportOptions&)>;

// Readers and writers that take nothing but the file.
Read plainReader(bool (*reader)(const QString&, std::int32_t&)) {
  // The function pointer is copied into the lambda, which therefore stays valid after plainReader
  // returns. What the reader does to lastTrack goes back to the caller inside r.
  return [reader](const QString& path, FormatRead& r) { return reader(path, r.lastTrack); };
}
Write plainWriter(bool (*writer)(const QString&)) {
  // The options are dropped here, so this suits only rows without an options question; a row that
  // sets options needs a writer that takes them.
  return [writer](const QString& path, const ExportOptions&) { return writer(path); };
}

// The exports that ask only which kinds of data they write.
ExportRequest kindsRequest(ExportKind kind) {
  ExportRequest request;
  request.kind = kind;
  return request;
}

// The caption is kept as an index into FileDialogTexts, not as text, so it is looked up whenever a
// filter is built and follows the texts loaded then. position counts from 1 in the list of its
// dialog.
FilterEntry entry(int text, const char* patterns, int position) {
  return FilterEntry{FormatText{text, {}}, QString::fromLatin1(patterns), position};
}

std::vector<FileFormat> programRows() {
  using namespace format_holds;
  // The kinds are bit flags, so a row can add more with |, as the native one does with Images and
  // Maps.
  constexpr unsigned data = Waypoints | Tracks | Routes;
  std::vector<FileFormat> rows;
  // The reference points into the vector, and the next add may move its rows. That is why each
  // format has a block of its own and finishes its row before another is added.
  auto add = [&rows](const char* name) -> FileFormat& {
    FileFormat& f = rows.emplace_back();
    f.name = QString::fromLatin1(name);
    return f;
  };

  {
    FileFormat& f = add("native");
    f.openKinds = {".qlr"};
    f.status = {3, {}};
    // With r.expansion set, the content is already unpacked in memory and is read from there;
    // otherwise the reader opens path. The compressed row has no reader of its own.
    f.read = [](const QString& path, FormatRead& r) {
      return r.expansion ? ::Read_Native_Bytes(path, *r.expansion, r.lastTrack, r.newDocument)
                         : ::Read_Native_File(path, r.lastTrack, r.newDocument);
    };
    f.saveEndings = {"qlr"};
    f.savedWithoutAsking = f.replacedWhole = true;
    f.write = plainWriter(::Write_Native_File);
    f.openFilter = {entry(63, "*.qlr;*.qlz;*.gz", 1)};
    f.saveFilter = {entry(5, "*.qlr", 1)};
    f.holds = data | Images | Maps;
    f.mimeType = "application/x-qlr";
  }
  {
    FileFormat& f = add("compressed");
    f.openKinds = {".qlz", ".gz"};
    // This row sets neither read nor write. Code that takes a row from the table has to look at
    // this flag before calling them, since calling an empty std::function throws.
    f.compressed = true;
    // Endings in this table are three characters long and compared whole, so gz has to carry its
    // dot while the others go without.
    f.saveEndings = {"qlz", ".gz"};
    f.savedWithoutAsking = true;
    f.saveFilter = {entry(64, "*.qlz", 2), entry(6, "*.gz", 3)};
    f.holds = data | Images | Maps;
    f.mimeType = "application/x-qlr-compressed";
  }
  {
    FileFormat& f = add("text");
    f.openKinds = {".txt"};
    f.status = {8, {}};
    f.read = plainReader(::Read_Text_File);  // any version, or Waypoint+
    f.routesAmongTracks = true;
    f.saveEndings = {"txt"};
    // anyName makes this row the last resort of Saving: a name with an ending no row knows becomes
    // text, unless the chosen entry belongs to another row that takes any name.
    f.anyName = f.savedWithoutAsking = f.replacedWhole = true;
    f.write = [](const QString& path, const ExportOptions&) {
      QString error;
      return shownSaveError(::Write_Text_File(path, &error), error);
    };
    f.openFilter = {entry(9, "*.txt", 2)};
    f.saveFilter = {entry(10, "*.txt", 5)};
    f.holds = data;
  }
  {
    FileFormat& f = add("waypointplus");
    // A .txt name comes here only when entry 18 was chosen. Listing txt in saveEndings instead
    // would not help, as the text row stands first.
    f.chosenEndings = {"txt"};
    f.anyName = f.replacedWhole = true;
    f.write = [](const QString& path, const ExportOptions&) {
      QString error;
      return shownSaveError(::Write_Waypoint_Plus_Text(path, &error), error);
    };
    f.saveFilter = {entry(11, "*.txt", 18)};
    f.holds = Waypoints;
  }
  {
    FileFormat& f = add("kml");
    f.openKinds = {".kml"};
    f.status = {61, {}};
    f.statusDots = false;
    // The reader is given only the path, so r.lastTrack keeps the value the caller put there.
    f.read = [](const QString& path, FormatRead&) { return ::Read_KML_File(path); };
    f.saveEndings = {"kml"};
    f.savedWithoutAsking = true;
    f.write = [](const QString& path, const ExportOptions&) {
      QString error;
      return shownSaveError(::Write_KML_File(path, false, 0, &error), error);
    };
    f.openFilter = {entry(60, "*.kml", 3)};
    f.saveFilter = {entry(60, "*.kml", 6)};
    f.holds = data;
    f.mimeType = "application/vnd.google-earth.kml+xml";
  }
  {
    FileFormat& f = add("catalog");  // a project of vector maps
    f.openKinds = {".pjc"};
    // The link is fetched when a file is read, not when the row is made, so the table can be built
    // before any link is installed.
    f.read = [](const QString& path, FormatRead&) { return Dispatch_Link().Register_Map_Catalog(path); };
    f.holds = Maps;
    f.mimeType = "application/x-qlr-map-catalog";
  }
  {
    FileFormat& f = add("shapefile");
    f.openKinds = {".shp"};
    f.status = {18, {}};
    f.read = plainReader(::Read_Shapefile);
    f.saveEndings = {"shp"};
    // The request is made when the dispatcher asks, not when the table is built; the answer then
    // reaches write as its ExportOptions.
    f.options = [] { return Ask_Export_Options(::Shapefile_Export_Request()); };
    f.write = ::Write_Shapefile;
    f.openFilter = {entry(19, "*.shp", 9)};
    f.saveFilter = {entry(19, "*.shp", 10)};
    f.holds = data;
    f.fileSet = true;
    f.mimeType = "application/vnd.shp";
  }
  {
    FileFormat& f = add("dxf");
    f.openKinds = {".dxf"};
    f.status = {12, {}};
    f.read = plainReader(::Read_DXF_File);
    f.saveEndings = {"dxf"};
    f.savedWithoutAsking = true;
    f.options = [] { return Ask_Export_Options(::Dxf_Export_Request()); };
    f.write = ::Write_DXF_File;
    f.openFilter = {entry(13, "*.dxf", 6)};
    f.saveFilter = {entry(13, "*.dxf", 9)};
    f.holds = data;
    f.mimeType = "image/vnd.dxf";
  }
  {
    FileFormat& f = add("image");  // a geocoded image, or its world file
    // Kinds are compared as four characters, so .tiff is listed by its last four, without the dot.
    f.openKinds = {".tif", "tiff", ".tfw", ".jpg", ".jgw", ".gif", ".gfw", ".bmp", ".bpw"};
    f.status = {52, {}};
    f.read = [](const QString& path, FormatRead&) { return Dispatch_Link().Open_Geocoded_Image(path); };
    f.openFilter = {entry(48, "*.tif;*.tiff;*.tfw", 10), entry(49, "*.jpg;*.jgw", 11), entry(50, "*.gif;*.gfw", 12),
                    entry(51, "*.bmp;*.bpw", 13)};
    f.holds = Images;
  }
  {
    FileFormat& f = add("vectormap");  // the program's own; other programs' .map are WinAPRS maps
    f.openKinds = {".map"};
    // Two rows open .map. Opening asks this function first, and a false passes the file on to the
    // winaprs row, which has no claims and so must stay below this one.
    f.claims = ::Is_Program_Map_File;
    f.status = {55, {}};
    f.read = [](const QString& path, FormatRead&) { return Dispatch_Link().Open_Vector_Map_File(path); };
    f.backgroundMap = true;
    // A .map name is written as the program's own map only with entry 4 chosen; with any other
    // entry the winaprs row takes it through its saveEndings.
    f.chosenEndings = {"map"};
    f.write = [](const QString& path, const ExportOptions&) { return Dispatch_Link().Export_Vector_Map(path); };
    f.saveFilter = {entry(53, "*.map", 4)};
    f.holds = Maps;
    f.mimeType = "application/x-qlr-vector-map";
  }
  {
    FileFormat& f = add("winaprs");
    f.openKinds = {".map"};
    f.status = {33, {}};
    f.read = [](const QString& path, FormatRead& r) { return ::Read_WinAPRS_Map(path, r.lastTrack); };
    f.saveEndings = {"map"};
    f.write = plainWriter(::Write_WinAPRS_Map);
    f.openFilter = {entry(34, "*.map", 18)};
    f.saveFilter = {entry(34, "*.map", 19)};
    f.holds = data;
  }
  {
    FileFormat& f = add("mif");
    f.openKinds = {".mif"};
    f.status = {14, {}};
    f.read = plainReader(::Read_MIF_File);
    f.saveEndings = {"mif"};
    f.options = [] { return Ask_Export_Options(::Mif_Export_Request()); };
    f.write = ::Write_MIF_File;
    f.openFilter = {entry(15, "*.mif", 7)};
    f.saveFilter = {entry(15, "*.mif", 11)};
    f.holds = data;
    f.fileSet = true;
  }
  {
    FileFormat& f = add("e00");
    f.openKinds = {".e00"};
    f.status = {16, {}};
    f.read = plainReader(::Read_E00_File);
    f.openFilter = {entry(17, "*.e00", 8)};
    f.holds = data;
  }
  {
    FileFormat& f = add("varnode");
    f.openKinds = {".dbx"};
    f.status = {30, {}};
    f.question = {40, true, {}, false};  // whether to add the parameters
    // r.answer carries the reply to the question above into the reader, so it must be set before
    // read is called.
    f.read = [](const QString& path, FormatRead& r) { return ::Read_Varnode_File(path, r.lastTrack, r.answer); };
    f.saveEndings = {"dbx"};
    f.savedWithoutAsking = true;
    f.write = plainWriter(::Write_Varnode_File);
    f.openFilter = {entry(31, "*.dbx", 4)};
    f.saveFilter = {entry(32, "*.dbx", 7)};
    f.holds = data;
  }
  {
    FileFormat& f = add("gpx");
    f.openKinds = {".gpx"};
    f.status = {58, {}};
    f.read = [](const QString& path, FormatRead&) {
      // Starts at false, so a reader that returns early without setting it counts as failed.
      bool ok = false;
      ::Read_GPX_File(path, gpx::AllKinds, &ok);
      return ok;
    };
    f.saveEndings = {"gpx"};
    f.savedWithoutAsking = true;
    f.write = [](const QString& path, const ExportOptions&) {
      QString error;
      return shownSaveError(::Write_GPX_File(path, gpx::AllKinds, false, &error), error);
    };
    f.openFilter = {entry(57, "*.gpx", 5)};
    f.saveFilter = {entry(57, "*.gpx", 8)};
    f.holds = data;
    f.mimeType = "application/gpx+xml";
  }
  {
    FileFormat& f = add("ozi");
    // .wpt and .rte are missing here although the filter below shows them: other programs use
    // these endings too, and the wptrte row decides by the content.
    f.openKinds = {".evt", ".plt"};
    f.status = {27, {}};
    f.question = {38, false, {".plt"}, true};  // the file's name on its tracklogs
    f.read = [](const QString& path, FormatRead& r) { return ::Read_OziExplorer_File(path, r.lastTrack, r.answer); };
    f.saveEndings = {"ozy", "wpt", "plt", "rte"};
    f.options = [] { return Ask_Export_Options(kindsRequest(ExportKind::OziExplorer)); };
    f.exportOnly = true;
    // Only the kinds ticked in the options window are passed on; the other fields of options have
    // no effect on this format.
    f.write = [](const QString& path, const ExportOptions& options) { return ::Write_OziExplorer_Files(path, options.kinds); };
    f.openFilter = {entry(28, "*.wpt;*.plt;*.evt;*.rte", 17)};
    f.saveFilter = {entry(29, "*.ozy;*.wpt;*.plt;*.rte", 16)};
    f.holds = data;
    f.asksDatum = f.fileSet = true;
  }
  {
    FileFormat& f = add("pcx5");
    f.openKinds = {".grm", ".trk"};
    f.status = {20, {}};
    f.read = plainReader(::Read_PCX5_File);
    f.saveEndings = {"grm"};
    f.savedWithoutAsking = true;
    f.write = plainWriter(::Write_PCX5_File);
    f.openFilter = {entry(21, "*.grm;*.trk;*.wpt;*.rte", 14)};
    f.saveFilter = {entry(22, "*.grm", 17)};
    f.holds = data;
  }
  {
    FileFormat& f = add("lowrance");
    f.openKinds = {".usr"};
    f.status = {23, {}};
    f.read = plainReader(::Read_Lowrance_File);
    f.saveEndings = {"usr"};
    f.write = plainWriter(::Write_Lowrance_File);
    f.openFilter = {entry(24, "*.usr", 15)};
    f.saveFilter = {entry(24, "*.usr", 14)};
    f.holds = data;
  }
  {
    FileFormat& f = add("magellan");
    f.openKinds = {".mgl", ".upt", ".log"};
    f.status = {25, {}};
    f.read = [](const QString& path, FormatRead& r) { return ::Read_Magellan_File(path, r.lastTrack, false); };
    f.saveEndings = {"upt", "log"};
    // A .rte name comes here only with entry 15 chosen. Otherwise it goes to the ozi row, which
    // has rte among its saveEndings.
    f.chosenEndings = {"rte"};
    f.chosenWrittenAs = "upt";
    f.savedWithoutAsking = true;
    f.options = [] { return Ask_Export_Options(kindsRequest(ExportKind::Magellan)); };
    f.exportOnly = true;
    f.write = [](const QString& path, const ExportOptions& options) { return ::Write_Magellan_File(path, options.kinds); };
    f.openFilter = {entry(26, "*.*", 16)};
    f.saveFilter = {entry(59, "*.upt;*.log;*.rte", 15)};
    f.holds = data;
    f.fileSet = true;
  }
  {
    FileFormat& f = add("wptrte");  // OziExplorer, PCX5 or Magellan by the first line
    // The row needs no filter entry, because Opening goes by the file's kind and not by the entry
    // chosen in the dialog.
    f.openKinds = {".wpt", ".rte"};
    f.status = {2, {}};
    f.read = plainReader(::Sniff_WPT_RTE_File);
    f.holds = data;
  }
  {
    FileFormat& f = add("excel");
    // Written only: without openKinds, Opening can never return this row, so read may stay empty.
    f.saveEndings = {"xls"};
    f.write = plainWriter(::Write_Excel_Tables);
    f.saveFilter = {entry(35, "*.xls", 12)};
    f.holds = data;
    f.fileSet = true;
  }
  {
    FileFormat& f = add("dbf");
    f.saveEndings = {"dbf"};
    f.write = plainWriter(::Write_DBF_Tables);
    f.saveFilter = {entry(36, "*.dbf", 13)};
    f.holds = data;
    f.fileSet = true;
  }
  return rows;
}

// The entries of one dialog: the numbered ones by their position, then the others in the
// order of the table.
std::vector<const FilterEntry*> filterEntries(bool save) {
  // The pointers lead into the rows of the table in use, so they hold only while that table is
  // neither changed nor destroyed; filterText uses them up at once.
  std::vector<const FilterEntry*> entries;
  // Both branches are vectors of the row itself, so the conditional makes no copy and the
  // addresses stay good after the loop.
  for (const FileFormat& f : Format_Table().rows)
    for (const FilterEntry& e : save ? f.saveFilter : f.openFilter) entries.push_back(&e);
  std::stable_sort(entries.begin(), entries.end(), [](const FilterEntry* a, const FilterEntry* b) {
    // An entry without a position counts as 1 << 30 and so sorts behind the numbered ones. The
    // sort must be the stable one, or these equal entries could lose their table order.
    const int pa = a->position > 0 ? a->position : 1 << 30, pb = b->position > 0 ? b->position : 1 << 30;
    return pa < pb;
  });
  return entries;
}

QString filterText(bool save) {
  QString filter;
  for (const FilterEntry* e : filterEntries(save)) {
    // The bar goes between entries only: captions A and B with patterns *.a and *.b give
    // A|*.a|B|*.b.
    if (!filter.isEmpty()) filter += u'|';
    filter += e->text.Text() + u'|' + e->patterns;
  }
  // The size is checked first, so a list of texts that is not loaded gives an empty caption
  // instead of a read past its end.
  const QString allFiles = size_t(1) < FileDialogTexts.size() ? FileDialogTexts[1] : QString();
  // Opening gets a last entry for all files. Saving gets just a closing bar, so no extra entry
  // shifts the numbers that Saving compares with position.
  return filter + (save ? QStringLiteral("|") : u'|' + allFiles + QStringLiteral("|*.*"));
}

}  // namespace

QString FormatText::Text() const {
  // An index above 0 wins over the literal text; one past the end of the list gives an empty
  // string rather than falling back to text.
  if (dialogText > 0) return size_t(dialogText) < FileDialogTexts.size() ? FileDialogTexts[size_t(dialogText)] : QString();
  return text;
}

bool FileFormat::Opens(const QString& kind) const {
  // A kind shorter than four characters is compared with the end only: .gz fits a kind such as
  // k.gz, while .map must equal the whole. Case counts, so kind has to arrive in lower case.
  for (const QString& k : openKinds)
    if (k.size() < 4 ? kind.endsWith(k) : kind == k) return true;
  return false;
}

const FileFormat* FormatTable::Opening(const QString& kind, const QString& path) const {
  // The kind is compared before claims is called, so only files with a fitting ending are
  // examined. A row without claims takes them unseen.
  for (const FileFormat& f : rows)
    if (f.Opens(kind) && (!f.claims || f.claims(path))) return &f;
  return nullptr;
}

const FileFormat* FormatTable::Saving(const QString& name, int fileType) const {
  const QString ending = Save_Ending(name);
  // True when one of the row's save entries has the dialog's number, so a row with two entries,
  // such as compressed with 2 and 3, is found by either.
  auto chosen = [fileType](const FileFormat& f) {
    return std::any_of(f.saveFilter.begin(), f.saveFilter.end(), [fileType](const FilterEntry& e) { return e.position == fileType; });
  };
  // The entry chosen in the dialog, where its format takes the ending; else the first format
  // of the ending; else the chosen one or the first that takes any name.
  for (const FileFormat& f : rows)
    if (chosen(f) && (f.saveEndings.contains(ending) || f.chosenEndings.contains(ending))) return &f;
  // chosenEndings are left out on purpose in this pass. With entry 1 chosen, a .txt name passes
  // over waypointplus and reaches the text row, and a .rte name reaches ozi.
  for (const FileFormat& f : rows)
    if (f.saveEndings.contains(ending)) return &f;
  // No row knows the ending now. A name ending in abc goes to waypointplus with entry 18 chosen;
  // with entry 1 it falls through to the text row below.
  for (const FileFormat& f : rows)
    if (f.anyName && chosen(f)) return &f;
  for (const FileFormat& f : rows)
    if (f.anyName) return &f;
  // Not reached with the program's own rows, since text takes any name, but an installed table
  // without such a row gives null, so callers must test for it.
  return nullptr;
}

// Compares the internal names given in programRows, case included; these are not the captions a
// user sees. Null when no row has the name.
const FileFormat* FormatTable::Named(const QString& name) const {
  for (const FileFormat& f : rows)
    if (f.name == name) return &f;
  return nullptr;
}

FormatTable& Program_Format_Table() {
  // Built once, at the first call, even if threads meet here. The table is not const, so a change
  // made through the reference is seen by later callers.
  static FormatTable table = [] {
    FormatTable t;
    t.rows = programRows();
    return t;
  }();
  return table;
}

FormatTable* Install_Format_Table(FormatTable* table) { return Installed<FormatTable>::Install(table); }

FormatTable& Format_Table() {
  // The function itself is passed, not its result, so the program's table need not be built while
  // another one is installed.
  return Installed<FormatTable>::Or(Program_Format_Table);
}

// Built anew at each call, so the filter follows the installed table and the texts loaded at that
// moment.
QString Open_File_Filter() { return filterText(false); }

QString Save_File_Filter() { return filterText(true); }

QStringList Opened_Mime_Types() {
  QStringList types;
  // Rows that can only be saved are left out, as are those without a type, such as text. A type
  // shared by several rows is listed once, at its first place.
  for (const FileFormat& f : Format_Table().rows)
    if (!f.mimeType.isEmpty() && !f.openKinds.isEmpty() && !types.contains(f.mimeType)) types << f.mimeType;
  return types;
}

// The answer does not depend on the button pressed: it is false in every case, for the caller to
// pass on.
bool Format_Not_Available(const QString& format) {
  Msg_Box(QStringLiteral("This file format is not available yet:") + QLatin1Char('\n') + format,
          MsgStyle::OkOnly + MsgStyle::Information, Product_Title());
  return false;
}
