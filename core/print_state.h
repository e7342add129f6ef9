#pragma once
// The print state the map drawing routines read while a printed or previewed page is drawn.

#include <cstdint>

// -1 from the start of a printout until it ends or fails.
extern std::int16_t PrintingInProgress;
// -1 while the preview page is drawn.
extern std::int16_t PreviewDrawing;
// -1 when the printer reports a page size.
extern std::int16_t PrinterAvailable;
// Preview pixels per printer pixel (0.2666667 without a printer).
extern float PreviewPixelRatio;
// Width of the preview page picture and printable width of the printer page, in twips.
extern double PreviewPictureWidth, PrinterPageWidth;
// Pixels an inch of the printer page (LOGPIXELSY).
extern int PrinterDpiY;
