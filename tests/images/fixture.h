#pragma once
// A temporary folder for the images and their working copies, the library's WGS 84, English
// texts and scripted dialogs.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/importfile.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "support/absent_map.h"
#include "support/absent_window.h"

inline void Ensure_App() {
  static int argc = 1;
  static char name[] = "test_images";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class ImagesTest : public testing::Test {
 protected:
  AbsentWindow window;
  AbsentMap map_;  // no main window around the map
  QTemporaryDir dir, temp;
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scope;

  void SetUp() override {
    Ensure_App();
    Load_English_Texts();
    TempFolder = temp.path() + "/";
    TempMapPath = temp.filePath("tmp_map");
    CurrentDatum = 217;
    CurrentGrid = 0;
    qlrlib::LoadSystemVars(0, 217);
    qlrlib::LoadSystemVars(10, 0);
    MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
    ImageCount = CurrentImage = CalibrationImage = 0;
    ShowMapImages = ImageModifyMode = 0;
    Reset_Image_Arrays(10);
    Clear_Undo();
    ViewLonMin = 0, ViewLonMax = 10, ViewLatMin = 0, ViewLatMax = 10;
    scope = std::make_unique<ScopedDialogs>(dialogs);
  }
  void TearDown() override {
    scope.reset();
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  static void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A picture whose four quarters differ, so that a turn or a cut shows.
  static QImage picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x < w / 2 ? 255 : 0, y < h / 2 ? 255 : 0, 0));
    return img;
  }
  // The texts of the message boxes shown.
  QStringList messages() const {
    QStringList out;
    for (const auto& s : dialogs.shown())
      if (s.kind == ScriptedDialogs::Shown::Kind::Message) out << s.message.text;
    return out;
  }
  static bool says(const QStringList& shown, int text) {
    for (const QString& s : shown)
      if (s.contains(UIText[size_t(text)])) return true;
    return false;
  }
  // The import window answers OK with this grid and zone (or Cancel).
  void answerImport(int grid, const QString& zone, bool ok = true) {
    dialogs.Drive_Windows_Of<importfile>([=](importfile& w) {
      if (!ok) return w.Command3_Click();
      for (int i = 0; i < w.List2->count(); ++i)
        if (w.List2->item(i)->data(Qt::UserRole).toInt() == grid) w.List2->setCurrentRow(i);
      w.Text3->setText(zone);
      w.Command1_Click();
    });
  }
};
