// Georeferenced map images under the data, and the frames of the image catalog.

#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "render/geometry.h"
#include "render/layers.h"
#include "core/image_values.h"
#include "render/render_state.h"
#include "core/variables.h"

using namespace render;

namespace {

// Places map pictures and catalog frames on MapSurface by their west and north edges and their
// sizes in degrees. Draw_Image puts a gray box in place of a tiny picture and clips and stretches
// the others, while Draw_Catalog_Frames draws hatched boxes for the same view. Both switch the
// surface to degrees through Degree_Scale as they go and put the caller's scale back at the end.
constexpr COLORREF kGrayText = RGBc(109, 109, 109);

// Left and top take the view edges that fall on pixel 0. A view of 10 to 12 east and 45 to 46
// north gives {10, 46, 2, -1}, and when turned {12, 45, -2, 1}, so the signs carry the rotation.
void Degree_Scale(Surface& s) {
  if (ViewRotated == 1)
    s.scale = UserScale{ViewLonMax, ViewLatMin, double(ViewLonMin) - ViewLonMax, double(ViewLatMax) - ViewLatMin};
  else
    s.scale = UserScale{ViewLonMin, ViewLatMax, double(ViewLonMax) - ViewLonMin, double(ViewLatMin) - ViewLatMax};
}

// A turned view swaps the corners, so they are sorted here. The added pixel keeps a box whose
// corners round to the same pixel from having no extent.
void Box(Surface& s, double x1, double y1, double x2, double y2) {
  int X1 = Nearest(s.toPixelX(x1)), Y1 = Nearest(s.toPixelY(y1)), X2 = Nearest(s.toPixelX(x2)), Y2 = Nearest(s.toPixelY(y2));
  s.rectangle(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1);
}

}  // namespace

void Draw_Image(std::uint8_t flag) {
  if (!MapSurface) return;
  Surface& s = *MapSurface;
  const UserScale saved = s.scale;
  const double latSpan = double(ViewLatMax) - ViewLatMin, lonSpan = double(ViewLonMax) - ViewLonMin;
  // Flag 0 drops the current image, so the single-image case below needs a nonzero flag. That case
  // clears f, and the dragging switches then cannot hide the image being modified.
  if (flag == 0) CurrentImage = 0;
  int from = 1, to = ImageCount;
  std::uint8_t f = flag;
  if (CurrentImage && ImageModifyMode) { from = to = CurrentImage; f = 0; }
  for (int i = from; i <= to; ++i) {
    if (i < 1 || std::size_t(i) >= ImagePicture.size()) break;
    const Map_Picture& pic = ImagePicture[std::size_t(i)];
    if (pic.isNull()) continue;
    const bool vector = pic.kind() == Map_Picture::Metafile;
    if (f == 1 && !(vector ? ShowMetafileWhileDragging : ShowRasterWhileDragging)) continue;
    const double west = ImageWest[std::size_t(i)], north = ImageNorth[std::size_t(i)];
    const double iw = ImageWidth[std::size_t(i)], ih = ImageHeight[std::size_t(i)];
    if (!(west <= ViewLonMax && west + iw >= ViewLonMin && north - ih <= ViewLatMax && north >= ViewLatMin)) continue;
    if (iw <= 0 || ih <= 0) continue;
    // Below 1/56 of the view's width or 1/40 of its height a box stands for the picture. In a view
    // 56 degrees wide, a picture of 0.5 by 0.25 degrees and 800 by 400 pixels gets a box of 0.56
    // by 0.28.
    if (lonSpan / 56 >= iw || latSpan / 40 >= ih) {
      Degree_Scale(s);
      double mw = lonSpan / 100, mh = lonSpan / 100 * pic.height() / std::max(1, pic.width());
      double bw = iw, bh = ih;
      if (mw > iw && mh > ih) { bw = mw; bh = mh; }
      s.setRop(R2_COPYPEN);
      s.setPen(Pen{PS_SOLID, 1, 0});
      s.setBrush(Brush{BS_SOLID, 0, kGrayText});
      Box(s, west, north, west + bw, north - bh);
      s.setBrush(Brush{BS_NULL, 0, 0});
      continue;
    }
    if (latSpan / ih < 0.01 || lonSpan / iw < 0.01) continue;
    s.setRop(R2_COPYPEN);
    double x = west, y = north, w = iw, h = ih;
    bool gridRect = false;
    if (GridMode) {
      // An earlier picture in this loop may have left the degree scale set, and grid coordinates
      // need the caller's.
      s.scale = saved;
      double nN = north, eW = west, sS = north - ih, eE = west + iw;
      QString z1, z2;
      Geo_To_Grid(nN, eW, z1);
      Geo_To_Grid(sS, eE, z2);
      // Geo_To_Grid has turned the corners into grid coordinates in place. They share one
      // rectangle only within a single zone; otherwise the picture is placed in degrees.
      if (z1 == z2 && z1 != QLatin1String("---")) {
        x = eW; y = nN; w = std::fabs(eE - eW); h = std::fabs(nN - sS);
        gridRect = true;
      }
    }
    if (!gridRect) Degree_Scale(s);
    double X = s.lengthToPixelsX(x - s.scale.left), Y = s.lengthToPixelsY(y - s.scale.top);
    double Wd = s.lengthToPixelsX(w), Hd = s.lengthToPixelsY(-h);
    double sx = 0, sy = 0, sw = pic.width(), sh = pic.height();
    const double cw = s.pixelWidth(), ch = s.pixelHeight();
    if (Wd > 0) {
      // What is cut off the target is cut off the source in proportion. With X -100, Wd 400 and sw
      // 800, 200 source pixels go, leaving X 0, Wd 300 and sw 600.
      if (X < 0) { double c = -X * sw / Wd; sx += c; sw -= c; Wd += X; X = 0; }
      if (X + Wd > cw) { double k = (cw - X) / Wd; sw *= k; Wd = cw - X; }
    } else {
      // With a negative width X is the right edge, where the picture's west side lies, so sx grows
      // from there.
      if (X > cw) { double c = (X - cw) * sw / -Wd; sx += c; sw -= c; Wd += X - cw; X = cw; }
      if (X + Wd < 0) { double k = -X / Wd; sw *= k; Wd = -X; }
    }
    if (Hd > 0) {
      if (Y < 0) { double c = -Y * sh / Hd; sy += c; sh -= c; Hd += Y; Y = 0; }
      if (Y + Hd > ch) { double k = (ch - Y) / Hd; sh *= k; Hd = ch - Y; }
    } else {
      if (Y > ch) { double c = (Y - ch) * sh / -Hd; sy += c; sh -= c; Hd += Y - ch; Y = ch; }
      if (Y + Hd < 0) { double k = -Y / Hd; sh *= k; Hd = -Y; }
    }
    // A picture wholly off the surface ends here: X -500, Wd 400 and sw 800 cut 1000 source pixels
    // and leave sw at -200.
    if (sw <= 0 || sh <= 0 || Wd == 0 || Hd == 0) continue;
    if (vector) {
      // Never mixed: a metafile picture is drawn over what lies under it.
      s.drawMetafile(QRectF(X, Y, Wd, Hd), *pic.metafile, QSizeF(pic.size()), QRectF(sx, sy, sw, sh));
      continue;
    }
    QRectF target(X, Y, Wd, Hd);
    // The source rectangle is counted in the mirrored picture, so its offset is taken from the
    // opposite side.
    s.drawImage(target.normalized(), (Wd < 0 || Hd < 0) ? pic.mirrored(Wd < 0, Hd < 0) : static_cast<const QImage&>(pic),
                QRectF(Wd < 0 ? pic.width() - sx - sw : sx, Hd < 0 ? pic.height() - sy - sh : sy, sw, sh),
                MixImages != 0);
  }
  s.scale = saved;
}

void Draw_Catalog_Frames() {
  if (!MapSurface || CatalogCount <= 0) return;
  Surface& s = *MapSurface;
  s.setRop(R2_COPYPEN);
  const UserScale saved = s.scale;
  const double latSpan = double(ViewLatMax) - ViewLatMin, lonSpan = double(ViewLonMax) - ViewLonMin;
  for (std::int32_t i = 1; i <= CatalogCount && std::size_t(i) < CatalogWest.size(); ++i) {
    const COLORREF c = Table_Colour(i);
    const double west = CatalogWest[std::size_t(i)], north = CatalogNorth[std::size_t(i)];
    const double w = CatalogWidth[std::size_t(i)], h = CatalogHeight[std::size_t(i)];
    if (!(west <= ViewLonMax && west + w >= ViewLonMin && north - h <= ViewLatMax && north >= ViewLatMin)) continue;
    // The same limits as in Draw_Image. The mark is 1/100 of the view's width and keeps the
    // frame's proportions, or is square in degrees when w is not positive.
    const bool small = lonSpan / 56 >= w || latSpan / 40 >= h;
    double x1 = west, y1 = north, x2, y2;
    if (small) {
      x2 = west + lonSpan / 100;
      y2 = north - lonSpan / 100 * (w > 0 ? h / w : 1);
    } else {
      // A large frame is cut to the view, so its edges stay visible when the view lies inside it.
      x1 = std::max<double>(west, ViewLonMin);
      y1 = std::min<double>(north, ViewLatMax);
      x2 = std::min<double>(west + w, ViewLonMax);
      y2 = std::max<double>(north - h, ViewLatMin);
    }
    Degree_Scale(s);
    s.setPen(Pen{PS_SOLID, 1, c});
    s.setBrush(Brush{BS_HATCHED, HS_DIAGCROSS, c});
    Box(s, x1, y1, x2, y2);
    if (!small) {
      s.setBrush(Brush{BS_HATCHED, HS_HORIZONTAL, c});
      Box(s, x1, y1, x2, y2);
    }
  }
  s.setBrush(Brush{BS_NULL, 0, 0});
  s.scale = saved;
}
