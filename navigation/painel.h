#pragma once
// The instrument console: the read-outs of the accepted fix (position, altitude, speed,
// accuracy, fix time and status), the satellite bars and the lamps, written by
// Update_Dashboard on every navigation tick, and the console buttons the main window
// presses (Move Mode 8, the live view 14).

#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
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

class SatelliteBars : public QWidget {
 public:
  explicit SatelliteBars(QWidget* parent);
  // The twelve lowest satellite numbers with a signal, in ascending order.
  static std::vector<int> Shown_Satellites();

 protected:
  void paintEvent(QPaintEvent*) override;
};

class painel : public QWidget {
 public:
  explicit painel(QWidget* owner = nullptr);
  ~painel() override;

  std::array<QLabel*, 8> Label1{};
  std::array<QLabel*, 5> Label2{};
  QLabel* Image1 = nullptr;  // ignition lamp
  QLabel* Image2 = nullptr;  // barometric-altitude lamp
  SatelliteBars* Bars = nullptr;
  std::array<QToolButton*, 18> Buttons{};  // 1..17

  void Update_Dashboard();
  void Update_Console_Lamps();
  void Press_Button(int index, bool down);
  // Set by the stop before it closes the window (the close then does not stop again).
  bool stopping = false;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

painel* Console_Window();
