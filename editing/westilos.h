#pragma once
// The waypoint style dialog: edits a working copy of one waypoint style (display kind,
// label font, text-box options) and on OK stores it by find-or-add, so no existing style
// changes in place. WaypointStyleEditor holds the copy and the option rules; westilos
// shows them.

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/styles.h"
#include "platform/app/dialogs.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

// The 64 bytes a style travels as (clipboard block and style records), and back.
std::array<std::uint8_t, 64> Style_To_Bytes(const WaypointStyle& style);
WaypointStyle Style_From_Bytes(const std::array<std::uint8_t, 64>& bytes);

// Border colour number 1..12 of the box flags; another number counts as 11.
int Border_Colour_Number(const WaypointStyle& style);
std::int32_t Border_Colour(int number);

class WaypointStyleEditor {
 public:
  void Load();  // the copy of style DialogStyle
  WaypointStyle copy;

  bool border() const { return (copy.BoxFlags & 128) != 0; }
  bool shadow() const { return (copy.BoxFlags & 64) != 0; }
  int borderWidth() const { return std::max(1, (copy.BoxFlags >> 4) & 3); }
  int alignment() const { return copy.BoxShape & 3; }

  void Set_Kind(int kind);
  void Set_Opaque(bool on);
  void Set_Border(bool on);
  void Set_Shadow(bool on);
  void Set_Width(int button);        // 0..2
  void Set_Alignment(int button);    // 0..2
  void Set_Border_Colour(int button);  // 0..11
  void Apply_Font(const FontChoice& font, double dpiY);
  void Apply_Text_Colour(std::uint32_t colour);
  void Apply_Background(std::uint32_t colour);
  FontChoice Current_Font(double dpiY) const;
  void OK();  // DialogStyle = the stored style
};

class StylePreview;

class westilos : public QDialog {
  Q_OBJECT
 public:
  explicit westilos(QWidget* parent = nullptr);

  WaypointStyleEditor editor;

  QGroupBox* Frame2 = nullptr;              // "Display Options"
  std::array<QRadioButton*, 4> Option1{};  // the kind: symbol with name, by itself, with comment, text box
  StylePreview* Picture1 = nullptr;         // the sample of the style
  QGroupBox* Frame3 = nullptr;              // "Text Box"
  std::array<QRadioButton*, 3> Option3{};  // the alignment: left, centre, right
  QCheckBox* Check1 = nullptr;              // Opaque
  QPushButton* Command5 = nullptr;          // Background Color...
  QCheckBox* Check3 = nullptr;              // Shadow
  QGroupBox* Frame4 = nullptr;              // the border
  QCheckBox* Check2 = nullptr;              // Border
  std::array<QRadioButton*, 3> Option2{};  // the border width, 1 to 3
  QPushButton* Command6 = nullptr;          // Color...: shows the border palette
  QGroupBox* Frame6 = nullptr;              // the border palette
  std::array<QPushButton*, 12> Option4{};  // the border colours
  QPushButton* Command1 = nullptr;          // Edit Font...
  QPushButton* CommandColour = nullptr;  // the label colour, which the font dialog here lacks
  QPushButton* Command2 = nullptr;          // OK

  void ShowCurrentStyle();
  void Enable_Text_Box_Options(bool enabled);

 private:
  bool refreshing_ = false;
};
