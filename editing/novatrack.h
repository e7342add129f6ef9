#pragma once
// The track and route dialog: one segment (t - 1, t) of a tracklog or route, its end points,
// length, azimuth and (for a tracklog) speed and intervals, and the properties of the whole
// tracklog or route. Edits change only the dialog's copies until OK writes them back after
// an undo snapshot. TrackDialogModel holds the copies, the measures and the write-back;
// novatrack shows them.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/data.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TrackView;

// "hh:mm:ss", from one day on "dd  hh:mm:ss" with the whole days.
QString Interval_Text(std::int64_t seconds);

class TrackDialogModel {
 public:
  // Reads t from DialogValue2; false (nothing changed) when t ends no segment.
  bool Load();

  bool route = false;
  std::int32_t t = 0, owner = 0, first = 0, last = 0, routePoints = 0;
  std::array<double, 2> lat{}, lon{};
  std::array<float, 2> alt{};
  std::array<std::int32_t, 2> time{};          // route points
  std::array<RouteStopInfo, 2> record{};       // route points
  QString name;
  std::int32_t style = 1, colour = 0;
  float limit = 0;
  bool bringToFront = false, sendToBack = false;
  double length = 0, azimuth = 0;

  // Texts the window shows.
  std::array<QString, 2> zoneText, latText, lonText, altText;
  QString lengthText, azimuthText, azimuthCaption, speedText, dateText, intervalText, spanText;
  QString numberText, segmentText, pointsText, startText, endText;
  bool gridFormat = false;

  void Mostra_Medidas();
  void Refresh();
  void Velocidade(double segmentLength);

  // Leaving the boxes (k 0 for point 1, 1 for point 2).
  void Leave_Coordinates(int k, const QString& zone, const QString& latitude, const QString& longitude);
  void Leave_Altitude(int k, const QString& text);
  void Leave_Length(const QString& text);
  void Leave_Azimuth(const QString& text);
  void Leave_Name(const QString& text);

  void Class_Chosen(float newLimit) { limit = newLimit; }
  void List_Click(std::int32_t tcor, std::int32_t ttipo) { colour = tcor, style = ttipo; }
  void Color_Button(std::int32_t tcor) { colour = tcor; }
  void Set_As_Default();
  void Default_Style();
  void Lock(bool ticked);
  void Bring_To_Front();
  void Send_To_Back();
  // The route point k in the waypoint dialog (mode 5).
  void Edit_Route_Point(int k);

  void OK();
  void Cancel();
};

class novatrack : public QDialog {
  Q_OBJECT
 public:
  explicit novatrack(QWidget* parent = nullptr);
  ~novatrack() override;
  TrackDialogModel model;
  bool loaded = false;

  QGroupBox* Frame1 = nullptr;  // the segment's first point (TrackPoint or RoutePoint #1)
  QGroupBox* Frame2 = nullptr;  // its second point
  QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;  // point 1: zone, latitude/name, longitude/comment
  QLineEdit *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;  // point 2
  QLineEdit* Text7 = nullptr;   // length
  QLineEdit* Text8 = nullptr;   // azimuth
  QLineEdit* Text9 = nullptr;   // altitude 1
  QLineEdit* Text10 = nullptr;  // altitude 2
  QLineEdit* Text11 = nullptr;  // name
  std::array<QLabel*, 2> Label23{}, Label24{}, Label22{};  // latitude, longitude, altitude captions
  std::array<QLabel*, 2> ZoneLabel{};
  QLabel *Label21 = nullptr, *Label15 = nullptr;  // the altitude unit of point 1, of point 2
  QLabel* Label1 = nullptr;                       // the length unit
  QLabel* Label4 = nullptr;                       // the azimuth's caption
  // Caption and value: speed (Label7, Label10) and date (Label8, Label11), tracks only; the
  // track or route number (Label5, Label12); the segment number (Label6, Label13); the points
  // (Label18, Label17); the time interval or the route's start (Label20, Label14); the total
  // time or the route's end (Label16, Label19).
  QLabel *Label7 = nullptr, *Label10 = nullptr, *Label8 = nullptr, *Label11 = nullptr;
  QLabel *Label5 = nullptr, *Label12 = nullptr, *Label6 = nullptr, *Label13 = nullptr;
  QLabel *Label18 = nullptr, *Label17 = nullptr, *Label20 = nullptr, *Label14 = nullptr;
  QLabel *Label16 = nullptr, *Label19 = nullptr;
  std::array<QPushButton*, 2> Command6{};  // "W": edits route point 1 or 2 in the waypoint dialog
  QGroupBox* Frame5 = nullptr;              // "Tracklog Name" or "Route Name"
  QGroupBox* Frame3 = nullptr;              // "Tracklog Style" (tracks only)
  QCheckBox* Check1 = nullptr;              // Lock: new tracklogs take the default style
  QComboBox* Combo2 = nullptr;              // the display class (the scale it shows from)
  QPushButton* Command5 = nullptr;          // the default style's sample: gives the default style
  QPushButton* Command4 = nullptr;          // Set as Default
  TrackView* TrackView1 = nullptr;          // the colours and line styles
  QPushButton* Command7 = nullptr;          // Bring Tracklog to Front
  QPushButton* Command8 = nullptr;          // Send Tracklog to Back
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

  void Command1_Click();

 protected:
  void reject() override;

 private:
  void showTexts();
  void showReorder();
  void commitField(QWidget* w);
  bool ok_ = false;
};

// The service behind Open_Track_Dialog: the window over the main window, modal.
void Show_Track_Dialog(const QString& tag, const QString& caption);
