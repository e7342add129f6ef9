#pragma once
// Stands in for the subsystems' windows and routines while it lives: every call goes to the
// test's recorder as its name ("Show:<form>" for a window, with the mode's text) and its
// arguments, and the recorder's answer is the routine's result. What was installed before
// comes back at the end.

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/routines.h"
#include "core/windows.h"

class RecordingCalls final : public WindowOpener, public SubsystemRoutines {
 public:
  using Recorder = std::function<std::int32_t(const QString& name, const QVariantList& args)>;

  explicit RecordingCalls(Recorder recorder)
      : record_(std::move(recorder)),
        previousWindows_(Install_Window_Opener(this)),
        previousRoutines_(Install_Subsystem_Routines(this)) {}
  ~RecordingCalls() override {
    Install_Window_Opener(previousWindows_);
    Install_Subsystem_Routines(previousRoutines_);
  }
  RecordingCalls(const RecordingCalls&) = delete;
  RecordingCalls& operator=(const RecordingCalls&) = delete;

  void Show_Form(Form form, Show mode) override {
    const char* text = mode == Show::Modal ? "modal" : mode == Show::Modeless ? "modeless" : "modal, no owner";
    call(QStringLiteral("Show:") + QLatin1String(Form_Name(form)), {QString::fromLatin1(text)});
  }

  void Insert_Map_Image(bool fromFile) override { call("Insert_Map_Image", {fromFile}); }
  void Show_Image_Properties() override { call("Show_Image_Properties"); }
  void Remove_Image() override { call("Remove_Image"); }
  void Bring_Image_To_Front() override { call("Bring_Image_To_Front"); }
  void Send_Image_To_Back() override { call("Send_Image_To_Back"); }
  void Save_Image_As() override { call("Save_Image_As"); }
  void Replace_Image() override { call("Replace_Image"); }
  void Restore_Image_Aspect_Ratio(std::int16_t index) override { call("Restore_Image_Aspect_Ratio", {int(index)}); }
  void Crop_Image() override { call("Crop_Image"); }
  void Start_Image_Rotation(bool fromLine) override { call("Start_Image_Rotation", {fromLine}); }
  void Show_Catalog_Directory() override { call("Show_Catalog_Directory"); }
  void AutoLoad() override { call("AutoLoad"); }
  void Start_Navigation() override { call("Start_Navigation"); }
  void Set_Navigation_Layout(bool visible) override { call("Set_Navigation_Layout", {visible}); }
  void Press_Console_Button(int button, bool down) override { call("Press_Console_Button", {button, down}); }
  void Zoom_On_Position(bool noCommit) override { call("Zoom_On_Position", {noCommit}); }
  void Write_Protocol_Log(const QString& line) override { call("Write_Protocol_Log", {line}); }
  bool Open_Vector_Map_File(const QString& path) override { return call("Open_Vector_Map_File", {path}) != 0; }
  void Activate_Map_Project() override { call("Activate_Map_Project"); }
  bool Clip_Selected_Data(std::int32_t columns, std::int32_t rows) override {
    return call("Clip_Selected_Data", {columns, rows}) != 0;
  }
  std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north,
                                      std::int16_t clear) override {
    return call("Clip_Data_To_Rectangle", {west, south, east, north, int(clear)});
  }
  bool Imprime(bool askSetup, bool redrawOnFailure) override { return call("Imprime", {askSetup, redrawOnFailure}) != 0; }
  void Print_List_Of_Data() override { call("Print_List_Of_Data"); }
  void Reverse_Tracks() override { call("Reverse_Tracks"); }
  void Draw_Trilha_Marcada() override { call("Draw_Trilha_Marcada"); }
  bool Write_KML_File(const QString& path, bool viewer) override { return call("Write_KML_File", {path, viewer}) != 0; }
  bool Write_Realtime_KML(const QString& path, bool link) override {
    return call("Write_Realtime_KML", {path, link}) != 0;
  }
  void Delete_Metafile(std::int32_t handle) override { call("Delete_Metafile", {handle}); }

 private:
  std::int32_t call(const QString& name, const QVariantList& args = {}) { return record_ ? record_(name, args) : 0; }
  std::int32_t call(const char* name, const QVariantList& args = {}) { return call(QString::fromLatin1(name), args); }

  Recorder record_;
  WindowOpener* previousWindows_;
  SubsystemRoutines* previousRoutines_;
};
