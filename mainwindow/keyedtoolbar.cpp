/*
 * Keeps a record beside each tool bar action, so that buttons can be reached by position or by
 * key. addButton appends the record and its action together, and the setters look the record up
 * and change both. Slot 0 is a dummy without action or menu: button() gives it for a position out
 * of range, so a setter called with a wrong position changes nothing on screen. Clicks on a face
 * and choices from a menu both end in onClick, which is read at the click and so may be assigned
 * after the buttons are built.
 */
#include "mainwindow/keyedtoolbar.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "mainwindow/toolbars.h"


KeyedToolBar::KeyedToolBar(const QString& objectName, QWidget* parent) : QToolBar(parent) {
  setObjectName(objectName);
  setWindowTitle(objectName);
  setMovable(false);
  setFloatable(false);
  buttons_.emplace_back();  // slot 0
}

int KeyedToolBar::addButton(const QString& key, ButtonStyle style, int picture) {
  ToolbarButton b;
  b.key = key;
  b.style = style;
  b.picture = picture;
  // Taken before the record is appended, so it is the index the record will get: slot 0 exists
  // already, and the first button becomes 1.
  const int position = static_cast<int>(buttons_.size());
  if (style == ButtonStyle::Separator) {
    b.action = addSeparator();
  } else if (style == ButtonStyle::Spacer) {
    // A blank, disabled button keeps the room until a widget is laid over the run.
    b.action = addAction(QString());
    b.action->setEnabled(false);
    b.widget = qobject_cast<QToolButton*>(widgetForAction(b.action));
  } else {
    b.action = addAction(QString());
    b.action->setCheckable(style == ButtonStyle::Check);
    b.action->setData(key);
    b.widget = qobject_cast<QToolButton*>(widgetForAction(b.action));
    if (b.widget) b.widget->setObjectName(objectName() + "_" + key);
    if (style == ButtonStyle::DropDown) {
      b.menu = new QMenu(this);
      b.action->setMenu(b.menu);
      // Splits the button in two: the face triggers the button's own action, the arrow opens the
      // menu.
      if (b.widget) b.widget->setPopupMode(QToolButton::MenuButtonPopup);
      // The position is captured, not a reference to the record, because appending later buttons
      // can move the vector's elements.
      connect(b.menu, &QMenu::triggered, this, [this, position](QAction* entry) {
        // Counted from 1, since 0 tells onClick that the face was clicked: the first menu entry
        // gives 0 + 1 = 1.
        const int index = buttons_[position].menu->actions().indexOf(entry) + 1;
        if (onClick) onClick(this, position, entry->data().toString(), index);
      });
    }
    connect(b.action, &QAction::triggered, this, [this, position] {
      // The key is looked up at the click, so a key changed later by setKey is the one reported.
      if (onClick) onClick(this, position, buttons_[position].key, 0);
    });
  }
  buttons_.push_back(b);
  // Has to follow push_back, because setPicture finds the record by its position; before it, the
  // icon would be set on the dummy slot.
  setPicture(position, picture);
  return position;
}

void KeyedToolBar::addMenuEntry(int position, const QString& key) {
  auto& b = button(position);
  if (!b.menu) return;
  QAction* entry = b.menu->addAction(key);
  entry->setData(key);
}

// The reference points into the vector, so it must not be kept across a call of addButton.
ToolbarButton& KeyedToolBar::button(int position) {
  if (position < 1 || position >= static_cast<int>(buttons_.size())) return buttons_[0];
  return buttons_[position];
}

int KeyedToolBar::positionOf(const QString& key) const {
  // An empty key matches nothing, so buttons without a key are not found by it. With a repeated
  // key the lowest position wins.
  for (size_t i = 1; i < buttons_.size(); ++i)
    if (!key.isEmpty() && buttons_[i].key == key) return static_cast<int>(i);
  return 0;
}

void KeyedToolBar::setPicture(int position, int picture) {
  auto& b = button(position);
  b.picture = picture;
  if (b.action && b.style != ButtonStyle::Separator && b.style != ButtonStyle::Spacer)
    b.action->setIcon(picture > 0 ? Toolbar_Picture(picture) : QIcon());
}

void KeyedToolBar::setKey(int position, const QString& key) {
  auto& b = button(position);
  b.key = key;
  if (b.action) b.action->setData(key);
}

void KeyedToolBar::setTip(int position, const QString& tip) {
  auto& b = button(position);
  b.tip = tip;
  if (b.action && b.style != ButtonStyle::Separator) {
    b.action->setToolTip(tip);
    b.action->setText(tip);
  }
}

void KeyedToolBar::setEntryText(int position, int entry, const QString& text) {
  auto& b = button(position);
  if (!b.menu) return;
  const auto entries = b.menu->actions();
  // Entries count from 1, as in onClick; a number outside the menu is ignored.
  if (entry >= 1 && entry <= entries.size()) entries[entry - 1]->setText(text);
}

void KeyedToolBar::setButtonVisible(int position, bool visible) {
  auto& b = button(position);
  b.shown = visible;
  if (b.action) b.action->setVisible(visible);
}

bool KeyedToolBar::buttonVisible(int position) const {
  if (position < 1 || position >= static_cast<int>(buttons_.size())) return false;
  return buttons_[position].shown;
}

void KeyedToolBar::setButtonEnabled(int position, bool enabled) {
  auto& b = button(position);
  if (b.action) b.action->setEnabled(enabled);
}

bool KeyedToolBar::buttonEnabled(int position) const {
  if (position < 1 || position >= static_cast<int>(buttons_.size())) return false;
  return buttons_[position].action && buttons_[position].action->isEnabled();
}

void KeyedToolBar::setValue(int position, bool pressed) {
  auto& b = button(position);
  // setChecked does not emit triggered, so setting the state from code does not run the button's
  // command.
  if (b.action && b.action->isCheckable()) b.action->setChecked(pressed);
}

bool KeyedToolBar::value(int position) const {
  if (position < 1 || position >= static_cast<int>(buttons_.size())) return false;
  return buttons_[position].action && buttons_[position].action->isChecked();
}

void KeyedToolBar::setFlat(bool flat) {
  for (auto& b : buttons_)
    if (b.widget) b.widget->setAutoRaise(flat);
  // Raised buttons get a visible frame through the style sheet; flat ones only on hover.
  setStyleSheet(flat ? QString()
                     : QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 2px;"
                                      " background: palette(button); margin: 1px; }"
                                      "QToolButton:checked { background: palette(midlight);"
                                      " border: 1px solid palette(dark); }"
                                      "QToolButton:disabled { border-color: palette(midlight); }"));
}

void KeyedToolBar::setSpacerWidget(int position, QWidget* w) {
  auto& b = button(position);
  if (b.style != ButtonStyle::Spacer || !b.action) return;
  auto* holder = new QWidgetAction(this);
  holder->setDefaultWidget(w);
  // The new action goes in before the spacer's and only then is the spacer's removed, because the
  // old action marks the place in the bar. The record takes over the new action, so
  // setButtonVisible and setButtonEnabled act on the inserted widget from here on.
  insertAction(b.action, holder);
  removeAction(b.action);
  b.action = holder;
  b.widget = nullptr;
}
