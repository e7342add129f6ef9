#pragma once
// Measurements of the selection written to the report window (lengths, areas, averages,
// altitude differences, meridian convergence, scale factor) and the topographic conversion
// of the selected data.

#include <QString>
#include <QStringList>

void Calc_Length(bool withAltitude, bool topographic);
void Calc_Average();
void Calc_Altitude_Difference();
void Calc_Area(bool topographic);
void Convert_To_Topographic();
void Calc_Meridian_Convergence();
void Calc_Scale_Factor();
// The Tools menu's openers of the rotation tool and the tracklog reducer.
void Open_Rotation_Tool();
void Open_Track_Reducer();

// Puts the lines, each ending CR LF, and an empty line in front of the report text.
void Prepend_Report(const QStringList& lines);

