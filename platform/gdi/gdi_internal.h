#pragma once
// What the drawing layer's own files share.

#include "platform/gdi/gdi.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QPrinter;

namespace gdi::detail {

struct Object {
  int type = 0;
  bool stock = false;
  explicit Object(int t) : type(t) {}
  virtual ~Object() = default;
};

struct PenObj : Object {
  int style = PS_SOLID, width = 1;
  COLORREF colour = 0;
  PenObj() : Object(OBJ_PEN) {}
};

struct BrushObj : Object {
  int style = BS_SOLID, hatch = 0;
  COLORREF colour = 0;
  BrushObj() : Object(OBJ_BRUSH) {}
};

struct FontObj : Object {
  LOGFONT lf;
  QFont font;  // without the escapement
  FontObj() : Object(OBJ_FONT) {}
};

struct BitmapObj : Object {
  QImage image;  // Format_Mono (1 bit), Format_Indexed8 (4 or 8 bits) or Format_RGB32
  int bitsPerPixel = 32;
  Handle selectedIn = 0;
  BitmapObj() : Object(OBJ_BITMAP) {}
};

struct RegionObj : Object {
  QRegion region;
  RegionObj() : Object(OBJ_REGION) {}
};

// One recorded call; objects are recorded by value in numbered slots.
struct MetaRecord {
  enum Op : std::uint8_t {
    CreatePen, CreateBrush, CreateFont, Select, SelectStock, Delete, SetTextColor, SetBkColor,
    SetBkMode, SetTextAlign, SetROP2, SetPolyFillMode, SetBrushOrg, MoveTo, LineTo, Polyline,
    Polygon, Rectangle, Ellipse, TextOut, SetPixel, FillRect, PatBlt, StretchBlt, TransparentBlt,
    ClipRegion, IntersectClip, ExcludeClip, SaveDC, RestoreDC
  };
  Op op = SaveDC;
  std::int32_t a[6] = {};
  std::vector<POINT> points;
  QString text;
  LOGFONT lf;
  QImage image;
  QRegion region;
  bool hasRegion = false;
};

struct MetaFileObj : Object {
  std::vector<MetaRecord> records;
  int slotCount = 0;
  QRect extent;  // union of what was drawn, recorded units
  QRect window;  // what a read file shows (its window), empty for a recording
  MetaFileObj() : Object(OBJ_METAFILE) {}
};

struct DcState {
  Handle pen = 0, brush = 0, font = 0, bitmap = 0;
  COLORREF textColour = 0, bkColour = 0xFFFFFF;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN, polyFill = ALTERNATE;
  unsigned textAlign = 0;
  POINT current, brushOrg;
  bool hasClip = false;
  QRegion clip;
};

struct DcObj : Object {
  enum Kind { Image, Memory, Printer, Meta } kind = Image;
  QImage* target = nullptr;   // Image
  QPrinter* printer = nullptr;
  bool inDoc = false, pageHasContent = false;
  DcState st;
  std::vector<DcState> saved;
  // Painting.
  std::unique_ptr<QPainter> painter;
  QImage surface;             // RGB32 copy of a mono or indexed bitmap being painted on
  bool onSurface = false;
  int appliedClip = -1, clipVersion = 0;
  // Recording.
  std::unique_ptr<MetaFileObj> meta;
  std::map<Handle, int> slotOf;
  DcObj() : Object(OBJ_DC) {}
};

Object* find(Handle h);
template <class T>
T* get(Handle h, int type) {
  Object* o = find(h);
  return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
DcObj* dcOf(Handle h);
Handle add(std::unique_ptr<Object> o);

// Plays the records on a device context (its state saved and restored around them).
void play(Handle dc, const MetaFileObj& mf);

// The writers of the two file formats.
bool writeWmf(const MetaFileObj& mf, const QString& path, RECT bounds, int inch);
bool writeEmf(const MetaFileObj& mf, const QString& path, RECT bounds, int dpi);

QFont makeFont(const LOGFONT& lf);
QImage hatchTile(int hatch, COLORREF colour, COLORREF bk, bool opaque);
inline QColor qcolour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace gdi::detail
