#pragma once
// The profile's statistics: two text boxes of figures computed from the series, and their
// copy in front of the report text.

#include <QString>
#include <cstdint>

extern QString ProfileText1, ProfileText2;  // the panel's two boxes

// Computes the figures of the series and writes both boxes.
void Calc_Profile_Statistics();
// Puts the boxes under a header in front of ReportText; false (nothing done) when they are
// empty. The caller shows the report window.
bool Copy_Profile_To_Report();
// "hh:mm:ss", or from one day on "dd  hh:mm:ss" with the whole days.
QString Profile_Time_Text(std::int32_t seconds);
