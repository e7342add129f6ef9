#pragma once
// The rotation tool: turns the selected waypoints and track or route points about their mean
// position (selection mode, DialogReal[0] 1), or one map image (image mode, DialogReal[0] 2,
// image number in DialogValue), with a live preview. Every preview starts from the positions
// of the opening, kept in the undo snapshot, so turns never add up. DialogSingle holds the
// starting angle.

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

// The tool's spherical Mercator plane (radius 6356752.3142 m): degrees to metres, or back
// with inverse. False, with x and y unchanged, where the plane has no value (the poles).
bool Mecartor(double& x, double& y, bool inverse);

// Turns the selected waypoints (their labels too with labels) and the selected points with
// the points before them by angle degrees clockwise about (lon, lat), in the UTM plane when
// the grid display is UTM and everything stays in one zone, else in the Mercator plane.
// Items without a position stay as they are. True when the grid plane was used.
bool Rotate_Selected_Data(float angle, double lon, double lat, bool labels);

class RotateWindow : public QDialog {
 public:
  explicit RotateWindow(QWidget* owner);
  ~RotateWindow() override;

  void Preview_Rotation();
  void Rotate_Selection();
  void Command4_Click(int index);  // 0 step down, 1 step up
  void Command3_Click();           // Rotate
  void Command2_Click();           // Cancel
  void Check1_Click();

  float RotationAngle = 0;
  float AppliedRotationAngle = 0;
  double RotationCentreLon = 0, RotationCentreLat = 0;

  QSlider* Slider1;          // the angle, -180 to 180 degrees
  QToolButton* Command4[2];  // a step down and a step up of the angle
  QGroupBox* Frame1;         // "Angle"
  QLineEdit* Text8;          // the angle typed
  QCheckBox* Check1;         // Rotate Waypoint Text
  QPushButton* Command1;     // Preview
  QPushButton* Command2;     // Cancel
  QPushButton* Command3;     // Rotate

 protected:
  void reject() override { Command2_Click(); }
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool imageMode() const { return mode_ == 2; }
  void takeSnapshot();
  void putBackOpening();
  void applyAngle();
  void showAngle();
  void text8Changed(const QString& text);
  void finish();

  int mode_ = 1;
  std::int32_t image_ = 0;
  std::int32_t waypoints_ = 0, points_ = 0;  // the selection counts of the opening
  std::int16_t modifiedAtOpening_ = 0;
  std::uint8_t liveSourceAtOpening_ = 0;
  bool turned_ = false;   // the data carry a turn that the snapshot can take back
  bool programText_ = false;
  bool finished_ = false;
};

void Show_Rotation_Tool();
