#pragma once
// The map-adjust window `map`: the true position of a point clicked on the current image.

#include <QDialog>

class QLineEdit;

class map : public QDialog {
 public:
  map(double latitude, double longitude, QWidget* parent = nullptr);
  QLineEdit* Text1;  // latitude, degrees
  QLineEdit* Text2;  // longitude, degrees
};
