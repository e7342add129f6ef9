#pragma once
// Twips (1/1440 inch) and pixels at the screen's logical resolution (96 without a screen).

int Twips_To_Pixels(double twips);
double Pixels_To_Twips(double pixels);
