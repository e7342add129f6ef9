// The analogue-input calibration window, offscreen, in a point and a comma locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "tracker/transfers/adc_dialog.h"
#include "tracker/transfers/log_download.h"

namespace {

void app() {
  static int argc = 1;
  static char name[] = "test_tracker";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class AdcDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    Load_English_Texts();
    AdcParameters[0] = AdcParameters[1] = "0,0,24.0,24.0,Volts";
    AdcParametersChanged = 0;
    DialogValue = 0;
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(AdcDialogTest, OpensStoresAndRefuses) {
  QLocale::setDefault(QLocale::c());
  {
    tracker2_adc w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "ADC1");
    EXPECT_EQ(w.Text1[0]->text(), "0.00");
    EXPECT_EQ(w.Text1[3]->text(), "24.00");
    EXPECT_EQ(w.Text1[4]->text(), "Volts");
    w.Command1->click();
    EXPECT_EQ(AdcParameters[0], "0,0,24,24,Volts");
    EXPECT_EQ(AdcParametersChanged, -1);
  }
  {
    AdcParametersChanged = 0;
    DialogValue = 1;
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    tracker2_adc w;
    EXPECT_EQ(w.windowTitle(), "ADC2");
    w.Text1[2]->setText("abc");
    EXPECT_FALSE(w.Register_Values());
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(AdcParameters[1], "0,0,24.0,24.0,Volts");
    EXPECT_EQ(AdcParametersChanged, 0);
    w.Command2->click();
    EXPECT_EQ(w.Text1[0]->text(), "0");
    w.Command3->click();
    EXPECT_EQ(AdcParameters[1], "0,0,24.0,24.0,Volts");
  }
  {
    AdcParameters[0] = "1,2,3,Volts";  // four fields: the defaults
    tracker2_adc w;
    EXPECT_EQ(w.Text1[2]->text(), "24.00");
  }
}

TEST_F(AdcDialogTest, DecimalCommaLocale) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  {
    tracker2_adc w;
    EXPECT_EQ(w.Text1[2]->text(), "24,00");
    w.Text1[0]->setText("0,5");
    w.Text1[1]->setText("-0,25");
    w.Text1[4]->setText("km,h");
    ASSERT_TRUE(w.Register_Values());
    EXPECT_EQ(w.Text1[4]->text(), "kmh");
  }
  EXPECT_EQ(AdcParameters[0], ".5,-.25,24,24,kmh");
  tracker2_adc again;
  EXPECT_EQ(again.Text1[0]->text(), "0,50");
  // The log download reads what the window stored.
  const AdcCalibration c = Parse_Adc_Calibration(AdcParameters[0]);
  EXPECT_DOUBLE_EQ(c.readingA, 0.5);
  EXPECT_DOUBLE_EQ(c.valueA, -0.25);
}

}  // namespace
