#pragma once
// The tracklog properties dialog: the name, style, colour and display class of one
// tracklog or of several at once (-9999 marks a value that differs among them, and on the
// way back one to leave alone); in its choice mode (DialogValue2 9999 on entry) only a
// style and a colour. Cancel leaves 9999 in DialogValue2. TrackPropModel holds the slot
// protocol; trackprop shows it with the style chooser.

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TrackView;

class TrackPropModel {
 public:
  void Load();
  bool choiceMode = false;
  QString title, name;
  bool classGrey = false;
  std::int32_t showColour = 0, showStyle = 1;  // what the chooser is given at loading
  std::int32_t heldColour = 0, heldStyle = 0;

  void Name_Changed(const QString& text);
  void Class_Chosen(float limit);
  void List_Click(std::int32_t tab, std::int32_t colour, std::int32_t style);
  void Color_Button(std::int32_t colour) { heldColour = colour; }
  std::int32_t Color_Dialog_Start() const;
  void Color_Chosen(std::int32_t colour) { heldColour = colour; }
  void Default_Style();
  void Set_As_Default();
  void Lock(bool ticked);
  void OK();
  void Cancel();
};

class trackprop : public QDialog {
  Q_OBJECT
 public:
  explicit trackprop(QWidget* parent = nullptr);
  TrackPropModel model;

  QGroupBox* Frame5 = nullptr;      // "Tracklog Name"
  QLineEdit* Text11 = nullptr;      // the name
  QGroupBox* Frame3 = nullptr;      // "Tracklog Style"
  QCheckBox* Check1 = nullptr;      // Lock: new tracklogs take the default style
  QComboBox* Combo1 = nullptr;      // the display class (the scale the tracklog shows from)
  QPushButton* Command5 = nullptr;  // the default style's sample: gives the default style
  QPushButton* Command4 = nullptr;  // Set as Default
  TrackView* TrackView1 = nullptr;  // the colours and line styles
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

 protected:
  void reject() override;

 private:
  void showDefaultSample();
  bool ok_ = false;
};

// Shows the dialog modally over the owner on the slots as they are.
void Show_Track_Properties(QWidget* owner);
