#pragma once
// What an export asks before it writes, and the answer it writes with. Every format that
// asks goes through Ask_Export_Options; its writer receives the answer and opens no window.

#include <cstdint>
#include <optional>

// The kinds an OziExplorer or Magellan export writes: 1 waypoints, 2 tracks each to its own
// file, 4 all tracks to one file, 8 routes, 16 routes with their names; 0 writes nothing.
using ExportChoiceMask = std::int32_t;

// The exports that ask; the first two in the kinds window, the others in the options window.
enum class ExportKind { OziExplorer, Magellan, Dxf, Shapefile, Mif };

// The coordinate systems the options window offers for the data: geographic only, also
// local metres, or also the grids of the request's mask.
enum class CoordinateOffer { Geographic, GeographicOrLocal, All };

// The numbers are the options' positions in the window.
enum class ExportCoordinates { Geographic = 0, Grid = 1, Local = 2 };
enum class ExportData { Waypoints = 0, Lines = 1, Areas = 2 };

struct ExportRequest {
  ExportKind kind = ExportKind::Dxf;
  CoordinateOffer offer = CoordinateOffer::Geographic;
  std::int32_t gridMask = 0;    // the grids that hold the whole data in one zone: bit g for grid g
  double northSouthMetres = 0;  // DXF: the data's height, from which the text height is proposed
  std::int16_t datum = 0;       // the datum the window names
};

struct ExportOptions {
  ExportChoiceMask kinds = 0;  // OziExplorer and Magellan
  // DXF.
  bool layers = false, colours = false;
  double textHeight = 0;  // metres
  // DXF, shapefile and MIF.
  ExportCoordinates coordinates = ExportCoordinates::Geographic;
  std::int16_t grid = 0;  // the grid of ExportCoordinates::Grid
  // Shapefile and MIF: none when the data hold nothing the window could offer.
  std::optional<ExportData> data;
};

// Shows the window of the request's kind modally over the main window, through the dialogs
// in use; nothing when it was cancelled or chose nothing to write.
std::optional<ExportOptions> Ask_Export_Options(const ExportRequest& request);
