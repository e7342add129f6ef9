#pragma once
// The layer routines of the map, drawing on render::MapSurface (and into the metafile of
// RecordingMetafile while it is not 0).

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/styles.h"
#include "render/surface.h"

// Tracks and routes.
void Draw_Lines(std::int32_t& start, std::int16_t single);
void Draw_Routes(std::int32_t& start, std::int16_t single);
void Draw_Marked();
// Waypoints: index 0 all, else that one; style 1 transparent symbols, 0 opaque.
void Draw_Waypoints(std::int32_t index, std::uint8_t style);
void Draw_Labels();
// Images and catalog frames.
void Draw_Image(std::uint8_t flag);
void Draw_Catalog_Frames();
// Scale.
void Calc_Scale(std::int16_t forScreen);
void Redim_Scale(std::int16_t forScreen);
void Draw_Scale(std::int16_t forScreen);
void Fill_Scale_List();
void Combo3_Click(int listIndex);
// Drawing-tool shapes: mode 0 draws on the window, 1 fills corners (pixels).
struct ShapePoint {
  double x = 0, y = 0;
};
void Draw_Tool_Shape(std::int16_t mode, std::int16_t constraint, std::int16_t kind, double x1, double y1,
                     double x2, double y2, std::int32_t rotation, std::vector<ShapePoint>& corners);
// Status read-outs and view switches.
void Show_Coordinate_Panels();
void Mostra_Dados_StatusBar();
enum class ViewSwitch { Waypoints, Tracks, Routes, WaypointLabels, TrackLabels, Grid, ScaleBar, TracksByColour };
// Inverts a View-menu switch and does what goes with it (a cleared selection, the cached
// picture dropped); true when the map may be redrawn now, false while a redraw runs (that one
// or the next uses the new value).
bool Flip_View_Switch(ViewSwitch which);
void Change_to_WGS84_Geographic();
// "Expand Zone": the grid's zone moves to where the mouse last was over the map.
void Expand_Zone_Click(float lastMoveLon, float lastMoveLat);

namespace render {

// Track and area styles: what the style chooser and the tests read.
struct StylePass {
  int penStyle = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};
// The line passes of a style code on the surface (not the railway ticks, not area fills).
std::vector<StylePass> Line_Passes(int style, COLORREF c, int w, bool preview);

// Scale ladder: step of a ladder index and the index for a figure.
int Scale_Ladder_Index(double figure);
std::int32_t Scale_Ladder_Step(int index);
// The scale list entries for the current unit setting (texts and item values).
void Scale_List(QStringList& texts, std::vector<double>& values);
extern int ScaleListIndex;  // list entry of the current step

// The symbol pictures (code 1..273, SymbolSize pixels) and the selection mark.
const QImage& Symbol_Picture(int code, int size);
const QImage& Selection_Mark();
constexpr int SymbolCount = 273;

// Waypoint layer pieces: the label reference point beside a symbol, a style's text height
// factor for this view (0 hides it), and the step of the metafile marks.
void Label_Offset(bool turned, int angle, double S, double E, double h, double& dx, double& dy);
// The same point for an upright view, from the symbol size S, the label width E and half
// the line height m, unrounded; the printed layer scales m to its page.
void Upright_Label_Offset(int angle, double S, double E, double m, double& dx, double& dy);
// A style's label font at a height (negative pixels; 0 becomes -1) and an escapement.
FontSpec Waypoint_Font(const WaypointStyle& style, double height, int escapement);
// A box filled and edged in one colour, its corners in any order.
void Filled_Box(Surface& s, int l, int t, int r, int b, COLORREF colour);
float Style_Height_Factor(const WaypointStyle& style);
int Thinning_Step(std::int32_t count);

}  // namespace render
