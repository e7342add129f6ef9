#pragma once
// The fleet-messaging terminal: six lists of lines under a folder tree (inbox, outbox, quick
// messages, stops, drivers, driver statuses) with unread counts, the vehicle list of the
// navigators that described themselves, the text of the shown line and the compose band.
// It takes the navigators' packets from the tracker server, sends texts, stops, drivers
// and requests to the ticked vehicles, and keeps its lists in the fleet message store.

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/dates.h"
#include "tracker/fmi/fmi_store.h"

class PickedPlaceTaker;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// -1 while the terminal is loaded.
extern std::int16_t FmiTerminalOpen;

// Columns of a line (display column n is index n - 1).
namespace fmicol {
enum : int { Eta = 0, Id, MsgId, Time, Text, Date, Vehicle, Latitude, Longitude };
}

class tracker2_fmi : public QDialog {
 public:
  explicit tracker2_fmi(QWidget* owner = nullptr);
  ~tracker2_fmi() override;

  // The protocol (the tracker server calls these).
  void FMI_Parse_Packet(const QByteArray& data, std::int32_t socket, std::uint32_t serial);
  void FMI_Register_PND_Info(const QByteArray& data, std::uint32_t serial, const QString& name, std::int16_t key,
                             std::int16_t icon);
  bool FMI_Add_Vehicle_to_ListView(std::int16_t icon, const QString& name, std::uint32_t serial, std::int16_t key,
                                   const QString& pnd, const QString& version, const QString& unitId,
                                   const QString& unicode, const QString& protocols);
  void FMI_Delete_Vehicle(std::uint32_t serial);
  void FMI_Update_Vehicles();

  // Lines. Returns the new line, nullptr when the list is full.
  QTreeWidgetItem* FMI_Add_Line_to_ListView(int list, bool sorted, const QString& eta, std::int16_t icon, int bold,
                                            GpsSeconds date, const QString& strId, const QString& strMsgId,
                                            const QString& text, const QString& latitude = {},
                                            const QString& longitude = {}, bool singleLine = false);
  // Many lines at once (the store), the list sorted once.
  void Add_Lines(int list, const std::vector<fmi::Record>& rows);
  void FMI_Set_Line_Bold(int list, QTreeWidgetItem* item, bool bold, bool repaint);
  QString FMI_Find_Text_by_Number(int list, std::int64_t number) const;
  void FMI_Show_List(int list, bool selectFirst);
  QString FMI_Next_Free_Number(int list);
  bool FMI_Check_Vehicles_Listed();
  bool FMI_Check_Vehicle_Chosen();
  void FMI_Show_Selected_Line(int list);
  void FMI_Arrange_Window();
  void FMI_Delete_Selected_Lines(int list);
  void FMI_Copy_Selected_Lines(int list);
  void FMI_Toggle_Selected_Lines(int list);
  void Mark_Selected_Lines(int list, bool bold);
  void Sort_By_Column(int list, int column);
  void Timer1_Timer();
  int Unread_Count(int list) const { return unread_[list]; }
  QString Folder_Caption(int folder) const;  // 0 inbox .. 4 drivers
  bool Folder_Bold(int folder) const;
  std::vector<fmi::Record> Records(int list) const;
  fmi::Record Record_Of(const QTreeWidgetItem* item) const;
  int Line_Count(int list) const;
  QTreeWidgetItem* Line(int list, int row) const;  // row from 0

  // Sending.
  void FMI_Send_Message_Action();
  void FMI_Send_Stop_Action();
  void FMI_Register_Driver_Action();
  void FMI_Delete_Data_Action();
  void Request_Information();  // Command7
  void Sort_Stops();           // Command13
  void FMI_Show_Coordinates(const QString& place, double longitude, double latitude);

  // The compose band.
  void FMI_Compose_Message();
  void FMI_Compose_Stop();
  void FMI_Compose_Driver();
  void FMI_Compose_Deletion();
  void FMI_Show_Compose_Page();
  void FMI_Show_Stop_Position();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command11_Click();
  void Command14_Click();

  // Writes the lists changed since the last write (the save timer runs it a second after
  // a change); all six at unload.
  void Save_Changed_Lists();
  void Write_FMI_Files(int list);

  // The clock and the random part of text ids (tests fix both).
  std::function<GpsSeconds()> Now;
  std::function<double()> Random;
  // The sockets of register vehicles: socket (0 without a usable connection) and serial.
  std::function<std::int32_t(std::int16_t key, std::uint32_t& serial)> Find_VehicleSocket_by_Index;

  int ComposeMode = 0;
  int CurrentList = 0;

  // The lists: 0 inbox, 1 outbox, 2 quick messages, 3 stops, 4 drivers, 5 status (shown
  // with the drivers).
  QTreeWidget* ListView1[6] = {};
  QTreeWidget* ListView2 = nullptr;  // the vehicles, ticked to be sent to, with their units' details
  QTreeWidget* TreeView1 = nullptr;  // the terminal's folders
  QTextEdit* Text1 = nullptr;        // the text being composed, up to 200 characters
  QWidget* Frame1 = nullptr;         // the compose band: one of Frame2 to Frame5, Send, Close
  QWidget* Frame2 = nullptr;         // a message: its kind and whether it shows at once
  QWidget* Frame3 = nullptr;         // a stop: its waypoint or position
  QWidget* Frame4 = nullptr;         // a driver or a status and its number
  QWidget* Frame5 = nullptr;         // what to delete on the unit
  QWidget* Frame6 = nullptr;         // the buttons over the lists
  QPushButton* Command1 = nullptr;   // Close: the window
  QPushButton* Command2 = nullptr;   // New Message
  QPushButton* Command3 = nullptr;   // Send
  QPushButton* Command4 = nullptr;   // New Driver or Status
  QPushButton* Command5 = nullptr;   // New Stop Point
  QPushButton* Command6 = nullptr;   // Close: the compose band
  QPushButton* Command7 = nullptr;   // asks the ticked vehicles for their driver and status
  QPushButton* Command8 = nullptr;   // New ID
  QPushButton* Command9 = nullptr;   // Delete Row
  QPushButton* Command10[2] = {};    // mark the messages read, unread
  QPushButton* Command11 = nullptr;  // Delete data on PND: the deletion band
  QPushButton* Command12 = nullptr;  // Copy to ClipBoard
  QPushButton* Command13 = nullptr;  // Sort nearest stops
  QPushButton* Command14 = nullptr;  // Search addresses: the web map and its search
  QRadioButton* Option1[4] = {};     // the message kind: open text, OK, yes/no, quick message
  QRadioButton* Option2[2] = {};     // Register Driver, Driver and Status Information
  QCheckBox* Check1 = nullptr;       // Show Message Immediately
  QCheckBox* Check2 = nullptr;       // the waypoint chooser lists comments instead of names
  // Stops, inbox and outbox, active navigation route, quick messages, driver and status.
  QCheckBox* Check3[5] = {};
  QComboBox* Combo1 = nullptr;       // the waypoint of the stop
  QLabel* Label3 = nullptr;          // "Zone"
  QLabel* Label4 = nullptr;          // the latitude's (northing's) caption
  QLabel* Label5 = nullptr;          // the longitude's (easting's) caption
  QLineEdit* Text2 = nullptr;        // the stop's latitude (northing)
  QLineEdit* Text3 = nullptr;        // the stop's longitude (easting)
  QLineEdit* Text4 = nullptr;        // the stop's zone
  QLineEdit* Text5 = nullptr;        // the driver's or status's number
  QTimer* Timer1 = nullptr;
  QTimer* SaveTimer = nullptr;
  int TimerList = -1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildWindow();
  void changed(int list);
  void updateFolderCaption(int list);
  void itemClick(int list);
  void setLineIcon(QTreeWidgetItem* item, int icon);
  int lineIcon(const QTreeWidgetItem* item) const;
  bool lineBold(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* newLine(int list, const QString& eta, std::int16_t icon, GpsSeconds date, const QString& strId,
                           const QString& strMsgId, const QString& text, const QString& latitude,
                           const QString& longitude);
  void sortList(int list);
  void setLineIconById(int list, const QString& idText, const QString* serial, int icon, bool bold);
  void upsertNumberedLine(int list, std::int64_t number, int icon, GpsSeconds time, std::uint32_t serial,
                          const QString& text);
  bool send(std::int32_t socket, QByteArray frame);
  struct Target {
    std::int32_t socket;
    std::uint32_t serial;
  };
  std::vector<Target> tickedVehicles();
  int listOf(QObject* o) const;
  void unload();

  int unread_[6] = {};
  int sortColumn_[6] = {};
  bool descending_[6] = {};
  bool dirty_[6] = {};
  bool quiet_ = false;
  bool loading_ = true;
  bool unloaded_ = false;
  bool registerMark_ = false;
};

// The terminal while it is loaded, else nullptr.
tracker2_fmi* Fmi_Terminal();
// Opens the terminal over the server window (asking every listed vehicle for its navigator
// first), or brings it forward when it is loaded.
tracker2_fmi* Open_Fmi_Window(QWidget* owner);
// Closes the terminal (its lists are written); nothing while it is not loaded.
void Close_Fmi_Window();
// A place found by the address search, while the terminal is loaded.
void FMI_Show_Coordinates(const QString& place, double longitude, double latitude);
// The address search's picked places, offered to the terminal while it is open.
PickedPlaceTaker& Fmi_Place_Taker();
// The drivers' names for the tracker console's log download.

// The picture of an image number of the terminal's image list (1..22); null for others.
QIcon Fmi_Picture(int number);
