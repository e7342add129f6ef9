#pragma once
// What the file readers and writers call in the main window, which joins later; an empty
// hook does nothing.

#include <QString>
#include <functional>

struct FileHooks {
  std::function<void(double percent)> progress;  // the main window's progress bar
  std::function<void()> gridDisplayChanged;      // grid buttons and read-outs after a file's grid
};

FileHooks& File_Hooks();

// A failure of the platform (disk, permissions) in a message box with its description.
void Show_File_Error(const QString& description);
