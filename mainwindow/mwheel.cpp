/*
 * Turns the wheel events of one widget into WheelScroll signals. EnableWheel installs the object
 * as event filter on the widget in capture_, eventFilter then adds up the turns and signals whole
 * notches, and DisableWheel takes the filter off again.
 */
#include "mainwindow/mwheel.h"

#include <QWheelEvent>
#include <QWidget>

MWheel::MWheel(QObject* parent) : QObject(parent) {}

MWheel::~MWheel() { DisableWheel(); }

void MWheel::EnableWheel() {
  if (!capture_) return;
  hooked_ = true;
  // hookedOn_ remembers where the filter really sits, so a changed capture_ does not move a
  // capture that is running.
  if (hookedOn_) return;  // a capture is already in force
  hookedOn_ = capture_;
  hookedOn_->installEventFilter(this);
}

void MWheel::DisableWheel() {
  if (!capture_ || !hooked_) return;
  if (hookedOn_) hookedOn_->removeEventFilter(this);
  hookedOn_ = nullptr;
  hooked_ = false;
  pending_ = 0;
}

bool MWheel::eventFilter(QObject* watched, QEvent* e) {
  if (watched != hookedOn_ || e->type() != QEvent::Wheel) return QObject::eventFilter(watched, e);
  auto* we = static_cast<QWheelEvent*>(e);
  int16_t keys = 0;
  if (we->buttons() & Qt::LeftButton) keys |= 1;
  if (we->buttons() & Qt::RightButton) keys |= 2;
  if (we->modifiers() & Qt::ShiftModifier) keys |= 4;
  if (we->modifiers() & Qt::ControlModifier) keys |= 8;
  if (we->buttons() & Qt::MiddleButton) keys |= 16;
  pending_ += we->angleDelta().y();
  const QPointF at = we->globalPosition();
  // A remainder waits for the next event: steps of 50, 50 and 50 give 150, one signal of 120, and
  // leave 30.
  while (pending_ >= 120 || pending_ <= -120) {
    const int16_t rotation = pending_ > 0 ? 120 : -120;
    pending_ -= rotation;
    emit WheelScroll(keys, rotation, static_cast<float>(at.x()), static_cast<float>(at.y()));
  }
  we->accept();
  return true;  // the captured widget never sees the wheel itself
}

// The sign survives: 0xFF880008 gives -120 here and 8 from Low_Word.
int16_t High_Word(int32_t value) { return static_cast<int16_t>(value >> 16); }
int16_t Low_Word(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
