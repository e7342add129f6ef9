#pragma once
// Deleting the selection: selected waypoints, selected segments of tracks and routes, or
// both; the bulk remover of many track segments; the delete-choice dialog; the Edit menu's
// Delete and Undo.

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

// takeUndo: snapshot first; interactive: status text and picture, then a full redraw.
void Delete_Selected(bool takeUndo, bool interactive);
// Removes every selected track segment in one pass; selected route segments stay selected.
void DeletaTrack();
// The number of selected track segments above which Delete_Selected takes the bulk pass.
extern std::int32_t BulkDeleteThreshold;

void del_Click();
void mnuundo_Click();

// "Choose the option to delete": each button sets DialogText ("1", "2", "3", "0") and closes.
class deletebox : public QDialog {
  Q_OBJECT
 public:
  explicit deletebox(QWidget* parent);
  QLabel* Label1;       // "Choose the option to delete"
  QPushButton* teclaw;  // waypoints
  QPushButton* teclat;  // tracks and routes
  QPushButton* teclaa;  // both (default)
  QPushButton* teclac;  // cancel
};
