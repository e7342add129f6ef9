#pragma once
// The drawing layer shared by the program and libqlrmain: device contexts and drawing
// objects behind 32-bit integer handles, with the behaviour of the classic graphics
// device interface (aliased lines that leave out their last pixel, styled pens only at
// width 1, 8x8 hatches, opaque or transparent background, raster operations, fonts with
// escapement, monochrome masks), drawn through QPainter.
//
// Device contexts exist over a window's backing image, a bitmap (memory DC), a printer
// and a metafile recorder; a recorded metafile plays back on any device context and
// saves as a placeable WMF or an EMF.
//
// All calls are for one thread at a time (the user-interface thread).

#include <cstddef>
#include <cstdint>

class QImage;
class QPrinter;
class QString;

namespace gdi {

using Handle = std::int32_t;      // 0: none
using COLORREF = std::uint32_t;   // 0x00bbggrr

constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 255) | (COLORREF(g & 255) << 8) | (COLORREF(b & 255) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 255); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 255); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 255); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct POINT {
  std::int32_t x = 0, y = 0;
};
struct RECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct SIZE {
  std::int32_t cx = 0, cy = 0;
};

// Object types (GetObjectType).
enum : int { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_METADC = 4, OBJ_FONT = 6, OBJ_BITMAP = 7,
             OBJ_REGION = 8, OBJ_METAFILE = 9, OBJ_MEMDC = 10 };

// Pen styles.
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
             PS_INSIDEFRAME = 6 };
// Brush styles and hatches.
enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
             HS_DIAGCROSS = 5 };
// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Text alignment flags.
enum : unsigned { TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
                  TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };
// Binary raster operations of pens and brushes.
enum : int { R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT,
             R2_XORPEN, R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN, R2_COPYPEN,
             R2_MERGEPENNOT, R2_MERGEPEN, R2_WHITE };
// Ternary raster operations of blits.
enum : std::uint32_t {
  SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062 };
// Polygon fill modes.
enum : int { ALTERNATE = 1, WINDING = 2 };
// Region combination and results.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
// Stock objects.
enum : int { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
             NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13,
             DEFAULT_GUI_FONT = 17 };
// Device capabilities.
enum : int { TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
             PLANES = 14, NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90,
             PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113 };
enum : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };
enum : int { RC_BITBLT = 1, RC_STRETCHBLT = 0x800 };
// Fonts.
enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1 };
enum : int { NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4 };

// The logical font, byte for byte the 60-byte ANSI record that callers hand over.
struct LOGFONT {
  std::int32_t lfHeight = 0;       // < 0: character height, > 0: cell height, device units
  std::int32_t lfWidth = 0;        // 0: the face's own width
  std::int32_t lfEscapement = 0;   // tenths of a degree, anticlockwise
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  char lfFaceName[32] = {};        // Windows-1252, zero-padded
};
static_assert(sizeof(LOGFONT) == 60);

struct TEXTMETRIC {
  std::int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0,
               tmExternalLeading = 0, tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
};

struct BITMAP {
  std::int32_t bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  std::uint16_t bmPlanes = 1, bmBitsPixel = 0;
};

// ---- objects
Handle CreatePen(int style, int width, COLORREF colour);
Handle CreateSolidBrush(COLORREF colour);
Handle CreateHatchBrush(int hatch, COLORREF colour);
Handle CreateFontIndirect(const LOGFONT& font);
Handle GetStockObject(int index);
bool DeleteObject(Handle object);  // stock objects and objects still selected stay
int GetObjectType(Handle object);  // 0 for no such object
// Pens, brushes and fonts go into their slot and give the one they replace; a bitmap
// goes into a memory DC only; a region becomes the clip region (gives the region type).
Handle SelectObject(Handle dc, Handle object);
Handle GetCurrentObject(Handle dc, int type);

// ---- bitmaps
// bits: rows from the top, each row padded to 16 bits (as the format of the call has it);
// 1 bit per pixel (set = white) or 32 (0x00rrggbb). Null bits give a zero-filled bitmap.
Handle CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits);
Handle CreateCompatibleBitmap(Handle dc, int width, int height);
// An indexed bitmap (4 or 8 bits a pixel) with its palette: one byte a pixel index, rows
// from the top, no padding.
Handle CreateDIBSection(int width, int height, int bitsPerPixel, const COLORREF* palette,
                        int paletteCount, const std::uint8_t* indices);
Handle CreateBitmapFromImage(const QImage& image);
bool GetObject(Handle bitmap, BITMAP& out);
// Palette of an indexed bitmap; gives the number of entries written (at most room).
int GetDIBColorTable(Handle bitmap, int start, int room, COLORREF* out);
// Pixels of an indexed bitmap as one index byte a pixel, rows from the top; gives the
// number of bytes written (width x height) or 0 when it is not indexed or room is short.
int GetDIBits(Handle bitmap, std::uint8_t* out, int room);
// The bitmap's pixels as an image (for a window that paints them), a copy.
QImage BitmapImage(Handle bitmap);

// ---- device contexts
Handle CreateImageDC(QImage* target);        // a window's backing image, not owned
Handle CreateCompatibleDC(Handle dc);        // memory DC, a 1x1 monochrome bitmap selected
Handle CreatePrinterDC(QPrinter* printer);   // not owned
Handle CreateMetaFileDC();                   // records the calls
Handle CloseMetaFile(Handle metaDc);         // ends the recording, gives the metafile
bool PlayMetaFile(Handle dc, Handle metafile);
bool DeleteMetaFile(Handle metafile);
// Placeable WMF: bounds in the recorded units (empty: the recorded extent), inch = units
// an inch. EMF: bounds likewise, dpi the recorded units an inch.
bool SavePlaceableMetaFile(Handle metafile, const QString& path, RECT bounds, int inch);
bool SaveEnhMetaFile(Handle metafile, const QString& path, RECT bounds, int dpi);
RECT GetMetaFileBounds(Handle metafile);
// A placeable WMF (or a plain one) of the records our writer makes, as a metafile of
// this layer; other records are skipped and every length is checked. 0 when the bytes
// are not such a file. bounds: the header's box in recorded units (a plain file: its
// window), inch: units an inch (1440 for a plain file).
Handle ReadPlaceableMetaFile(const void* bytes, std::size_t size, RECT* bounds, int* inch);
// An enhanced metafile of the records our writer makes, likewise; inch from its frame.
Handle ReadEnhMetaFile(const void* bytes, std::size_t size, RECT* bounds, int* inch);
// Plays the metafile with its window (the bounds it was read with, or its recorded
// extent) stretched onto target, in the device context's units.
bool PlayMetaFileInRect(Handle dc, Handle metafile, const RECT& target);
bool DeleteDC(Handle dc);
int SaveDC(Handle dc);
bool RestoreDC(Handle dc, int saved);  // < 0: relative to the latest
// Printer documents.
int StartDoc(Handle dc, const QString& name);
int StartPage(Handle dc);
int EndPage(Handle dc);
int EndDoc(Handle dc);
// Ends pending painting, so that the images under the DCs may be read or shown.
void GdiFlush();
int GetDeviceCaps(Handle dc, int index);

// ---- state
COLORREF SetTextColor(Handle dc, COLORREF colour);
COLORREF GetTextColor(Handle dc);
COLORREF SetBkColor(Handle dc, COLORREF colour);
COLORREF GetBkColor(Handle dc);
int SetBkMode(Handle dc, int mode);
int GetBkMode(Handle dc);
unsigned SetTextAlign(Handle dc, unsigned align);
unsigned GetTextAlign(Handle dc);
int SetROP2(Handle dc, int rop);
int GetROP2(Handle dc);
int SetPolyFillMode(Handle dc, int mode);
bool SetBrushOrgEx(Handle dc, int x, int y, POINT* previous);

// ---- drawing
bool MoveToEx(Handle dc, int x, int y, POINT* previous);
bool LineTo(Handle dc, int x, int y);
bool Polyline(Handle dc, const POINT* points, int count);
bool Polygon(Handle dc, const POINT* points, int count);
// counts[i] points a part, one after the other in points; the polygons are filled as one
// shape under the fill mode. Not on metafile recorders (false).
bool PolyPolygon(Handle dc, const POINT* points, const int* counts, int polygons);
bool PolyPolyline(Handle dc, const POINT* points, const int* counts, int polylines);
bool Rectangle(Handle dc, int left, int top, int right, int bottom);
bool Ellipse(Handle dc, int left, int top, int right, int bottom);
bool FillRect(Handle dc, const RECT& rect, Handle brush);
COLORREF SetPixel(Handle dc, int x, int y, COLORREF colour);
COLORREF GetPixel(Handle dc, int x, int y);
bool PatBlt(Handle dc, int x, int y, int width, int height, std::uint32_t rop);
bool BitBlt(Handle dc, int x, int y, int width, int height, Handle source, int sx, int sy,
            std::uint32_t rop);
bool StretchBlt(Handle dc, int x, int y, int width, int height, Handle source, int sx, int sy,
                int sourceWidth, int sourceHeight, std::uint32_t rop);
// The source with pixels of one colour left out: the transparent symbol in one call,
// which also works on printers and metafiles.
bool TransparentBlt(Handle dc, int x, int y, int width, int height, Handle source, int sx, int sy,
                    int sourceWidth, int sourceHeight, COLORREF transparent);

// ---- text (bytes are Windows-1252)
bool TextOut(Handle dc, int x, int y, const char* text, int length);
bool TextOutW(Handle dc, int x, int y, const QString& text);
bool GetTextExtentPoint32(Handle dc, const char* text, int length, SIZE* size);
bool GetTextExtentPoint32W(Handle dc, const QString& text, SIZE* size);
bool GetTextMetrics(Handle dc, TEXTMETRIC* metrics);

// ---- regions and clipping
Handle CreateRectRgn(int left, int top, int right, int bottom);
Handle CreateEllipticRgn(int left, int top, int right, int bottom);
Handle CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(Handle destination, Handle a, Handle b, int mode);
int OffsetRgn(Handle region, int dx, int dy);
bool PtInRegion(Handle region, int x, int y);
int GetRgnBox(Handle region, RECT* box);
bool FillRgn(Handle dc, Handle region, Handle brush);
int SelectClipRgn(Handle dc, Handle region);  // 0: no clipping
int IntersectClipRect(Handle dc, int left, int top, int right, int bottom);
int ExcludeClipRect(Handle dc, int left, int top, int right, int bottom);
int GetClipBox(Handle dc, RECT* box);

// Number of live objects and DCs (for leak checks).
int ObjectCount();

}  // namespace gdi
