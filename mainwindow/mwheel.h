#pragma once
// Mouse-wheel capture: raises WheelScroll for every wheel notch on the captured widget, with
// the rotation in the wheel message's units (+120 a notch away from the user, -120 towards).

#include <QObject>
#include <QPointer>
#include <cstdint>

class QWidget;

class MWheel : public QObject {
  Q_OBJECT
 public:
  explicit MWheel(QObject* parent = nullptr);
  ~MWheel() override;

  QWidget* hWndCapture() const { return capture_; }
  void set_hWndCapture(QWidget* w) { capture_ = w; }  // does not start or stop a capture
  void EnableWheel();
  void DisableWheel();
  bool Hooked() const { return hooked_; }

 signals:
  // key state (mouse buttons 1 left, 2 right, 16 middle; 4 Shift, 8 Ctrl), rotation, screen x, y
  void WheelScroll(int16_t keyState, int16_t rotation, float x, float y);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QPointer<QWidget> capture_;
  QPointer<QWidget> hookedOn_;
  bool hooked_ = false;
  int pending_ = 0;  // small touchpad steps, added up to whole notches
};

// Signed high and low 16-bit words of a 32-bit value.
int16_t High_Word(int32_t value);
int16_t Low_Word(int32_t value);
