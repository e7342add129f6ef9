#pragma once
// The Lowrance/Eagle and Magellan receiver windows: this build has no link for them, so each
// says so and closes with Exit. The Lowrance window keeps its four status labels, which the
// no-data notice writes into.

#include <QDialog>
#include <array>

class QLabel;

class UnavailableReceiver : public QDialog {
 public:
  UnavailableReceiver(QWidget* owner, const char* name, int caption);
  std::array<QLabel*, 4> Label5{};  // the status lines; the first says the receiver is not available
};

class InterfaceLowrance : public UnavailableReceiver {
 public:
  explicit InterfaceLowrance(QWidget* owner = nullptr) : UnavailableReceiver(owner, "InterfaceLowrance", 660) {}
};

class InterfaceMagellan : public UnavailableReceiver {
 public:
  explicit InterfaceMagellan(QWidget* owner = nullptr) : UnavailableReceiver(owner, "InterfaceMagellan", 680) {}
};
