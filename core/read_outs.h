#pragma once
// The read-outs beside the map: the coordinates of the position under the pointer and the
// scale box with its list. The main window implements it (mainwindow/main_window_link.cpp) and
// the assembly installs it once; tests install a fake. Read_Outs() throws when nothing is
// installed. Without a window each call does nothing.

#include <QString>
#include <QStringList>
#include <vector>

class ReadOuts {
 public:
  virtual ~ReadOuts() = default;
  // The texts of a position just formatted, shown only while the search toolbar's coordinate
  // button is pressed and the main toolbar shows.
  virtual void Show_Coordinates(const QString& longitudeText, const QString& latitudeText, const QString& zone) = 0;
  // The coordinate read-outs laid out for the coordinate format.
  virtual void Layout_Readouts() = 0;
  virtual void Set_Scale_Text(const QString& text) = 0;  // the scale box and its copy
  virtual void Fill_Scale_List(const QStringList& texts, const std::vector<double>& values) = 0;
};

// Gives the one installed before, so that a test can put it back.
ReadOuts* Install_Read_Outs(ReadOuts* readOuts);
ReadOuts& Read_Outs();
