#pragma once
// Program-wide values that the data core reads and writes but that belong to subsystems
// not yet in the program (native files, main window, rendering, images, vector maps,
// serial link). Each moves to its owner's header when the owner joins.

#include <QString>
#include <array>
#include <cstdint>

// Native files and dispatch.
extern QString CurrentFileName;
extern std::int16_t DataModified;  // -1 / 0
extern std::int16_t BatchConversionMode;
extern std::int16_t BatchConversionAnswer;
// Set by the Abort buttons of the receiver, tracker and batch conversion windows; every
// wait polls it.
extern std::int16_t LinkAbortRequested;

// Main window.
extern QString TempFolder;   // this instance's temporary folder, with a final separator
extern QString TempMapPath;  // stem of the images' working copies: <folder>/tmp_map
extern std::int16_t WaypointListChanged;
extern std::int16_t TrackListChanged;
// The window's own busy state: a redraw of the whole window or a long run is going on, and
// Esc was pressed during it. Apart from the renderer's DrawingInProgress and AbortRequested,
// which cover one drawing pass only.
extern std::int16_t WindowDrawingInProgress;
extern std::int16_t WindowAbortRequested;
extern std::int32_t PickedPointIndex;  // the point a search or a dialog picked in its list

// Map rendering.
extern std::uint8_t ViewRotated;  // 0 north up, 1 turned by 180 degrees
extern std::int16_t SymbolSize;
extern std::array<std::uint8_t, 13> TrackColourTable;  // colour numbers of the 16-colour palette
extern std::int32_t CachedMetafile;                    // drawing-layer handle, 0 = none
extern std::int16_t GridMode;    // true-grid drawing in use; library system variable 2
extern QString GridZoneText;     // the zone the whole view lies in while GridMode is on
extern float ViewWidthMetres;    // the width of the view on the ground
extern std::int16_t ColourTracksByNumber;  // tracks take the colour of their number, not their own

// Raster images.
extern std::int16_t ShowMapImages;
extern std::int16_t ImageModifyMode;
extern std::array<float, 8> ImageCalibration;
extern std::int16_t CalibrationImage;

// Vector maps.
extern QString VectorMapName;
