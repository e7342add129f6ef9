#pragma once
// The readers and writers that the open and save dispatchers call, by format. Every one
// reads or writes the file named by CurrentFileName and answers true only when the whole
// file was read or written; a false one has shown its own message. The assembly installs
// the program's own (ProgramFileFormats); tests install recorders through the same
// interface. File_Formats() throws when none is installed.

#include <QByteArray>
#include <QString>
#include <cstdint>

class FileFormats {
 public:
  virtual ~FileFormats() = default;

  // Readers.
  virtual bool Read_Native(std::int32_t& lastTrack, bool newDocument) = 0;  // .qlr
  // The expanded .qlz / .gz, from memory (CurrentFileName names the expanded copy).
  virtual bool Read_Native_Bytes(const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument) = 0;
  virtual bool Read_Text(std::int32_t& lastTrack) = 0;  // .txt: program text of any version, or Waypoint+
  virtual bool Read_KML(std::int32_t& lastTrack) = 0;
  virtual bool Register_Map_Catalog() = 0;  // .pjc
  virtual bool Read_Shapefile(std::int32_t& lastTrack, bool newDocument) = 0;
  virtual bool Read_DXF(std::int32_t& lastTrack, bool newDocument) = 0;
  virtual bool Open_Geocoded_Image(bool newDocument) = 0;
  virtual bool Is_Program_Map_File() = 0;   // .map: the program's vector map, else WinAPRS
  virtual bool Open_Vector_Map_File() = 0;  // after the background-map list went to its first entry
  virtual bool Read_WinAPRS_Map(std::int32_t lastTrack) = 0;
  virtual bool Read_MIF(std::int32_t& lastTrack) = 0;
  virtual bool Read_E00(std::int32_t& lastTrack) = 0;
  virtual bool Read_Varnode(std::int32_t& lastTrack, bool addParameters) = 0;
  virtual bool Read_GPX(std::int32_t& lastTrack) = 0;  // waypoints, tracks and routes
  virtual bool Read_OziExplorer(std::int32_t& lastTrack, bool& addFileName) = 0;
  virtual bool Read_PCX5(std::int32_t& lastTrack) = 0;
  virtual bool Read_Lowrance(std::int32_t& lastTrack) = 0;
  virtual bool Read_Magellan(std::int32_t& lastTrack) = 0;  // first route-line layout
  virtual bool Sniff_WPT_RTE(std::int32_t& lastTrack) = 0;  // .wpt / .rte by their first line

  // Writers.
  virtual bool Write_Native() = 0;
  virtual bool Write_Text() = 0;
  virtual bool Write_Waypoint_Plus() = 0;
  virtual bool Export_Vector_Map() = 0;
  virtual bool Write_WinAPRS_Map() = 0;
  virtual bool Write_KML() = 0;
  virtual bool Write_Varnode() = 0;
  virtual bool Write_GPX() = 0;
  virtual bool Write_PCX5() = 0;
  virtual bool Write_DXF() = 0;
  virtual bool Write_Shapefile() = 0;
  virtual bool Write_MIF() = 0;
  virtual bool Write_Excel() = 0;
  virtual bool Write_DBF() = 0;
  virtual bool Write_Lowrance() = 0;
  // The export options window (format 1 Magellan, 0 OziExplorer): the data kinds chosen,
  // 0 when cancelled; then the writer of the files named after CurrentFileName.
  virtual std::int32_t Export_Options(std::int32_t format) = 0;
  virtual bool Write_Magellan(std::int32_t options) = 0;
  virtual bool Write_OziExplorer(std::int32_t options) = 0;
};

// The program's own: the readers and writers of formats/ and files/ by their names, and
// those of the vector maps and images through the dispatch link.
class ProgramFileFormats : public FileFormats {
 public:
  bool Read_Native(std::int32_t& lastTrack, bool newDocument) override;
  bool Read_Native_Bytes(const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument) override;
  bool Read_Text(std::int32_t& lastTrack) override;
  bool Read_KML(std::int32_t& lastTrack) override;
  bool Register_Map_Catalog() override;
  bool Read_Shapefile(std::int32_t& lastTrack, bool newDocument) override;
  bool Read_DXF(std::int32_t& lastTrack, bool newDocument) override;
  bool Open_Geocoded_Image(bool newDocument) override;
  bool Is_Program_Map_File() override;
  bool Open_Vector_Map_File() override;
  bool Read_WinAPRS_Map(std::int32_t lastTrack) override;
  bool Read_MIF(std::int32_t& lastTrack) override;
  bool Read_E00(std::int32_t& lastTrack) override;
  bool Read_Varnode(std::int32_t& lastTrack, bool addParameters) override;
  bool Read_GPX(std::int32_t& lastTrack) override;
  bool Read_OziExplorer(std::int32_t& lastTrack, bool& addFileName) override;
  bool Read_PCX5(std::int32_t& lastTrack) override;
  bool Read_Lowrance(std::int32_t& lastTrack) override;
  bool Read_Magellan(std::int32_t& lastTrack) override;
  bool Sniff_WPT_RTE(std::int32_t& lastTrack) override;

  bool Write_Native() override;
  bool Write_Text() override;
  bool Write_Waypoint_Plus() override;
  bool Export_Vector_Map() override;
  bool Write_WinAPRS_Map() override;
  bool Write_KML() override;
  bool Write_Varnode() override;
  bool Write_GPX() override;
  bool Write_PCX5() override;
  bool Write_DXF() override;
  bool Write_Shapefile() override;
  bool Write_MIF() override;
  bool Write_Excel() override;
  bool Write_DBF() override;
  bool Write_Lowrance() override;
  std::int32_t Export_Options(std::int32_t format) override;
  bool Write_Magellan(std::int32_t options) override;
  bool Write_OziExplorer(std::int32_t options) override;
};
ProgramFileFormats& Program_File_Formats();

// Gives the one installed before, so that a test can put it back.
FileFormats* Install_File_Formats(FileFormats* formats);
FileFormats* Installed_File_Formats();
FileFormats& File_Formats();

// The notice of a format that cannot be read or written yet (false, after the box).
bool Format_Not_Available(const QString& format);
