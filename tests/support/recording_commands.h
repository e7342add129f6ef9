#pragma once
// The commands of a test's real window listed by their keys instead of running, while this
// lives: the window's commandChosen comes here, and afterwards goes to Run_Command again.

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "commands/commands.h"
#include "mainwindow/mainform.h"

class RecordingCommands final {
 public:
  RecordingCommands(MainForm& form, QStringList& keys) : form_(&form) {
    QObject::disconnect(&form, QMetaMethod::fromSignal(&MainForm::commandChosen), &form, QMetaMethod());
    QObject::connect(&form, &MainForm::commandChosen, &listener_, [&keys](const QString& key) { keys << key; });
  }
  ~RecordingCommands() {
    if (form_) QObject::connect(form_.data(), &MainForm::commandChosen, form_.data(), &Run_Command);
  }
  RecordingCommands(const RecordingCommands&) = delete;
  RecordingCommands& operator=(const RecordingCommands&) = delete;

 private:
  QPointer<MainForm> form_;
  QObject listener_;
};
