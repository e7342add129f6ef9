#pragma once
// Routines of the subsystems that the editing, the map tools and the commands run, each
// under its own name. The main window installs the real set at start-up; tests install
// fakes. Without one installed, Routines() throws rather than doing nothing.

#include <QString>
#include <cstdint>

class SubsystemRoutines {
 public:
  virtual ~SubsystemRoutines() = default;
  // Images.
  virtual void Insert_Map_Image(bool fromFile) = 0;
  virtual void Show_Image_Properties() = 0;
  virtual void Remove_Image() = 0;
  virtual void Bring_Image_To_Front() = 0;
  virtual void Send_Image_To_Back() = 0;
  virtual void Save_Image_As() = 0;
  virtual void Replace_Image() = 0;
  virtual void Restore_Image_Aspect_Ratio(std::int16_t index) = 0;
  virtual void Crop_Image() = 0;
  virtual void Start_Image_Rotation(bool fromLine) = 0;
  virtual void Show_Catalog_Directory() = 0;
  virtual void AutoLoad() = 0;
  // Navigation and the serial link.
  virtual void Start_Navigation() = 0;
  virtual void Set_Navigation_Layout(bool visible) = 0;
  virtual void Press_Console_Button(int button, bool down) = 0;
  virtual void Zoom_On_Position(bool noCommit) = 0;
  virtual void Write_Protocol_Log(const QString& line) = 0;
  // Vector maps: Open_Vector_Map_File gives its message when the file does not open.
  virtual bool Open_Vector_Map_File(const QString& path) = 0;
  virtual void Activate_Map_Project() = 0;
  virtual bool Clip_Selected_Data(std::int32_t columns, std::int32_t rows) = 0;
  virtual std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north,
                                              std::int16_t clear) = 0;
  // Printing, tracks, the profile and the viewer files.
  virtual bool Imprime(bool askSetup, bool redrawOnFailure) = 0;
  virtual void Print_List_Of_Data() = 0;
  virtual void Reverse_Tracks() = 0;
  virtual void Draw_Trilha_Marcada() = 0;
  virtual bool Write_KML_File(const QString& path, bool viewer) = 0;
  virtual bool Write_Realtime_KML(const QString& path, bool link) = 0;
  // The drawing layer: a recorded metafile that is no longer wanted.
  virtual void Delete_Metafile(std::int32_t handle) = 0;
};

// Gives the one installed before, so that a test can put it back.
SubsystemRoutines* Install_Subsystem_Routines(SubsystemRoutines* routines);
SubsystemRoutines* Installed_Subsystem_Routines();
SubsystemRoutines& Routines();
