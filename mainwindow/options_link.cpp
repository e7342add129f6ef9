/*
 * Carries calls made through OptionsLink to the main window's toolbar and timer, to the datum
 * conversion and to four dialogs. The two dialogs for defaults exchange values through the global
 * Dialog slots, which are filled before the dialog runs and read after it returns. The object
 * holds no state of its own and reaches the window through MainFormRef at each call.
 */
#include "mainwindow/options_link.h"

#include "core/trackops.h"
#include "core/variables.h"
#include "core/dialog_slots.h"
#include "editing/novoway.h"
#include "editing/trackprop.h"
#include "lang/texts.h"
#include "mainwindow/keyedtoolbar.h"
#include "mainwindow/mainform.h"
#include "navigation/navigation_settings.h"
#include "receivers/ConfModem.h"

namespace {

class MainFormOptions final : public OptionsLink {
 public:
  void Convert_Data_Datum(std::int16_t from, std::int16_t to) override { ::Convert_Data_Datum(from, to); }

  // Button 15 of the main toolbar is "truegrid", 16 the separator after it.
  void Set_True_Grid_Button(bool visible, bool pressed) override {
    // Buttons count from 1, so touching 16 needs at least 16 of them; with no window or a shorter
    // toolbar the call does nothing.
    if (!MainFormRef || !MainFormRef->Toolbar1 || MainFormRef->Toolbar1->count() < 16) return;
    MainFormRef->Toolbar1->setButtonVisible(15, visible);
    MainFormRef->Toolbar1->setButtonVisible(16, visible);
    MainFormRef->Toolbar1->setValue(15, pressed);
  }
  void Set_True_Grid_Pressed(bool pressed) override {
    if (!MainFormRef || !MainFormRef->Toolbar1 || MainFormRef->Toolbar1->count() < 15) return;
    MainFormRef->Toolbar1->setValue(15, pressed);
  }
  void Set_Hover_Tip_Timer(bool on) override {
    if (!MainFormRef) return;
    if (on)
      MainFormRef->Timer2.start();
    else
      MainFormRef->Timer2.stop();
  }

  // The default waypoint: the waypoint dialog in its multi-edit mode.
  DefaultWaypointSlots Open_Default_Waypoint(QWidget* owner, const DefaultWaypointSlots& in) override {
    DialogReal = {0, 0};
    DialogName.clear();
    DialogComment.clear();
    DialogAltitude = 0;
    DialogIndex = 0;
    DialogValue = 0;
    DialogValue2 = in.icon;
    DialogText = in.rotation;
    DialogStyle = in.style;
    DialogMode = 3;
    Run_Waypoint_Dialog(owner, UI_Text(752));
    // How the dialog closed is not asked: a slot it left alone returns the value put in above.
    DefaultWaypointSlots out;
    out.icon = DialogValue2;
    out.rotation = DialogText;
    out.style = DialogStyle;
    return out;
  }
  // The default tracklog style: the tracklog properties dialog in its choice mode.
  DefaultTrackSlots Open_Default_Track(QWidget* owner, const DefaultTrackSlots& in) override {
    DialogText.clear();
    DialogValue2 = 9999;
    DialogValue = in.colour;
    DialogStyle = 0;
    Show_Track_Properties(owner);
    DefaultTrackSlots out;
    out.colour = DialogValue;
    // The style comes back in DialogValue2, not in DialogStyle; if the dialog leaves it alone, the
    // result is the 9999 set above.
    out.style = DialogValue2;
    return out;
  }
  void Open_Modem_Settings(QWidget* owner) override { Show_Modem_Settings(owner); }
  void Open_Navigation_Settings(QWidget* owner) override {
    navigation w(owner);
    w.exec();
  }
};

}  // namespace

OptionsLink& Main_Form_Options() {
  static MainFormOptions link;
  return link;
}
