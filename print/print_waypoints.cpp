// The printed waypoint layer: symbols and labels sized for the printer page or the
// reduced preview page, in the surface's pixels.

#include <QRect>
#include <cmath>

#include "core/data.h"
#include "core/print_state.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "platform/app/desktop.h"
#include "platform/vb.h"
#include "print/map_print.h"
#include "render/geometry.h"
#include "render/layers.h"
#include "render/render_state.h"

using namespace render;

// Draws each waypoint in view as a symbol with an optional label, on whatever MapSurface is
// current. PreviewDrawing selects between printer sizes and those of the reduced preview page.
void Imprime_Waypoints() {
  if (!MapSurface || WaypointCount < 1) return;
  Surface& s = *MapSurface;
  const bool preview = PreviewDrawing != 0;
  const double ratio = PreviewPixelRatio;

  // Only the top and left edges are kept, as pixel offsets are measured from them. In GridMode
  // they become northing and easting, from the same two corners Set_Page_Scale uses.
  double north = ViewLatMax, west = ViewLonMin;
  if (GridMode) {
    double south = ViewLatMin, east = ViewLonMax;
    QString z;
    Geo_To_Grid(north, east, z);
    Geo_To_Grid(south, west, z);
  }
  // Pixels per degree or metre: 2000 pixels across 4 degrees give 500. The sign is dropped because
  // the scale height is normally negative.
  const double pxX = std::fabs(s.pixelWidth() / s.scale.width), pxY = std::fabs(s.pixelHeight() / s.scale.height);

  double k;
  if (preview) {
    k = PreviewPictureWidth / (PrinterAvailable && PrinterPageWidth > 0 ? PrinterPageWidth : 11904.0);
  } else {
    const double screen = Current_Desktop().Screen_Dpi_Y();
    // Enlargement from screen to paper: a 600 dpi printer and a 96 dpi screen give 6.25.
    k = PrinterDpiY / (screen > 0 ? screen : 96.0);
  }
  // Written as !(k > 0) so that NaN is caught as well.
  if (!(k > 0) || !std::isfinite(k)) k = 1;

  // Styles count from 1, and the limit keeps every index inside the table; entry 0 of H is a
  // spare.
  const int styles = std::max<int>(0, std::min<int>(WaypointStyleCount, int(WaypointStyles.size()) - 1));
  std::vector<double> H(size_t(styles) + 1, 0.0);
  for (int st = 1; st <= styles; ++st)
    H[size_t(st)] = k * WaypointStyles[size_t(st)].FontHeight * Style_Height_Factor(WaypointStyles[size_t(st)]);
  // An undefined style has height 0, so the size test in the loop skips its waypoints.
  auto heightOf = [&](int st) { return st >= 1 && st <= styles ? H[size_t(st)] : 0.0; };

  const bool labels = ShowWaypointLabels != 0;
  const int d = preview ? int(std::floor(ratio * 32)) : Nearest(k * 16);
  if (!preview) s.setBackgroundTransparent(true);
  const FontSpec before = s.font();
  const COLORREF ink = s.textColour();
  const int W = s.pixelWidth(), Hpx = s.pixelHeight();

  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    const size_t wi = size_t(i);
    const int st = WaypointStyleIndex[wi];
    const double h = heightOf(st);
    double lat = WaypointLat[wi], lon = WaypointLon[wi];
    if (lat == -9999 || lon == -9999) continue;
    // View edges are in degrees, so this comes before the grid conversion. Font heights are
    // negative: with k = 6.25 the text must be more than 12.5 pixels high.
    if (!(lat >= ViewLatMin && lat <= ViewLatMax && lon >= ViewLonMin && lon <= ViewLonMax && h < -2 * k)) continue;
    if (GridMode) {
      QString z;
      Geo_To_Grid(lat, lon, z);
    }
    const int x = int(std::floor((lon - west) * pxX - 16)), y = int(std::floor((north - lat) * pxY - 16));
    // Culled by the symbol's own box, so a waypoint near the top or left edge still prints.
    const int sl = preview ? x + 16 - d : x - 16, stp = preview ? y + 16 - d : y - 16;
    if (sl + d < 0 || sl > W || stp + d < 0 || stp > Hpx) continue;
    if (WaypointIcon[wi] == 0) {
      // This changes the waypoint itself and not just the printout, so the data is marked as
      // modified.
      WaypointIcon[wi] = 48;
      DataModified = -1;
    }
    const WaypointStyle& style = WaypointStyles[size_t(st)];
    if (h < -7 * k && style.DisplayMode < 3 && d > 0)
      s.drawSymbol(sl, stp, Symbol_Picture(WaypointIcon[wi], d), false, 0xFFFFFF);
    if (!labels) continue;

    const int a = WaypointTextAngle[wi];
    // Boxed comments (mode 3) stay level; only the lower modes use the waypoint's angle.
    s.setFont(Waypoint_Font(style, h, style.DisplayMode < 3 ? a : 0));
    s.setTextColour(COLORREF(style.TextColour));

    const double S = preview ? double(Nearest(SymbolSize * ratio)) : double(SymbolSize);
    const double q = preview ? ratio : 1.0;
    // The symbol size grows with the text: size 16, font height -12 and h = -75 give 100.
    const double w = style.FontHeight != 0 ? Nearest(S * h / style.FontHeight) : 0;
    const double Y = Nearest((h + 11 * q) / 2);
    double dx, dy;
    Upright_Label_Offset(a, S, w, Y, dx, dy);
    int ox = Nearest(dx), oy = Nearest(dy);
    if (preview) {
      ox = Nearest(ox + SymbolSize - 16 * ratio);
      oy = Nearest(oy + SymbolSize - 16 * ratio);
    }

    if (style.DisplayMode == 0) {
      s.textOut(x + ox, y + oy, vb::Trim(WaypointName[wi]));
    } else if (style.DisplayMode == 2) {
      s.textOut(x + ox, y + oy, WaypointComment[wi]);
    } else if (style.DisplayMode == 3) {
      const int left = preview ? x + ox : x - SymbolSize;
      const int top = preview ? y + oy : y + oy + Nearest(SymbolSize / 2.0);
      const int align = style.BoxShape & 3;
      // The first call only measures, growing a 1 x 1 rectangle to the text. The text is drawn
      // last, or the filled box would cover it.
      const QRect box = s.drawTextBox(QRect(left, top, 1, 1), align, WaypointComment[wi], true);
      const int right = box.right(), bottom = box.bottom();
      const bool small = std::fabs(h) < 7 * k;
      const bool border = style.BoxFlags & 0x80;
      int penWidth = 1;
      if (!preview) {
        // The two bits add up to a width of 1 to 3: both set with k = 6.25 give 19 pixels. Small
        // text gets the thinnest border.
        int n = ((style.BoxFlags & 0x10) ? 1 : 0) + ((style.BoxFlags & 0x20) ? 2 : 0);
        if (n == 0 || small) n = 1;
        penWidth = std::max(1, Nearest(n * k));
      }
      const int k2 = Nearest(2 * k);
      if (style.BoxOpaque) {
        int m = preview ? 2 : Nearest(4 * k);
        if (small) m = Nearest(m / 2.0);
        // The shadow goes down first, so the box covers all but its shifted edge.
        if (style.BoxFlags & 0x40) Filled_Box(s, left + k2 + m, top + m, right + k2 + m, bottom + m, 0x808080);
        Filled_Box(s, left - k2, top, right + k2, bottom, COLORREF(style.BoxColour));
      }
      if (border) {
        const int index = style.BoxFlags & 15;
        // An index beyond the colour table falls back to black.
        const COLORREF colour = index < int(TrackColourTable.size()) ? Palette(TrackColourTable[size_t(index)]) : 0;
        s.setPen(Pen{PS_SOLID, penWidth, colour});
        // An empty brush keeps the border from painting over the box.
        s.setBrush(Brush{BS_NULL, 0, 0});
        s.rectangle(left - k2, top, right + k2 + 1, bottom + 1);
      }
      s.setTextColour(COLORREF(style.TextColour));
      s.drawTextBox(QRect(QPoint(left, top), QPoint(right, bottom)), align, WaypointComment[wi], false);
    }
  }
  if (labels) s.setFont(before);
  s.setTextColour(ink);
}
