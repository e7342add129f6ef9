#pragma once
// The status bar's panels, 1 to 10: their texts, pictures, tips and whether they show. The main
// window implements it (mainwindow/main_window_link.cpp) and the assembly installs it once;
// tests install a fake. Status_Panels() throws when nothing is installed. Without a window
// each call does nothing and a panel reads empty.

#include <QString>

class StatusPanels {
 public:
  virtual ~StatusPanels() = default;
  virtual QString Panel_Text(int panel) = 0;     // empty for a number that is not a panel
  virtual void Set_Panel_Text(int panel, const QString& text) = 0;
  virtual void Set_Panel_Picture(int panel, int resource) = 0;  // resource 0 takes it away
  virtual void Set_Panel_Visible(int panel, bool visible) = 0;
  virtual void Set_Panel_Tip(int panel, const QString& tip) = 0;
};

// Gives the one installed before, so that a test can put it back.
StatusPanels* Install_Status_Panels(StatusPanels* panels);
StatusPanels& Status_Panels();
