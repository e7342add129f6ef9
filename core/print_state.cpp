/*
 * Defines the shared print state, idle and without a printer at start.
 */
#include "core/print_state.h"

std::int16_t PrintingInProgress = 0;
std::int16_t PreviewDrawing = 0;
std::int16_t PrinterAvailable = 0;
float PreviewPixelRatio = 0.2666667f;
double PreviewPictureWidth = 0, PrinterPageWidth = 0;
int PrinterDpiY = 600;
