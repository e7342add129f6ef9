/*
 * Defines the shared values at their start: nothing modified, no drawing running, no abort
 * requested, images hidden.
 */
#include "core/program_state.h"


QString CurrentFileName;
std::int16_t DataModified = 0;
std::int16_t BatchConversionMode = 0;
std::int16_t BatchConversionAnswer = 0;

// While this is empty, Open_Document accepts local files from the program folder alone, because
// insideFolder refuses an empty folder.
QString TempFolder;
QString TempMapPath;
std::int16_t WaypointListChanged = 0;
std::int16_t TrackListChanged = 0;
std::int16_t WindowDrawingInProgress = 0;
std::int16_t WindowAbortRequested = 0;
std::int16_t LinkAbortRequested = 0;
std::int32_t PickedPointIndex = 0;

std::uint8_t ViewRotated = 0;
std::int16_t SymbolSize = 16;
std::array<std::uint8_t, 13> TrackColourTable{};
std::int32_t CachedMetafile = 0;
std::int16_t GridMode = 0;
QString GridZoneText;
float ViewWidthMetres = 0;
std::int16_t ColourTracksByNumber = 0;

std::int16_t ShowMapImages = 0;
std::int16_t ImageModifyMode = 0;
std::array<float, 8> ImageCalibration{};
std::int16_t CalibrationImage = 0;

QString VectorMapName;
