#pragma once
// What the MLR and Brunton/Silva dialogs share: the left column (progress bars for routes,
// tracks and waypoints, the port chooser and the black status panel), their buttons, the
// numbers they write and the pause between sentences.

#include <QString>
#include <array>
#include <cstdint>

class CommPorts;
class QDialog;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

struct ReceiverColumn {
  QProgressBar *routes = nullptr, *tracks = nullptr, *waypoints = nullptr;
  CommPorts* ports = nullptr;
  std::array<QLabel*, 4> status{};  // model, counts, status line, heading
};
// Builds the column into `left`; the status labels report their double clicks to `dialog`.
ReceiverColumn Build_Receiver_Column(QDialog* dialog, QVBoxLayout* left);

QPushButton* Receiver_Button(QWidget* parent, QLayout* layout, int text);
// " 12": numbers as the dialogs write them, with the blank of a positive number.
QString Receiver_Number(std::int64_t n);
// A pause on the link clock that lets no events run (the receivers pace their sentences).
void Wait_Without_Events(double seconds);
