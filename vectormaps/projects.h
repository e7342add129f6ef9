#pragma once
// The register of vector map projects (section "Maps" of the settings), the current
// project in the library, single map files and the drawing of the loaded maps.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/map_values.h"
#include "render/vector_map_layer.h"

class QComboBox;

// Keys of project n: "%03d" followed by the suffix ("_Lock", "_Name", "_Path").
QString Project_Key(int project, const char* suffix);
QString Project_Name(int project);
QString Project_Path(int project);  // the catalog file
bool Project_Locked(int project);
void Set_Project_Lock(int project, bool locked);

// Adds a project for the catalog; an empty name takes UIText 115 and a running number.
// Returns its number.
int Map_Project_Add(const QString& name, const QString& catalogPath);
// Removes project n; the later ones move down one number.
void Remove_Map_Project(int project);

// Reads the catalog's header; message 10 and false for a file that is not a map catalog.
// ask: the name is asked; addToList: the search bar's list is filled again; refresh: the
// project becomes current and the map is drawn.
bool Register_Map_Catalog(const QString& path, bool ask, bool addToList, bool refresh, const QString& name = QString());
// A project's name and catalog changed in place.
void Set_Project_Details(int project, const QString& name, const QString& catalogPath);

// The old list of map folders "a|b|": folders under "maps" of the program folder holding
// an index.pjc become projects; the first one is made current. True when any was taken.
bool Migrate_Map_Folders(const QString& list);

// Loads the catalog of CurrentMapProject (none for 0) into the library.
void Activate_Map_Project();
// One map file outside a project, added to the maps loaded; false (no message) when refused.
bool Open_Vector_Map_File(const QString& path);

// The search bar's map list: an entry for no project and one per project (item data = its
// number), the current project chosen.
void Fill_Map_Project_List(QComboBox& combo);

// Draws the loaded maps on the map surface of the redraw (line width, surface, greyscale
// and size factor handed to the library first); a load error is shown once.
void Draw_Vector_Maps();
// The same as the vector-map layer of the redraw, for the assembly to install.
render::VectorMapLayer& Program_Vector_Map_Layer();

// The main window's project list of the search bar, filled again when the projects change,
// and its map, redrawn when the Maps window makes a project current. The main window
// implements it and the assembly installs it once; Vector_Map_Window() throws when nothing is
// installed.
class VectorMapWindow {
 public:
  virtual ~VectorMapWindow() = default;
  virtual void Fill_Project_List() = 0;
  // The list filled again and the map redrawn in full, the live track whole on it.
  virtual void Show_Chosen_Project() = 0;
};
// Gives the one installed before, so that a test can put it back.
VectorMapWindow* Install_Vector_Map_Window(VectorMapWindow* window);
VectorMapWindow* Installed_Vector_Map_Window();
VectorMapWindow& Vector_Map_Window();

// The label font handed to the library from the label settings.
void Set_Map_Label_Font();

// The project list window "Maps": DialogValue 0 lock mode, 1 select mode, 3 remove mode.
void Show_ConfProject();
