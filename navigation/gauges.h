#pragma once
// The moving parts of the instrument console as plain rules: the dial scales and needle
// steps, the compass's wrap at north, the satellite, GSM and accelerometer bars and the
// two-point calibration of the analogue inputs. The dial widget draws what they decide.

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

// Scale of a dial: maximum and span (the minimum is maximum - span).
struct DialScale {
  int maximum = 0;
  int span = 0;
};
// The speed dial's scale for a speed in the dial unit (km/h, or mi/h and kt when imperial).
DialScale Speed_Scale(int speed, bool imperial, bool marine);
// The altitude dial reads tens of metres or hundreds of feet: its value and scale.
struct AltitudeReading {
  int value = 0;
  DialScale scale;
};
AltitudeReading Altitude_Scale(int altitude, bool feet);

// The compass's next target from the new heading and the previous target; jump is the
// needle position to jump to first (0 or 360), or -1.
struct CompassMove {
  int target = 0;
  int jump = -1;
};
CompassMove Compass_Move(int heading, int previous, double maximum);

enum class DialKind { Speed, Altitude, Compass };
// One 300-ms step of a needle at n towards t on the scale minimum..maximum: the new
// position, and whether the move goes on.
struct NeedleStep {
  int position = 0;
  bool moving = false;
};
NeedleStep Needle_Step(DialKind kind, double minimum, double maximum, int n, int t);

// Two-point calibration of an analogue input ("raw1,value1,raw2,value2,unit").
struct AdcCalibration {
  double raw1 = 0, value1 = 0, raw2 = 0, value2 = 0;
  QString unit;
};
// False, with the calibration unchanged, unless the text has exactly five fields.
bool Parse_Adc_Parameters(const QString& text, AdcCalibration& calibration);
double Adc_Value(const AdcCalibration& c, double raw);

// Bars of a GSM level (0..31, 99 none): 0..5.
int Gsm_Bar_Count(int level);

// A satellite bar of the LCD panel: its bottom edge at y 140, 0..40 pixels high.
struct SatelliteBar {
  int top = 140;
  int height = 0;
  bool filled = false;
  QString number;
};
// The first twelve satellites with a signal, by number, from the live satellite table.
std::array<SatelliteBar, 12> Satellite_Bar_States();

// An accelerometer axis: a bar growing left or right of the zero line at x 336.
struct AccelerometerBar {
  bool visible = false;
  int left = 336;
  int width = 0;
};
AccelerometerBar Accelerometer_Bar(double g);

// The round dial of the console. Minimum, Maximum and Value read back exactly what was
// written; Mark is the scale value where the warning arc starts.
class RoundGauge : public QWidget {
 public:
  RoundGauge(QWidget* parent, bool compass);
  double Minimum = 0, Maximum = 100, Value = 0, Mark = 100;
  double LabelRadius = 0.65;
  QString Caption;
  bool compass = false;
  void Changed() { update(); }

 protected:
  void paintEvent(QPaintEvent*) override;
};
