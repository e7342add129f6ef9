#pragma once
// The GIS exchange tests: the format fixture with the import and export option windows
// answered by the test, and what they were shown.

#include "formats_fixture.h"

#include "commands/outside.h"
#include "editing/dialog_slots.h"

#include <functional>

class GisTest : public FormatTest {
 protected:
  struct Shown {
    int layout;  // the window's layout slot as it opened
    QString text, attributeFile;
    std::int16_t datum;  // CurrentDatum while it was open
    float gridMask;
  };

  void SetUp() override {
    FormatTest::SetUp();
    Set_Outside(QStringLiteral("Show:importfile"), [this](const QVariantList&) {
      shown.push_back({DialogShort, DialogText, DialogText3, CurrentDatum, DialogSingle});
      if (answer) answer();
      return 0;
    });
    Set_Outside(QStringLiteral("Show:savedxf"), [this](const QVariantList&) {
      DialogText = exportAnswer;
      return 0;
    });
  }
  void TearDown() override {
    Set_Outside(QStringLiteral("Show:importfile"), nullptr);
    Set_Outside(QStringLiteral("Show:savedxf"), nullptr);
    FormatTest::TearDown();
  }

  // The import window's answer: datum (0 = the proposed one), grid (-1 geographic) and zone.
  void answerWith(std::int32_t datum, std::int16_t grid = -1, const QString& zone = QString()) {
    answer = [datum, grid, zone] {
      DialogValue2 = datum;
      DialogShort = grid;
      DialogText = zone;
    };
  }

  std::vector<Shown> shown;
  std::function<void()> answer = [] { DialogValue2 = 0; DialogShort = -1; DialogText.clear(); };
  QString exportAnswer = QStringLiteral("0MIF");
};
