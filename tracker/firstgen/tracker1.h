#pragma once
// The first-generation tracker window: points an older unit at the tracker server through a
// modem on the main serial port, by a tone call (kind 4) or a text message (kind 3). The
// vehicle register is its phone book; device passwords come from the secret store.

#include <QDialog>
#include <cstdint>
#include <map>

#include "tracker/firstgen/tracker_icon.h"
#include "tracker/server/vehicle_register.h"

class CommPorts;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class tracker1 : public QDialog {
 public:
  static constexpr int kSms = 3;
  static constexpr int kTones = 4;

  // kind: kSms or kTones. The window readies the modem port when it is first shown.
  tracker1(QWidget* owner, int kind, IconPicker picker = Waypoint_Dialog_Icon_Picker());
  ~tracker1() override;

  const int LinkKind;

  CommPorts* CommPorts1 = nullptr;
  QCheckBox* Check3 = nullptr;  // close when connected
  QLabel* Label5 = nullptr;     // status
  QGroupBox* Frame3 = nullptr;      // "Modem": send or dial, abort, configure
  QPushButton* Command4 = nullptr;  // Send SMS / Dial
  QPushButton* Command2 = nullptr;  // Abort
  QPushButton* Command7 = nullptr;  // Config...
  QPushButton* Command9 = nullptr;  // Manual Connection
  QPushButton* Command3 = nullptr;  // Exit
  QPushButton* Command10 = nullptr; // grow or shrink (SMS only)
  QTreeWidget* ListView1 = nullptr;  // the register: name, phone number, serial number
  QGroupBox* Frame2 = nullptr;       // the register entry's editor
  QLineEdit* Text0 = nullptr;  // name
  QLineEdit* Text1 = nullptr;  // phone
  QLineEdit* Text2 = nullptr;  // device password
  QLineEdit* Text3 = nullptr;  // serial
  QPushButton* Command1 = nullptr;  // Add
  QPushButton* Command6 = nullptr;  // Change
  QPushButton* Command5 = nullptr;  // Remove
  QCheckBox* Check1 = nullptr;      // edit switch
  QPushButton* Command8[2] = {};    // icon, event icon
  QGroupBox* Frame16 = nullptr;     // access settings (SMS)
  QLineEdit* Text8[3] = {};         // APN, user, password
  QPushButton* Command12 = nullptr; // send access settings

  std::int16_t EditorIcon = kDefaultVehicleIcon;
  std::int16_t EditorEventIcon = kDefaultEventIcon;
  std::int16_t EditorEvent = 1;
  bool RegisterChanged = false;

  void Form_Activate();
  void Setup_Modem_Port();
  void Read_Vehicle_Register();
  void ListView1_ItemClick(int row);
  void Command1_Click();  // Add
  void Command6_Click();  // Change
  void Command5_Click();  // Remove
  void Command8_Click(int index);
  void Command4_Click();   // Send SMS or Dial
  void Command12_Click();  // send access settings
  void Command2_Click();   // Abort
  void Command3_Click();   // Exit
  void Command9_Click();   // Manual Connection
  void Command10_Click();  // grow or shrink
  void Label5_DblClick();
  // The hidden entry's answer: the log code switches the protocol log on.
  void Log_Entry(const QString& answer);

  QString Status_Text() const;
  bool Exchange_Running() const { return busy_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setStatus(const QString& text);
  void enableLine(bool idle);
  void windowReset(bool sms);
  bool portOpen() const;
  bool confirmServerAddress();
  void runExchange(bool gprs);
  void unload();
  void selectRow(int row);
  bool editorChecks();
  VehicleRecord editorRecord() const;
  std::int16_t selectedKey(int* row) const;

  IconPicker picker_;
  std::map<std::int16_t, VehicleRecord> records_;
  bool activated_ = false;
  bool busy_ = false;
  bool unloaded_ = false;
  QString readyText_;
};

// Opens the window modelessly over owner for kind (tracker1::kSms or kTones); asks first to
// leave real-time navigation while it runs. An open window is raised instead.
void Show_Tracker1(QWidget* owner, int kind);
// The open window, if any.
tracker1* Tracker1_Window();
