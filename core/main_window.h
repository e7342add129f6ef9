#pragma once
// The main window itself, as the subsystems below it see it: the parent of their dialogs, its
// caption, and the parts of it that the data core, the settings, the images, the navigation and
// the tracker server switch. The services of a long operation are core/long_operation.h, the
// status panels core/status_panels.h, the coordinate and scale read-outs core/read_outs.h, the
// map tools' toolbars and menus maptools/window.h, and the map area render/map_view.h. The main
// window implements it (mainwindow/main_window_link.cpp) and the assembly installs it once;
// tests install a fake. Main_Window() throws when nothing is installed, so a missing
// implementation shows at once.

#include <QString>
#include <cstdint>

class QWidget;

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  // While the window does not exist yet (or any more) each of these does nothing and answers
  // as an absent window would.
  virtual QWidget* Owner() = 0;                  // the parent of dialogs; null without a window
  virtual bool Is_Minimized() = 0;
  virtual void Restore() = 0;                    // shown normal again when minimised
  virtual double Dpi_Y() = 0;                    // 96 without a window
  virtual QString Caption() = 0;
  virtual void Set_Caption(const QString& caption) = 0;
  // After navigation from a receiver's or tracker's window: the window on again, its
  // navigation zoom entry hidden, restored when minimised, the view fitted to the data and
  // drawn.
  virtual void Navigation_Ended() = 0;
  // A file brought its own coordinate format or grid: the grid buttons and the coordinate
  // read-outs follow.
  virtual void Coordinate_Format_Changed() = 0;
  virtual void Open() = 0;  // shown, once at start-up, after the settings load made it
  // The map's background colour: MapBackColor takes it and the map is painted again.
  virtual void Set_Back_Colour(std::int32_t colour) = 0;
  // The image buttons and menu entries follow whether there are images; after the document
  // is cleared the image menu offers "insert" instead of "properties".
  virtual void Enable_Image_Tools(bool enabled) = 0;
  virtual void Show_Insert_Image_Menu() = 0;
  // The professional bar's image-modify button springs back when the image it modifies goes.
  virtual void End_Image_Modify() = 0;
  // The tracker server button shows whether the server window is open.
  virtual void Tracker_Server_Open(bool open) = 0;
  // The view fitting of the data core takes the shape of the map area and the bars shown.
  virtual double Map_Aspect() = 0;  // width / height of the map area; 1 without a window
  virtual int Bars_Shown() = 0;     // of the main toolbar, the status bar, the search toolbar: 0..3
  // The image catalog's menu entries "Show Images" (checked) and "Extract Images".
  virtual void Set_Catalog_Menus(bool enabled, bool checked) = 0;
  // A menu entry's check mark, by the entry's name.
  virtual void Check_Menu(const char* name, bool checked) = 0;
  // The lists of the search toolbar close, their texts kept on the buttons behind them.
  virtual void Close_Search_Combos() = 0;
};

// Gives the one installed before, so that a test can put it back.
MainWindow* Install_Main_Window(MainWindow* window);
MainWindow* Installed_Main_Window();
MainWindow& Main_Window();
