#pragma once
// The find and replace window: searches waypoint names and comments, tracklog and route
// names, map-image comments and (find only) the texts of the loaded vector maps; lists the
// hits a page of "Max Items" at a time, shows a clicked hit on the map, and replaces the
// last occurrence of the text (or the whole field) in one hit or in all of them.
// DialogValue: 0 find, otherwise replace. The undo snapshot taken at opening gives every
// name back with one Undo.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The texts of the find box and the replace box, kept for the program run.
extern QString FindText;
extern QString ReplaceText;

// The vector maps' text search: the window is given the library's, or a test's own.
class MapTextSearch {
 public:
  virtual ~MapTextSearch() = default;
  // How many results the search found (0 without the library).
  virtual std::int32_t Find(const QString& text, std::int16_t maxResults, std::int16_t flags) = 0;
  // Result index: its kind (0 none) with its two texts and its east, north, west and south
  // edges in map units.
  virtual std::int32_t Get(std::int16_t index, QString& name, QString& map, std::int32_t& east, std::int32_t& north,
                           std::int32_t& west, std::int32_t& south) = 0;
};
MapTextSearch& Library_Map_Text_Search();

// Whether the field holds the text under the FindOptions rules (Exactly Equal, Match Case).
bool Find_Matches(const QString& field, const QString& text, std::uint8_t options);

// The field with its last occurrence of the text replaced, or the whole field with Replace
// Whole Field; the field as it was when it does not hold the text.
QString Find_Replace_Field(const QString& field, const QString& text, const QString& replacement, std::uint8_t options,
                           bool& changed);

class FindWindow : public QDialog {
 public:
  explicit FindWindow(QWidget* owner, MapTextSearch& search = Library_Map_Text_Search());
  ~FindWindow() override;

  bool Search_Data(bool replace);
  void Replace_Data();
  void Replace_In_Item(int kind, std::int32_t index);
  void Set_Find_Mode();

  void Command1_Click();  // Find
  void Command3_Click();  // Replace... / Replace
  void Command4_Click();  // Replace All
  void ListView1_ItemClick(QTreeWidgetItem* item);

  std::int32_t FindMaxItems = 20;
  int FindResumeKind = 0;
  std::int32_t FindResumeIndex = 0;
  std::int32_t FindRoutePointCount = 0;

  QLineEdit* Text1;       // Find what
  QLineEdit* Text2;       // Replace with
  // Where to search (waypoints, tracklogs, routes, images, maps) and how (Exactly Equal,
  // Match Case, Replace Whole Field): bit i of FindOptions each.
  QCheckBox* Check1[8];
  QComboBox* Combo1;      // Max Items: the hits listed at a time
  QPushButton* Command1;  // Find
  QPushButton* Command2;  // Exit
  QPushButton* Command3;  // Replace... / Replace
  QPushButton* Command4;  // Replace All
  QLabel* Label1;         // "Max Items"
  QLabel* Label2;         // "Find what:"
  QLabel* Label3;         // "Replace with:"
  QGroupBox* Frame1;      // Search: the two texts
  QGroupBox* Frame2;      // Options
  QTreeWidget* ListView1; // the hits; a click shows one on the map

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void addHit(std::int32_t item, char kind, const QString& a, const QString& b);
  void refreshHit(QTreeWidgetItem* entry, int kind, std::int32_t index);
  void finish();

  MapTextSearch& search_;
  std::int32_t hits_ = 0;
  std::int32_t replacements_ = 0;
  std::uint8_t liveSourceAtOpening_ = 0;
  bool finished_ = false;
};

void Show_Find_Window();
