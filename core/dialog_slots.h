#pragma once
// Dialog exchange slots: set before a modal dialog opens and read after it closes. Their
// meaning depends on the dialog (the waypoint dialog, the track dialogs, the option
// dialogs of the tools); the marks each dialog leaves are documented with that dialog.

#include <QString>
#include <array>
#include <cstdint>

extern QString DialogText;
extern QString DialogName;
extern QString DialogComment;
extern std::int32_t DialogValue;
extern std::int32_t DialogValue2;
extern std::int32_t DialogIndex;   // the waypoint being edited; for the track dialog 1 when the opener took the undo snapshot
extern std::int16_t DialogStyle;   // waypoint style index; the clipping tool's option bits
extern float DialogAltitude;       // metres
extern std::uint8_t DialogMode;    // waypoint dialog: 1 new, 2 symbol choice, 3 multi-edit, 4 edit, 5 route point
// In the waypoint dialog the first member is the latitude, the second the longitude.
extern std::array<double, 2> DialogReal;

// The export options and data import windows: the window's mode, the import window's
// layout, grid entries offered and further texts.
extern std::int32_t DialogValue3;
extern float DialogSingle;
extern QString DialogText2;
