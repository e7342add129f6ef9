#pragma once
// The GIS exchange tests: the exchange-format fixture with the two windows answering by
// scripts, and helpers for the outside checkers (ogrinfo, ogr2ogr, cs2cs). Named apart from
// the GisTest of tests/formats/gis_fixture.h, whose tests share a program with these.

#include "formats/formats_fixture.h"

#include "files/format_table.h"
#include "formats/gis/savedxf.h"
#include "formats/importfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>

class ScriptedGisTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    Create_Default_Styles();
    AltitudeUnitName = QStringLiteral("m");
  }
  // The export options window answers OK with the options.
  void answerExport(const ExportOptions& options) {
    dialogs_.Drive_Windows_Of<savedxf>([options](savedxf& w) { w.result = options; });
  }
  // Saves as Save does through the format table's row: its options asked, then its writer.
  bool saveRow(const char* row, const QString& file) {
    const FileFormat* f = Program_Format_Table().Named(QString::fromLatin1(row));
    const std::optional<ExportOptions> options = f->options();
    return options && f->write(file, *options);
  }
  // The import window answers OK with the grid (-1 geographic), after the script.
  void answerImport(int grid, std::function<void(importfile&)> script = {}) {
    dialogs_.Drive_Windows_Of<importfile>([grid, script](importfile& w) {
      for (int i = 0; i < w.List2->count(); ++i)
        if (w.List2->item(i)->data(Qt::UserRole).toInt() == grid) w.List2->setCurrentRow(i);
      if (script) script(w);
      w.Command1_Click();
    });
  }
  static QString ogr(const QStringList& args, int* code = nullptr) { return run(QStringLiteral("ogrinfo"), args, code); }
  static bool ogr2ogr(const QStringList& args) {
    int code = 0;
    run(QStringLiteral("ogr2ogr"), args, &code);
    return code == 0;
  }
  // A CSV of WKT geometries (first column) with further columns, for ogr2ogr.
  QString csv(const QString& name, const QByteArray& text) {
    const QString p = path(name);
    writeFile(p, text);
    return p;
  }
};

#define SKIP_WITHOUT(program) \
  if (!have(program)) GTEST_SKIP() << program << " not installed"
