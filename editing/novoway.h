#pragma once
// The waypoint dialog: creates or edits one waypoint, gives several waypoints a common
// symbol, angle or style, chooses a symbol, sets the defaults of new waypoints, and edits a
// route point for the track dialog. Everything goes through the dialog exchange slots;
// only the modes new (1) and edit (4) write into the waypoint arrays.
//
// WaypointDialogModel holds the slot protocol (what each field does when it is left, what
// OK and Cancel leave behind); the window novoway shows it and feeds it the user's edits.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabBar;

class WaypointDialogModel {
 public:
  // Reads the slots as the opener left them (loading steps of the window).
  void Load();

  std::uint8_t mode() const { return mode_; }
  bool fieldsShown() const { return mode_ == 1 || mode_ == 4 || mode_ == 5; }

  // Texts the boxes show.
  QString zoneText, latitudeText, longitudeText, nameText, altitudeText, dateText;
  QString commentLine, commentLines;  // the one-line and the multi-line comment box
  QStringList suggestions;            // drop-down list of the one-line box
  QString angleText;                  // whole degrees
  int sliderValue = 0;
  bool multiLineComment = false;      // the style is a text box
  bool kindGrey = false, classGrey = false;  // mode 3: a field not chosen yet
  int iconTab = 1;
  bool hideTabs = false;

  // Display kind of the current style.
  int Current_Kind() const;
  float Current_Limit() const;

  // Field edits, each as the field is left.
  void Leave_Position(const QString& zone, const QString& latitude, const QString& longitude);
  void Leave_Name(const QString& text);
  void Leave_Comment_Line(const QString& text);
  void Change_Comment_Lines(const QString& text);
  void Leave_Altitude(const QString& text);
  void Leave_Date(const QString& text);
  void Angle_Typed(const QString& text);
  void Slider_Moved(int degrees);
  void Preview_Point(int dx, int dy);
  void Choose_Symbol(int code);
  void Choose_Tab(int tab);
  void Choose_Kind(int kind);
  void Choose_Class_Limit(float limit);
  void Open_Kind_List() { kindGrey = false; }
  void Open_Class_List() { classGrey = false; }
  void Style_Edited();  // after the style dialog left its style in DialogStyle
  void Waypoint_Default();
  void Set_As_Default();

  // OK: false keeps the window open (a name another waypoint has; the message was shown).
  bool OK();
  void Cancel();
  void Unload();

 private:
  void fillTexts();
  void followKind();
  void refillAltitude();
  void refillDate();
  void syncAngle();

  std::uint8_t mode_ = 0;
  double loadLat_ = 0, loadLon_ = 0;
  bool positionEdited_ = false;
  QString loadName_;
};

// Formatting shared with the track dialog.
QString Altitude_Text(float metres);
QString Dialog_Date_Text(std::int32_t seconds);
// A typed local date-time as seconds from 1989-12-31 00:00:00 local (negative before it);
// false when the text is no date.
bool Read_Dialog_Date(const QString& text, qint64& seconds);

class SymbolPreview;

class novoway : public QDialog {
  Q_OBJECT
 public:
  explicit novoway(QWidget* parent = nullptr);

  WaypointDialogModel model;

  QTabBar* TabStrip1 = nullptr;        // the symbol groups
  QListWidget* ListView1 = nullptr;    // the symbols of the group
  QGroupBox* Frame1 = nullptr;         // "Angle" of the label
  QLineEdit* Text8 = nullptr;          // the angle typed
  QSlider* Slider1 = nullptr;          // the angle, -180 to 180 degrees
  SymbolPreview* Picture1 = nullptr;   // the symbol and a sample label turned by the angle
  QGroupBox* Frame4 = nullptr;         // "Style"
  QComboBox* Combo1 = nullptr;         // the display kind: symbol with name, by itself, ...
  QPushButton* Command5 = nullptr;     // "...": Edit Waypoint Style
  QGroupBox* Frame3 = nullptr;         // "Wpt on Screen Until..."
  QComboBox* Combo2 = nullptr;         // the display class (the scale it shows from)
  QPushButton* Command1 = nullptr;     // the default symbol: gives the waypoint default
  QPushButton* Command4 = nullptr;     // Set as Default
  QGroupBox* Frame2 = nullptr;         // the fields of one waypoint (new, edit, a route point)
  QLabel* LabelZone = nullptr;
  QLabel* LabelLatitude = nullptr;
  QLabel* LabelLongitude = nullptr;
  QLineEdit* Text4 = nullptr;          // the zone
  QLineEdit* Text1 = nullptr;          // the latitude (northing)
  QLineEdit* Text2 = nullptr;          // the longitude (easting)
  QLineEdit* Text3 = nullptr;          // Name
  QLineEdit* Text6 = nullptr;          // Altitude
  QLineEdit* Text7 = nullptr;          // Date
  QComboBox* Text5 = nullptr;          // Description on one line, with suggestions
  QPlainTextEdit* Text9 = nullptr;     // Description of several lines
  QLabel* Label7 = nullptr;            // "Warning: Only first line will be sent to GPS"
  QPushButton* Command2 = nullptr;     // OK
  QPushButton* Command3 = nullptr;     // Cancel

  void Draw_Icone();
  void Fill_Icon_List();
  void Select_Current_Icon();
  // OK as the button does it: the focused field commits first.
  void Command2_Click();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void showModel();
  void commitField(QWidget* w);
  void showKinds();
  bool okPressed_ = false;
  bool closingByCancel_ = false;
};

// The service behind Open_Waypoint_Dialog: the window over the main window, modal.
void Show_Waypoint_Dialog(const QString& caption);
// The same over another window (the options dialog's default waypoint).
void Run_Waypoint_Dialog(QWidget* owner, const QString& caption);
