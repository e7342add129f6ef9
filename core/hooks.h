#pragma once
// The few calls the data core makes into the main window and the drawing layer, which
// join the program later. Each hook may stay empty; an empty hook does nothing.

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

struct CoreHooks {
  std::function<void()> showMainWindow;                   // create when missing, show modeless
  std::function<void(const QString&)> setMainCaption;
  std::function<void(std::int32_t colour)> setMainBackColor;
  std::function<void(bool visible)> setCatalogPanelVisible;  // third status-bar panel
  std::function<void(bool enabled)> enableImageTools;
  std::function<void()> showInsertImageMenu;              // hide "properties", show "insert"
  std::function<void()> releaseImageModifyButton;
  std::function<void(std::int32_t handle)> deleteMetafile;
  std::function<double()> screenDpiY;                     // logical pixels per inch, vertical
  std::function<bool(const QUrl&)> openUrl;                 // the desktop's opener
};

CoreHooks& Core_Hooks();
