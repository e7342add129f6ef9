#pragma once
// What the MLR and Brunton/Silva dialogs share: their life from opening to closing, the left
// column (progress bars for routes, tracks and waypoints, the port chooser and the black
// status panel), their buttons, the numbers they write and the pause between sentences.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class CommPorts;
class MSComm;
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

// A receiver dialog over its own serial port. It opens over the whole data, is made ready
// once after it is first shown, closes only through Exit, and on the way out gives the map
// back its view of the data.
class SerialReceiverDialog : public QDialog {
 public:
  std::array<QLabel*, 4> Label5{};  // the status panel: model, counts, status line, heading
  MSComm* MSComm1 = nullptr;        // the dialog's own serial port

  // The port searched and opened; run once after the dialog is first shown.
  virtual void Form_Activate() = 0;
  // Exit: the link stopped, the protocol log closed, the receiver let go, the selection
  // back to what it was and the dialog closed.
  void Exit();

 protected:
  explicit SerialReceiverDialog(QWidget* owner);
  // At load, once the controls are off: the lists and the data marked as changed, no abort
  // pending, and a selection stretched to whole tracks.
  void Take_Data();
  // At unload: the link stopped, the port closed, no live source, the view fitted to the data.
  void Leave_Data();
  void Close_Port();
  // The receiver let go at Exit, the port closed with it.
  virtual void Release_Port() = 0;
  // A double click on the status panel.
  virtual void Status_Double_Click() = 0;

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool activated_ = false;
};
