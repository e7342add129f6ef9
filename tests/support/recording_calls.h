#pragma once
// Stands in for the subsystems' windows while it lives: every window opened goes to the
// test's recorder as "Show:<form>" with the mode's text. What was installed before
// comes back at the end.

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/windows.h"

class RecordingCalls final : public WindowOpener {
 public:
  using Recorder = std::function<std::int32_t(const QString& name, const QVariantList& args)>;

  explicit RecordingCalls(Recorder recorder)
      : record_(std::move(recorder)),
        previousWindows_(Install_Window_Opener(this)) {}
  ~RecordingCalls() override {
    Install_Window_Opener(previousWindows_);
  }
  RecordingCalls(const RecordingCalls&) = delete;
  RecordingCalls& operator=(const RecordingCalls&) = delete;

  void Show_Form(Form form, Show mode) override {
    const char* text = mode == Show::Modal ? "modal" : mode == Show::Modeless ? "modeless" : "modal, no owner";
    call(QStringLiteral("Show:") + QLatin1String(Form_Name(form)), {QString::fromLatin1(text)});
  }

 private:
  std::int32_t call(const QString& name, const QVariantList& args = {}) { return record_ ? record_(name, args) : 0; }
  std::int32_t call(const char* name, const QVariantList& args = {}) { return call(QString::fromLatin1(name), args); }

  Recorder record_;
  WindowOpener* previousWindows_;
};
