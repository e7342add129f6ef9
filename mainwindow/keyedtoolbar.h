#pragma once
// A toolbar whose buttons are addressed both by their 1-based position and by key, with the
// styles the main window's bars use: plain and check buttons, separators, blank spacers and
// drop-down buttons whose face runs one command and whose menu lists entries with keys.

#include <QString>
#include <QToolBar>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

enum class ButtonStyle { Button, Check, Separator, Spacer, DropDown };

struct ToolbarButton {
  QString key;
  ButtonStyle style = ButtonStyle::Button;
  int picture = 0;      // index into the image list, 0 = none
  QString tip;
  QAction* action = nullptr;   // null for spacers
  QToolButton* widget = nullptr;
  QMenu* menu = nullptr;       // drop-down entries (their data() is the key)
  bool shown = true;           // visibility asked for, kept while the bar itself is hidden
};

class KeyedToolBar : public QToolBar {
  Q_OBJECT
 public:
  KeyedToolBar(const QString& objectName, QWidget* parent);

  // Building: buttons are appended in position order.
  int addButton(const QString& key, ButtonStyle style, int picture);
  void addMenuEntry(int position, const QString& key);

  int count() const { return static_cast<int>(buttons_.size()) - 1; }
  ToolbarButton& button(int position);  // 1..count()
  int positionOf(const QString& key) const;  // 0 when no button has it

  void setPicture(int position, int picture);
  void setKey(int position, const QString& key);
  void setTip(int position, const QString& tip);
  void setEntryText(int position, int entry, const QString& text);
  void setButtonVisible(int position, bool visible);
  bool buttonVisible(int position) const;
  void setButtonEnabled(int position, bool enabled);
  bool buttonEnabled(int position) const;
  void setValue(int position, bool pressed);   // check buttons
  bool value(int position) const;
  void setFlat(bool flat);

  // Widget that reserves the room of a run of spacer buttons (first spacer of the run).
  void setSpacerWidget(int position, QWidget* w);

  // Called with the key of a clicked face, or of a chosen drop-down entry (then with entry >= 1).
  std::function<void(KeyedToolBar*, int position, const QString& key, int entry)> onClick;

 private:
  std::vector<ToolbarButton> buttons_;  // slot 0 unused
};
