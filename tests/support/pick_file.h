#pragma once
// Puts a file into one of Qt's own file dialogs as a user would: the folder, then the name
// typed into its name box. QFileDialog::selectFile leaves the box alone while it has the
// focus, which depends on when the window manager activates the dialog, so a test that
// relied on it could accept an empty dialog and wait on it for ever.

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

inline void Pick_File(QFileDialog* dialog, const QString& path) {
  const QFileInfo info(path);
  if (info.isAbsolute()) dialog->setDirectory(info.absolutePath());
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name) name->setText(info.isAbsolute() ? info.fileName() : path);
  else dialog->selectFile(path);
}
