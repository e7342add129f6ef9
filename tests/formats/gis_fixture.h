#pragma once
// The GIS exchange tests: the format fixture with the import and export option windows
// answered by the test, and what they were shown.

#include "formats_fixture.h"

#include "files/format_table.h"
#include "formats/gis/savedxf.h"
#include "formats/importfile.h"

#include <functional>

class GisTest : public FormatTest {
 protected:
  struct Shown {
    int layout;  // the window's layout as it opened
    QString text, attributeFile;
    std::int16_t datum;  // CurrentDatum while it was open
    float gridMask;
  };

  void SetUp() override {
    FormatTest::SetUp();
    dialogs_.Drive_Windows_Of<importfile>([this](importfile& w) {
      const ImportRequest& q = w.request;
      shown.push_back({q.DialogValue3, q.DialogText, q.DialogFileName, CurrentDatum, float(q.DialogSingle)});
      if (answer) answer(q, w.result);
    });
    dialogs_.Drive_Windows_Of<savedxf>([this](savedxf& w) {
      w.result.reset();
      if (!exportAnswer) return;
      w.result.emplace();
      w.result->data = *exportAnswer;
    });
  }

  // Writes as Save does through the format table's row: its options asked, then its writer.
  bool saveRow(const char* row) {
    const FileFormat* f = Program_Format_Table().Named(QString::fromLatin1(row));
    const std::optional<ExportOptions> options = f->options();
    return options && f->write(file_, *options);
  }

  // The import window's answer: datum (0 = the proposed one), grid (-1 geographic) and zone.
  void answerWith(std::int32_t datum, std::int16_t grid = -1, const QString& zone = QString()) {
    answer = [datum, grid, zone](const ImportRequest&, ImportResult& r) {
      r.DialogValue2 = datum;
      r.DialogValue3 = grid;
      r.DialogText = zone;
    };
  }

  std::vector<Shown> shown;
  std::function<void(const ImportRequest&, ImportResult&)> answer = [](const ImportRequest&, ImportResult& r) {
    r.DialogValue2 = 0;
    r.DialogValue3 = -1;
    r.DialogText.clear();
  };
  std::optional<ExportData> exportAnswer = ExportData::Waypoints;  // the export window's choice; none cancels
};
