// The waypoint layer: symbols, labels by display kind, text boxes, metafile marks and
// selection marks.

#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/main_window.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/variables.h"
#include "render/builders.h"
#include "render/layers.h"
#include "render/render_state.h"

using namespace render;

namespace {

// The corners may come in either order: the turned text box passes its right edge first. The empty
// brush keeps what is already inside the box visible.
void Outline_Box(Surface& s, int l, int t, int r, int b, COLORREF c, int width) {
  s.setPen(Pen{PS_SOLID, width, c});
  s.setBrush(Brush{BS_NULL, 0, 0});
  s.rectangle(std::min(l, r), std::min(t, b), std::max(l, r) + 1, std::max(t, b) + 1);
}

}  // namespace

namespace render {
// The face name is read up to its first zero or the end of the array, so a name that fills the
// whole array needs no terminator.
FontSpec Waypoint_Font(const WaypointStyle& st, double height, int escapement) {
  const char* p = st.FaceName.data();
  std::size_t n = 0;
  while (n < st.FaceName.size() && p[n]) ++n;
  // A surface keeps 31 characters of a face name.
  const QString face = QString::fromLatin1(p, qsizetype(std::min<std::size_t>(n, 31)));
  FontSpec f;
  f.height = Nearest(height);
  // A hidden style has height 0; it still gets a font of one pixel, because fonts are made for
  // every style before any is tested.
  if (f.height == 0) f.height = -1;
  f.escapement = escapement;
  f.weight = st.FontWeight;
  f.italic = st.Italic != 0;
  f.underline = st.Underline != 0;
  f.strikeOut = st.StrikeOut != 0;
  f.face = face.isEmpty() ? DefaultFontName : face;
  return f;
}

// Pen and brush share the colour so that the edge belongs to the fill. The brush is emptied
// afterwards, so a later outline does not fill its box.
void Filled_Box(Surface& s, int l, int t, int r, int b, COLORREF c) {
  s.setPen(Pen{PS_SOLID, 1, c});
  s.setBrush(Brush{BS_SOLID, 0, c});
  s.rectangle(std::min(l, r), std::min(t, b), std::max(l, r) + 1, std::max(t, b) + 1);
  s.setBrush(Brush{BS_NULL, 0, 0});
}

// Offsets count from the symbol's top-left corner; F is in tenths of a degree, S the symbol size
// and E that size scaled with the text. At F = 0 and h = -21, m is -5: the label starts E to the
// right and 5 pixels up, which centres taller text better on the symbol.
void Upright_Label_Offset(int F, double S, double E, double m, double& dx, double& dy) {
  const double A = F * kPi / 1800;
  const double c = std::cos(A), s = std::sin(A);
  if (F == 0) { dx = E; dy = m; }
  else if (F >= 1 && F <= 899) { dx = S * c + m * s - (S - E) * c / 2; dy = m * c + (S - E) * s / 2; }
  else if (F >= 900) { dx = m * s - (S - E) * c / 2; dy = (m - E) * c + (S - E) / 1.2; }
  else if (F >= -899) { dx = S + m * s - (S - E) * c / 4; dy = m * c - (S / 2) * s; }
  else { dx = (S - E) / 2 - E * s; dy = S + m * c - (S - E) / 4; }
}

// The reference point of a label beside its symbol (step table of the layer).
void Label_Offset(bool turned, int F, double S, double E, double h, double& dx, double& dy) {
  const double m = float((h + 11) / 2);
  if (!turned) {
    Upright_Label_Offset(F, S, E, m, dx, dy);
  } else {
    const double A = F * kPi / 1800;
    const double c = std::cos(A), s = std::sin(A);
    if (F == 0) { dx = (S - E) / 2; dy = S - (S - E) / 2; }
    else if (F >= 1 && F <= 899) { dx = (E - m) * s + (S - E) / 1.2; dy = S - m * c - (S - E) * s / 2; }
    else if (F >= 900) { dx = S - m * s + (S - E) * c / 2; dy = S * s - m * c - (S - E) * s; }
    else if (F >= -899) { dx = (S - E) * c / 2 - m * s; dy = S * c - (S - E) * c / 2 - m * c; }
    else { dx = (S - E) * c / 2 - S * c - m * s; dy = -m * c - (S - E) * s / 2; }
  }
  // The narrowing to float takes part in the later rounding; keeping doubles could move a label by
  // a pixel where the sum lies near a half.
  dx = float(dx);
  dy = float(dy);
}

// Text height factor of a style for this view (0 = hidden).
float Style_Height_Factor(const WaypointStyle& st) {
  // The zero test also protects the division by the view width below.
  if (ViewWidthMetres == 0 || ColourTracksByNumber) return 1;
  if (st.DisplayLimit > 0 && st.DisplayLimit < ScaleLevel) return 0;
  if (WaypointTextScales) {
    // With a limit of 5 and a view 26000 metres wide the factor is 2600 / 26000 * 5 = 0.5, half
    // the text height. A limit of 0 means no limit; its product would be 0 and hide the text, so
    // it becomes 1.
    float f = float(2600.0 / ViewWidthMetres * st.DisplayLimit);
    if (f > 1 || st.DisplayLimit == 0) f = 1;
    return f;
  }
  return 1;
}

// For 1800 waypoints the step is 3.6 rounded to 4, which leaves 450 marks. It is never below 1, so
// it can be used as a divisor.
int Thinning_Step(std::int32_t count) { return count <= 500 ? 1 : Nearest(count / 500.0); }
}  // namespace render

// Index 0 draws all waypoints, a positive index just that one. Style 0 paints symbols opaque. The
// symbols and labels come first, in number order, and the selection marks after them, so that no
// later symbol covers a mark.
void Draw_Waypoints(std::int32_t index, std::uint8_t style) {
  if (!MapSurface) return;
  Surface& s = *MapSurface;
  if (index < 0 || index > WaypointCount) return;
  const UserScale saved = s.scale;
  double xs = std::fabs(s.pixelWidth() / saved.width), ys = std::fabs(s.pixelHeight() / saved.height);
  const int W = s.pixelWidth(), H = s.pixelHeight();
  double top = ViewLatMax, bottom = ViewLatMin, left = ViewLonMin, right = ViewLonMax;
  if (GridMode) {
    QString z;
    Geo_To_Grid(top, right, z);
    Geo_To_Grid(bottom, left, z);
  }
  const bool turned = ViewRotated == 1;
  // In a turned view pixels count from the opposite corner with negative factors. With right = 10
  // and 100 pixels per unit, a longitude of 9.5 gives (9.5 - 10) * -100 = 50 pixels from the left
  // edge.
  if (turned) {
    xs = -xs;
    ys = -ys;
    left = right;
    top = bottom;
  }
  const double S = SymbolSize;
  const int d = Nearest(SymbolSize / 2.0);
  auto toPixel = [&](std::int32_t w, double off, int& x, int& y) {
    double la = WaypointLat[std::size_t(w)], lo = WaypointLon[std::size_t(w)];
    if (GridMode) {
      QString z;
      Geo_To_Grid(la, lo, z);
    }
    x = To_Pixel(std::floor((lo - left) * xs - off));
    y = To_Pixel(std::floor((top - la) * ys - off));
  };
  // A style number outside the table becomes 0. Entry 0 of the heights stays 0, so such a waypoint
  // fails the height test and is not drawn.
  auto styleOf = [&](std::int32_t w) {
    int st = WaypointStyleIndex[std::size_t(w)];
    return st >= 1 && st <= WaypointStyleCount ? st : 0;
  };

  std::vector<float> heights(std::size_t(WaypointStyleCount) + 1, 0.0f);
  for (int i = 1; i <= WaypointStyleCount; ++i)
    heights[std::size_t(i)] = Style_Height_Factor(WaypointStyles[std::size_t(i)]) * WaypointStyles[std::size_t(i)].FontHeight;

  const bool labels = ShowWaypointLabels != 0;
  const int baseAngle = turned ? 1800 : 0;
  std::vector<FontSpec> fonts(std::size_t(WaypointStyleCount) + 1);
  for (int i = 1; i <= WaypointStyleCount; ++i)
    fonts[std::size_t(i)] = Waypoint_Font(WaypointStyles[std::size_t(i)], heights[std::size_t(i)], baseAngle);
  const FontSpec savedFont = s.font();
  const std::int32_t first = index ? index : 1;
  int keptStyle = 0, keptAngle = baseAngle;
  if (labels && first <= WaypointCount) {
    keptStyle = styleOf(first);
    if (keptStyle) {
      s.setFont(fonts[std::size_t(keptStyle)]);
      s.setTextColour(COLORREF(WaypointStyles[std::size_t(keptStyle)].TextColour));
    }
  }
  s.setBackgroundTransparent(true);

  COLORREF symbolBack = RGBc(255, 255, 255);
  // A single opaque symbol takes its ground colour from the pixel just above its corner, read
  // before anything is drawn, so that it blends with the map.
  if (index && style == 0) {
    int x, y;
    toPixel(index, d, x, y);
    symbolBack = s.pixel(x, y - 1);
  }
  const int n = Thinning_Step(WaypointCount);
  RecordingSurface* meta = RecordingMetafile ? Metafile(RecordingMetafile) : nullptr;
  if (meta) {
    FontSpec mf;
    mf.height = -11;
    mf.face = DefaultFontName;
    meta->setFont(mf);
    meta->setTextColour(Default_Ink());
    meta->setBackgroundTransparent(true);
  }
  const bool minimized = Main_Window().Is_Minimized();
  bool aborted = false;
  const std::int32_t last = index ? index : WaypointCount;
  for (std::int32_t b = first; b <= last; ++b) {
    const int st = styleOf(b);
    const float h = heights[std::size_t(st)];
    const float la = float(WaypointLat[std::size_t(b)]), lo = float(WaypointLon[std::size_t(b)]);
    int x = 0, y = 0;
    // Heights are negative, so this asks for text of more than 2 pixels. The view test uses
    // degrees even in grid mode, since only toPixel converts to the grid.
    bool draw = st && h < -2 && ViewLatMin <= la && la <= ViewLatMax && ViewLonMin <= lo && lo <= ViewLonMax;
    if (draw) {
      toPixel(b, d, x, y);
      draw = 0 <= x && x <= W && 0 <= y && y <= H;
    }
    if (draw) {
      const WaypointStyle& ws = WaypointStyles[std::size_t(st)];
      // The default icon is written back to the waypoint itself, not just used for this drawing.
      if (WaypointIcon[std::size_t(b)] == 0) WaypointIcon[std::size_t(b)] = 48;
      // Text between 2 and 7 pixels high keeps its label but loses the symbol; display mode 3 has
      // a text box instead of one.
      if (h < -7 && ws.DisplayMode < 3)
        s.drawSymbol(x, y, Symbol_Picture(WaypointIcon[std::size_t(b)], SymbolSize), style == 0, symbolBack);
      if (meta && b % n == 0) meta->textOut(Nearest(x + 5), Nearest(y - 1), QStringLiteral("+"));
      List_Visible_Waypoint(b);
      if (labels) {
        const int F = WaypointTextAngle[std::size_t(b)];
        if (st != keptStyle) {
          // The style's font set below lies at the base angle. F + 1 can never equal F, so the
          // next test is sure to set the turned font again.
          if (keptAngle != baseAngle) keptAngle = F + 1;
          s.setTextColour(COLORREF(ws.TextColour));
          s.setFont(fonts[std::size_t(st)]);
        }
        if (F != keptAngle && ws.DisplayMode < 3) {
          FontSpec tf = fonts[std::size_t(st)];
          // A turned view adds half a turn and stays within 1800 either way: F = 300 gives -1500,
          // F = -300 gives 1500.
          tf.escapement = turned ? (F <= 0 ? F + 1800 : F - 1800) : F;
          s.setFont(tf);
        }
        // A symbol size of 16 with a font height of -12 shown at -6 gives E = 8.
        const double E = Nearest(S * h / (ws.FontHeight ? ws.FontHeight : -1));
        double dx, dy;
        Label_Offset(turned, F, S, E, h, dx, dy);
        if (ws.DisplayMode == 0) {
          s.textOut(Nearest(x + dx), Nearest(y + dy), WaypointName[std::size_t(b)].trimmed());
        } else if (ws.DisplayMode == 2) {
          QString c = WaypointComment[std::size_t(b)];
          // The pair is replaced first, otherwise each carriage return would stay in the text.
          c.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
          s.textOut(Nearest(x + dx), Nearest(y + dy), c);
        } else if (ws.DisplayMode == 3) {
          const QString text = WaypointComment[std::size_t(b)];
          COLORREF border = 0;
          int bw = 1;
          const bool hasBorder = (ws.BoxFlags & 0x80) != 0;
          if (hasBorder) {
            // BoxFlags of 0xA3 mean a border (0x80) of width 2 (bits 4-5) in table colour 3 (bits
            // 0-3). Bit 0x40 is the grey shadow, drawn before the box so that the box covers most
            // of it.
            int ci = ws.BoxFlags & 15;
            border = ci <= 12 ? Palette(TrackColourTable[std::size_t(ci)]) : 0;
            bw = (ws.BoxFlags >> 4) & 3;
            if (bw == 0 || h > -7) bw = 1;
          }
          const int M = h > -7 ? 2 : 4;
          const COLORREF grey = RGBc(128, 128, 128), back = COLORREF(ws.BoxColour);
          const int align = ws.BoxShape & 3;
          if (!turned) {
            int l = Nearest(x), t = Nearest(y);
            QRect r = s.drawTextBox(QRect(l, t, 1, 1), align, text, true);
            // QRect's right and bottom name the last pixel inside, hence the added 1 here and the
            // 1 taken off again for drawing.
            int rr = r.right() + 1, bb = r.bottom() + 1;
            if (ws.BoxOpaque) {
              if (ws.BoxFlags & 0x40) Filled_Box(s, l + M + 2, t + M, rr + M + 2, bb + M, grey);
              Filled_Box(s, l - 2, t, rr + 2, bb, back);
            }
            if (hasBorder) Outline_Box(s, l - 2, t, rr + 2, bb, border, bw);
            s.drawTextBox(QRect(QPoint(l, t), QPoint(rr - 1, bb - 1)), align, text, false);
          } else {
            int l = Nearest(x), t = Nearest(y + dy);
            QRect r = s.drawTextBox(QRect(l, t, 1, 1), align, text, true);
            int rr = r.right() + 1, bb = r.bottom() + 1;
            const QString rev = Reverse_Text_Lines(text);
            // The measured box is mirrored to run left and up. With l = 100, d = 8 and rr = 160
            // the far edge becomes 56 and l then 116, so the width of 60 is kept.
            rr = 2 * l + 2 * d - rr;
            bb = 2 * t - bb;
            t = Nearest(S + y - (S - E) / 2);
            l = l + 2 * d;
            if (ws.BoxOpaque) {
              if (ws.BoxFlags & 0x40) Filled_Box(s, l - M - 2, t - M, rr - M - 2, bb - M, grey);
              Filled_Box(s, rr - 2, t, l + 2, bb, back);
            }
            if (hasBorder) Outline_Box(s, l + 2, t, rr - 2, bb, border, bw);
            t = Nearest(bb - h);
            const QStringList lines = QString(rev).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
            const int lh = s.textExtent(QStringLiteral("Ag")).height();
            for (int i = 0; i < lines.size(); ++i) s.textOut(l, t - i * lh, lines[i]);
          }
        }
        keptStyle = st;
        keptAngle = F;
      }
    }
    // The pause goes by waypoint number, drawn or not. Events handled here may set AbortRequested;
    // it is ignored while the window was minimized at the start.
    if (b % 500 == 0) {
      if (b < WaypointCount) {
        Let_Events_Run();
        s.refresh();
      }
      if (AbortRequested && !minimized) {
        SelectedPointCount = 0;
        SelectedWaypointCount = 0;
        aborted = true;
        break;
      }
    }
  }
  if (labels && keptStyle) s.setFont(fonts[std::size_t(keptStyle)]);

  if (!aborted && !AbortRequested && SelectedWaypointCount > 0) {
    for (std::int32_t k = 1; k <= SelectedWaypointCount && std::size_t(k) < SelectedWaypoints.size(); ++k) {
      const std::int32_t w = SelectedWaypoints[std::size_t(k)];
      // Numbers that no longer name a waypoint are passed over, and a single-waypoint call marks
      // just its own.
      if (w < 1 || w > WaypointCount || (index && w != index)) continue;
      int x, y;
      toPixel(w, 7, x, y);
      if (0 <= x && x <= W && 0 <= y && y <= H) {
        const int st = styleOf(w);
        const WaypointStyle* ws = st ? &WaypointStyles[std::size_t(st)] : nullptr;
        if (ws && ws->DisplayMode == 3) {
          const float h = heights[std::size_t(st)];
          if (h != 0) {
            x -= 4;
            const QString text = WaypointComment[std::size_t(w)].trimmed();
            FontSpec f = Waypoint_Font(*ws, h, 0);
            f.weight = ws->FontWeight == 700 ? 700 : 400;
            s.setFont(f);
            QRect r = s.drawTextBox(QRect(x, y, 1, 1), 0, text, true);
            s.setRop(R2_XORPEN);
            // XOR with white turns each colour into its opposite, yellow into blue, so the text
            // stays readable. Copy mode must be back before the outline, or its red would be mixed
            // with the ground too.
            Filled_Box(s, x, y, x + r.width() + 4, y + r.height(), RGBc(255, 255, 255));
            s.setRop(R2_COPYPEN);
            Outline_Box(s, x, y, x + r.width() + 4, y + r.height(), RGBc(255, 0, 0), 1);
          }
        } else {
          s.drawSymbol(x, y, Selection_Mark(), false, 0);
        }
      }
      if (k % 500 == 0) {
        Let_Events_Run();
        s.refresh();
        if (AbortRequested && !minimized) {
          SelectedPointCount = 0;
          SelectedWaypointCount = 0;
          break;
        }
      }
    }
  }
  // Font and scale go back to the caller's. The pen keeps its last colour but becomes solid and
  // one pixel wide; text colour and transparent ground stay as last set.
  s.setFont(savedFont);
  s.scale = saved;
  s.setPen(Pen{PS_SOLID, 1, s.pen().colour});
  s.setBrush(Brush{BS_NULL, 0, 0});
}
