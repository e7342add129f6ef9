#include <gtest/gtest.h>

#include "tracker/protocol/firmware_events.h"

namespace {

TEST(FirmwareEvents, ExactlyTheCodesOneTo255Except88HaveTexts) {
  for (int model : {2, 3}) {
    int texts = 0;
    for (int code = -1; code <= 256; ++code) {
      const bool has = !Get_Firmware_Event_Text(code, model).isEmpty();
      texts += has;
      EXPECT_EQ(has, code >= 1 && code <= 255 && code != 88) << code << " model " << model;
    }
    EXPECT_EQ(texts, 254);
  }
  // Only the low 16 bits take part.
  EXPECT_EQ(Get_Firmware_Event_Text(65536 + 1, 3), "Terminate Received!");
  EXPECT_EQ(Get_Firmware_Event_Text(10, 65536 + 2), "Key 0 Pressed!");
}

TEST(FirmwareEvents, Texts) {
  const struct {
    int code, model;
    const char* text;
  } cases[] = {
      {1, 2, "Terminate Received!"},
      {255, 0, "Reset after GSM Recovery"},
      {135, 2, "DTMF=0"},
      {150, 3, "DTMF=15"},
      {161, 2, "GPRS_Stop from 0"},
      {201, 3, "GPRS_Stop from 40"},
      {202, 0, "GPRS_Reconnect from 0"},
      {217, 2, "GPRS_Reconnect from 15"},
      {10, 2, "Key 0 Pressed!"},
      {10, 1, "Sensor1 On"},
      {10, 3, "Sensor1 On"},
      {10, 0, "Sensor1 On"},
      {131, 2, " 0"},
      {131, 5, " 0"},
      {132, 2, " 250"},
      {132, 4, " 2500"},
      {133, 2, " 528"},
      {133, 1, " 5800"},
      {26, 2, "Force_GSM_Reconnection"},
      {121, 3, "Force_GSM_Reconnection"},
      {121, 2, "Invalid Sentence!"},
      {247, 2, "Charging finished by dV//dT!"},
      {228, 3, "Website ## Closed!"},
      {232, 1, "SMS:## detected!"},
      {232, 2, "Reset after several Force_GSM_Reconnection"},
      {84, 3, "WIP_CERR UNKNOW"},
      {99, 2, "Reconnet from Resume_GPRS_Connection!"},
  };
  for (const auto& k : cases) EXPECT_EQ(Get_Firmware_Event_Text(k.code, k.model), k.text) << k.code << "/" << k.model;
  for (int code : {0, 88, 256, -1})
    for (int model : {0, 1, 2, 3}) EXPECT_TRUE(Get_Firmware_Event_Text(code, model).isEmpty()) << code;
}

}  // namespace
