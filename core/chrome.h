#pragma once
// The main window around the map, as the subsystems below it see it: the services of every
// long operation (progress, busy, the abort request), its caption, status panels, toolbar
// buttons and menu entries. The map area itself is render/map_view.h. The main window
// implements it and the assembly installs it once; tests install a fake. Main_Window()
// throws when nothing is installed, so a missing implementation shows at once.

#include <QString>
#include <cstdint>

class QWidget;

// The professional bar and its image-modify button, which springs back when the image it
// modifies goes or the mode ends.
constexpr int kProfessionalBar = 3;
constexpr int kImageModifyButton = 25;

class Chrome {
 public:
  virtual ~Chrome() = default;

  // What a long operation needs of the window.
  virtual void Progress(double percent) = 0;     // the status bar's progress: <= 0 shows it, >= 100 hides it
  virtual void Set_Busy(bool busy) = 0;          // the wait cursor, nested
  virtual void Enable(bool enabled) = 0;         // the toolbars and the top-level menus
  // A run the user may stop with Esc: the window off with the abort hint in the status bar
  // (on), then back with the request cleared (off).
  virtual void Long_Run(bool on) = 0;
  virtual bool Abort_Requested() = 0;            // Esc was pressed since the run began
  virtual bool Drawing_In_Progress() = 0;        // a redraw or a long run is going on

  // The window itself; while it does not exist yet (or any more) each of these does nothing
  // and answers as an absent window would.
  virtual QWidget* Owner() = 0;                  // the parent of dialogs; null without a window
  virtual bool Is_Minimized() = 0;
  virtual void Restore() = 0;                    // shown normal again when minimised
  virtual double Dpi_Y() = 0;                    // 96 without a window
  virtual QString Caption() = 0;
  virtual void Set_Caption(const QString& caption) = 0;
  virtual QString Panel_Text(int panel) = 0;     // status panels 1 to 10; empty for another number
  virtual void Set_Panel_Text(int panel, const QString& text) = 0;
  virtual void Set_Panel_Picture(int panel, int resource) = 0;  // resource 0 takes it away
  // After navigation from a receiver's or tracker's window: the window on again, its
  // navigation zoom entry hidden, restored when minimised, the view fitted to the data and
  // drawn; nothing without a window.
  virtual void Navigation_Ended() = 0;
  // A file brought its own coordinate format or grid: the grid buttons and the coordinate
  // read-outs follow; nothing without a window.
  virtual void Coordinate_Format_Changed() = 0;
  // The parts of the window that the data core, the settings and the images switch.
  virtual void Open() = 0;  // shown, once at start-up, after the settings load made it
  virtual void Set_Panel_Visible(int panel, bool visible) = 0;
  // The map's background colour: MapBackColor takes it and the map is painted again.
  virtual void Set_Back_Colour(std::int32_t colour) = 0;
  // The image buttons and menu entries follow whether there are images; after the document
  // is cleared the image menu offers "insert" instead of "properties".
  virtual void Enable_Image_Tools(bool enabled) = 0;
  virtual void Show_Insert_Image_Menu() = 0;
  // The tracker server button shows whether the server window is open.
  virtual void Tracker_Server_Open(bool open) = 0;
  // The coordinate read-out of the search toolbar: the texts of a position just formatted,
  // shown only while its button is pressed and the main toolbar shows; nothing without a
  // window.
  virtual void Show_Coordinates(const QString& longitudeText, const QString& latitudeText, const QString& zone) = 0;
  // The view fitting of the data core takes the shape of the map area and the bars shown
  // (the map view sits above it); the datum conversion puts the datum's region in a status
  // panel's tip.
  virtual double Map_Aspect() = 0;  // width / height of the map area; 1 without a window
  virtual int Bars_Shown() = 0;     // of the main toolbar, the status bar, the search toolbar: 0..3
  virtual void Set_Panel_Tip(int panel, const QString& tip) = 0;
  // The image catalog's menu entries "Show Images" (checked) and "Extract Images".
  virtual void Set_Catalog_Menus(bool enabled, bool checked) = 0;
  // The coordinate read-outs laid out for the coordinate format.
  virtual void Layout_Readouts() = 0;

  // Toolbar buttons by bar (1 main, 2 search, 3 professional, 4 drawing tools) and position
  // from 1; a bar or position that is not there reads as not pressed.
  virtual bool Bar_Value(int bar, int position) = 0;
  virtual void Set_Bar_Value(int bar, int position, bool pressed) = 0;
  virtual int Bar_Count(int bar) = 0;
  virtual QString Bar_Key(int bar, int position) = 0;
  virtual int Bar_Position(int bar, const QString& key) = 0;
  virtual bool Toolbar1_Enabled() = 0;
  virtual int Toolbars_Height(bool withProfessional) = 0;  // pixels of the visible top bars
  // Menu entries by name; the menus' tags by the menu's name.
  virtual void Check_Menu(const char* name, bool checked) = 0;
  virtual bool Menu_Checked(const char* name) = 0;
  virtual void Show_Menu_Entry(const char* name, bool visible) = 0;
  virtual QString Menu_Tag(const char* menu) = 0;
  virtual void Set_Menu_Tag(const char* menu, const QString& tag) = 0;
  // The lists of the search toolbar: whether one is open for typing, and all closed.
  virtual bool Search_Combo_Visible() = 0;
  virtual void Close_Search_Combos() = 0;
};

// Gives the one installed before, so that a test can put it back.
Chrome* Install_Chrome(Chrome* chrome);
Chrome* Installed_Chrome();
Chrome& Main_Window();
