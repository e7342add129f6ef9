#pragma once
// The instrument console: a toolbar of navigation commands, the LCD panel of read-outs
// (position, altitude, speed, accuracy, fix time and status, satellite and GSM bars, tracker
// relays, sensors, ignition, analogue inputs, accelerometer, engine speed, backup battery,
// GSM operator) and the speed, altitude and compass dials. PanelItems chooses the items and
// their arrangement; Update_Dashboard writes the read-outs on every navigation tick.

#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "navigation/gauges.h"

class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

// The texts the dashboard writes, worked out from the live state and the settings.
struct DashboardTexts {
  QString longitude, latitude, zone;
  QString altitude, speed, accuracy, time, status;
  int speedDial = 0, altitudeDial = 0, compassDial = 0;
  QString caption;  // empty: the window keeps its title
};
DashboardTexts Dashboard_Texts(bool accuracyIsEpe);
// The lamp bits the console shows (barometric altitude, ignition).
std::uint8_t Console_Lamp_Bits();

// Where the console's items go for a PanelItems value (pixels; the window rules of 80, 120
// and 350 twips are 5, 8 and 23 pixels).
struct ConsoleLayout {
  bool horizontal = true;
  bool lcdVisible = false;
  bool telemetryVisible = false;  // relays, sensors, ignition and analogue inputs
  QPoint lcdAt;
  std::array<bool, 3> dialVisible{};
  std::array<QPoint, 3> dialAt{};
  QSize window;
  bool resetCaption = false;
};
ConsoleLayout Layout_Console(std::uint8_t items, QSize lcdHorizontal, QSize lcdVertical, QSize dial, int toolbarHeight,
                             int buttonsWidth);
// The arrangement preset for a screen width in pixels and a live source; 0 when the screen
// is too narrow (under 800 pixels).
std::uint8_t Arrangement_Preset(int screenWidth, std::uint8_t liveSource);

// The LCD panel (its background, bars and lamps); the read-outs are its child labels.
class LcdPanel : public QWidget {
 public:
  explicit LcdPanel(QWidget* parent);
  bool horizontal = true;
  std::array<SatelliteBar, 12> satellites{};
  int gsmBars = 0;
  std::array<bool, 4> relays{};
  std::array<bool, 7> sensors{};
  std::array<AccelerometerBar, 3> accelerometer{};

 protected:
  void paintEvent(QPaintEvent*) override;
};

class painel : public QWidget {
 public:
  explicit painel(QWidget* owner = nullptr);
  ~painel() override;

  QToolBar* Toolbar1 = nullptr;
  std::array<QToolButton*, 18> Buttons{};  // 1..17
  QMenu* InstrumentMenu = nullptr;         // button 1: "b1".."b5"
  LcdPanel* Picture1 = nullptr;  // the LCD panel the read-outs sit on
  std::array<RoundGauge*, 4> RoundGauge_{};  // 1 speed, 2 altitude, 3 compass
  std::array<QTimer*, 4> GaugeTimer{};
  // The read-outs: 0 longitude, 1 latitude, 2 altitude, 3 speed, 4 time, 5 status, 6 zone,
  // 7 accuracy; the captions 8 relays, 9 sensors, 10 ignition, 11 and 12 ADC 1 and 2, 15
  // accelerometer, 19 "BKP", 20 "RPM"; 13 and 14 the ADC values, 16 the backup battery, 17
  // the GSM operator, 18 the GSM band, 21 the engine speed.
  std::array<QLabel*, 22> Label1{};
  std::array<QLabel*, 5> Label2{};   // the captions Lon, Lat, Alt, Spd, and EPE or HDOP
  std::array<QLabel*, 13> Label3{};  // 0..11 the satellites' numbers, 12 "GSM"
  QLabel* Image1 = nullptr;  // ignition lamp
  QLabel* Image2 = nullptr;  // barometric-altitude lamp

  void Update_Dashboard();
  void Update_Console_Lamps();
  void Press_Button(int index, bool down);
  // Clicks a toolbar button as the user does.
  void Click_Button(int index);
  // A key as the window sees it first (also forwarded by the remote tracker console):
  // VB key codes, shift state 1 Shift, 2 Ctrl, 4 Alt.
  void Form_KeyDown(int keyCode, int shift);
  void Choose_Instrument_Entry(const QString& key);
  void Layout_Instrument_Console();
  void Update_Instrument_Menu();
  void Arrange_Navigation_Windows();

  void Gauge_Speed(std::int32_t speed);
  void Gauge_Altitude(std::int32_t altitude);
  void Gauge_Compass(std::int16_t heading);
  // One timer event of dial 1, 2 or 3.
  void Gauge_Timer(int dial);
  void Satellite_Bars();
  void Extract_Adc_Parameters();

  std::int32_t SpeedTarget = 0, AltitudeTarget = 0;
  std::int16_t HeadingTarget = 0;
  std::array<AdcCalibration, 3> Calibration{};  // inputs 1 and 2
  std::uint32_t DialColour = 0;
  // Set by the stop before it closes the window (the close then does not stop again).
  bool stopping = false;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool dialReady(int dial) const;
};

painel* Console_Window();
// The console's button pressed or let go, when the console is open.
void Press_Console_Button(int button, bool down);
