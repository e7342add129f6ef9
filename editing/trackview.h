#pragma once
// The track style chooser: three tabs (General, Lines, Polygons) over a list of style
// entries with sample pictures, and a palette of 36 colours under the General list. It
// keeps the current colour Tcor and style Ttipo, tells its host what the user did by
// signals, and draws a style sample on request.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QFrame;
class QListWidget;
class QPushButton;
class QTabBar;

// The sample of a style in a colour, 61 x 12 pixels on white.
constexpr int TrackSampleWidth = 61, TrackSampleHeight = 12;
QImage Track_Style_Sample(std::int32_t colour, std::int16_t style);

class TrackView : public QWidget {
  Q_OBJECT
 public:
  explicit TrackView(QWidget* parent = nullptr);

  std::int32_t TabValue() const;
  void setTabValue(std::int32_t tab);
  std::int32_t Ttipo() const { return ttipo_; }
  void setTtipo(std::int32_t style);
  std::int32_t Tcor() const { return tcor_; }
  void setTcor(std::int32_t colour) { tcor_ = colour; }
  QPixmap tImage(std::int32_t colour, std::int16_t style) const;

  // The palette colour of button 0..35.
  static std::int32_t Palette_Button_Colour(int button);
  // Entries of the current table (0 General, 1 Lines, 2 Polygons).
  int currentTable() const { return table_; }

  QTabBar* TabStrip1 = nullptr;              // General, Lines, Polygons
  QListWidget* ListView1 = nullptr;          // the style entries of the tab, with samples
  QFrame* Frame1 = nullptr;                  // the palette, under the General list only
  std::array<QPushButton*, 36> Command1{};  // the palette's colours
  QPushButton* Command2 = nullptr;           // "...": the colour window

  // What a click does, for hosts and tests alike.
  void Command1_Click(int button);
  void ListView1_ItemClick(int row);

 signals:
  void TabClick();
  void ListClick();
  void OpenColorWindow();
  void ColorButtonClick();

 private:
  void loadTable(int table);
  int entryCount() const;
  void fillList(int tab, std::int32_t colour);
  void selectCurrentStyle();
  void paintPalette();

  std::int32_t tcor_ = 0, ttipo_ = 0;
  int table_ = 0;
  bool loaded_ = false;
  std::array<std::int16_t, 32> styles_{};
  std::array<std::int32_t, 32> colours_{};
  std::array<QString, 32> names_{};
};
