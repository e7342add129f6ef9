#pragma once
// The real window's read-outs for a test that lists when the scale list is filled: with
// scaleList set, each filling is told to it before the window's list is filled. It stays
// installed while it lives and puts back what was installed before.

#include <functional>

#include "mainwindow/main_window_link.h"
#include "installed_while_alive.h"

class ListedReadOuts final : public ReadOuts {
 public:
  std::function<void()> scaleList;

  void Show_Coordinates(const QString& longitudeText, const QString& latitudeText, const QString& zone) override {
    Read_Outs_Link().Show_Coordinates(longitudeText, latitudeText, zone);
  }
  void Layout_Readouts() override { Read_Outs_Link().Layout_Readouts(); }
  void Set_Scale_Text(const QString& text) override { Read_Outs_Link().Set_Scale_Text(text); }
  void Fill_Scale_List(const QStringList& texts, const std::vector<double>& values) override {
    if (scaleList) scaleList();
    Read_Outs_Link().Fill_Scale_List(texts, values);
  }

 private:
  InstalledWhileAlive<ReadOuts, Install_Read_Outs> installed_{this};
};
