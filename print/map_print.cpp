/*
 * Prints the map by pointing the global MapSurface at a printer page and running the layer
 * routines one after another, from the maps at the bottom to the grid on top. Those routines take
 * view edges, grid mode and pen width from globals, so Imprime snapshots the view first and puts
 * it back at the end. Errors, a cancelled set-up and the user's abort all travel as exceptions to
 * one clean-up path. The page surface draws on the device context and must be gone before the
 * context is ended or deleted.
 */
#include "print/map_print.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <memory>

#include "core/data.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/live_state.h"
#include "core/map_values.h"
#include "core/print_state.h"
#include "core/program_state.h"
#include "core/long_operation.h"
#include "core/status_panels.h"
#include "core/variables.h"
#include "platform/app/dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_setup.h"
#include "render/gdi_surface.h"
#include "render/geometry.h"
#include "render/grid.h"
#include "render/layers.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "vectormaps/projects.h"

using namespace render;

// Accepts both a null watch and one with no function set.
void Print_Step(const PrintWatch* watch, const QString& step) {
  if (watch && watch->step) watch->step(step);
}

void Print_Library_Var(std::int16_t number, std::int32_t value) {
  try {
    qlrlib::LoadSystemVars(number, value);
  } catch (const std::exception&) {
    // Without the library there is nothing to tell.
  }
}

// Height is south minus north and so negative, because latitude grows upwards and pixels
// downwards. Longitudes 20..23 and latitudes 10..12 give origin (20, 12), width 3, height -2;
// turned gives origin (23, 10), width -3, height 2, which is half a turn.
void Set_Page_Scale(Surface& s, bool turned) {
  double l = ViewLonMin, t = ViewLatMax, r = ViewLonMax, b = ViewLatMin;
  if (GridMode) {
    // Geo_To_Grid overwrites its arguments, latitude with northing and longitude with easting, so
    // it works on copies and the view stays in degrees.
    double nSW = ViewLatMin, eSW = ViewLonMin, nNE = ViewLatMax, eNE = ViewLonMax;
    QString z;
    Geo_To_Grid(nSW, eSW, z);
    Geo_To_Grid(nNE, eNE, z);
    l = eSW, t = nNE, r = eNE, b = nSW;
  }
  if (turned) std::swap(l, r), std::swap(t, b);
  s.scale = UserScale{l, t, r - l, b - t};
  // A view without extent gets a tiny one of the usual sign, as drawing code divides by these
  // values.
  if (s.scale.width == 0) s.scale.width = 1e-9;
  if (s.scale.height == 0) s.scale.height = -1e-9;
}

void Set_Page_Ground_Width() {
  if (GridMode) {
    double nNE = ViewLatMax, eNE = ViewLonMax, nSW = ViewLatMin, eSW = ViewLonMin;
    QString z;
    Geo_To_Grid(nNE, eNE, z);
    Geo_To_Grid(nSW, eSW, z);
    ViewWidthMetres = float(eNE - eSW);
  } else {
    // The middle latitude stands for the whole view, since a degree of longitude shortens towards
    // the poles. Widening to double comes before the sum.
    const double mid = (double(ViewLatMin) + ViewLatMax) / 2;
    ViewWidthMetres = float(Sphere_Distance(ViewLonMin, mid, ViewLonMax, mid));
  }
}

namespace {

// The view state a printout changes, put back on every path.
struct KeptView {
  // The initialisers take the snapshot at construction, so the object must be made before anything
  // changes the view.
  float latMin = ViewLatMin, latMax = ViewLatMax, lonMin = ViewLonMin, lonMax = ViewLonMax;
  float width = ViewWidthMetres;
  std::int32_t scaleFigure = ScaleFigure;
  std::int16_t gridMode = GridMode;
  QString zone = GridZoneText;
  void restore(bool withScale) const {
    ViewLatMin = latMin, ViewLatMax = latMax, ViewLonMin = lonMin, ViewLonMax = lonMax;
    ViewWidthMetres = width;
    GridMode = gridMode;
    GridZoneText = zone;
    // The library is told the restored grid mode too, so that it agrees with the global.
    Print_Library_Var(2, GridMode);
    if (withScale) ScaleFigure = scaleFigure;
  }
};

// While the track layer lets window events run, Esc stops the page and no other input
// reaches the program, so nothing can start a redraw or a command on the printer's page.
class TrackLayerEvents : public QObject {
 public:
  // The old flags are saved by the initialisers before the body overwrites them. A filter on the
  // application object sees events for all its widgets.
  TrackLayerEvents() : drawing(::DrawingInProgress), windowDrawing(WindowDrawingInProgress) {
    ::DrawingInProgress = WindowDrawingInProgress = -1;
    if (qApp) qApp->installEventFilter(this);
  }
  ~TrackLayerEvents() override {
    if (qApp) qApp->removeEventFilter(this);
    ::DrawingInProgress = drawing;
    WindowDrawingInProgress = windowDrawing;
  }
  TrackLayerEvents(const TrackLayerEvents&) = delete;
  TrackLayerEvents& operator=(const TrackLayerEvents&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        // Only raises the flag; Imprime looks at it once the track layer has returned.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) AbortRequested = -1;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::Close:
        // A close event starts out accepted, so swallowing it without ignore() would still let the
        // window close.
        e->ignore();
        return true;
      default:
        // Other events, such as painting and timers, go through.
        return false;
    }
  }

 private:
  std::int16_t drawing, windowDrawing;
};

void orderEdges() {
  if (ViewLatMin > ViewLatMax) std::swap(ViewLatMin, ViewLatMax);
  if (ViewLonMin > ViewLonMax) std::swap(ViewLonMin, ViewLonMax);
}

}  // namespace

bool Imprime(std::int16_t askSetup, std::int16_t redrawOnFailure, const PrintWatch* watch) {
  printer::PrinterObject& p = printer::Printer();
  // Taken before the first change below; restored after success and failure alike.
  const KeptView kept;
  const int orientation = p.Orientation();
  Surface* const screen = MapSurface;
  const std::int32_t screenDc = 0;  // the window draws without a device context of the layer
  gdi::Handle dc = 0;
  std::unique_ptr<GdiSurface> page;
  bool sent = false;
  int number = 0;
  QString description;

  try {
    if (PrinterLineWidth == 0) PrinterLineWidth = 1;
    PrintingInProgress = -1;
    Print_Library_Var(5, 1);
    // Cancelling the set-up takes the failure path with 32755, which shows no message.
    if (askSetup && !Config_Impressora()) throw PrintFailure(32755, QString());
    Long_Operation().Set_Busy(true);
    Status_Panels().Set_Panel_Picture(2, 1004);

    if (!p.ReportsPage()) throw PrintFailure(482, QStringLiteral("The printer reports no page size."));
    if (!p.BeginJob()) throw PrintFailure(482, p.LastError());
    dc = gdi::CreatePrinterDC(&p.device());
    if (!dc || !gdi::StartDoc(dc, QStringLiteral("qlr")))
      throw PrintFailure(482, QStringLiteral("The printer could not start the document."));
    // A surface of at least one pixel each way, even for an empty page rectangle.
    const QRect area = p.device().pageRect(QPrinter::DevicePixel).toRect();
    page = std::make_unique<GdiSurface>(dc, std::max(1, area.width()), std::max(1, area.height()));
    PrinterPageWidth = p.Width();
    PrinterDpiY = p.Resolution();
    MapSurface = page.get();
    Print_Library_Var(6, std::int32_t(dc));

    if (PrintInScale) Redim_Scale(0);
    orderEdges();
    Fit_View_Aspect(float(p.Width() / p.Height()), true, -1);
    if (LiveSource) {
      GridMode = 0;
      GridZoneText.clear();
    }
    // Has to follow the scaling and fitting above, which settle the final edges and grid mode.
    Set_Page_Ground_Width();

    MapSurface = page.get();
    Print_Library_Var(6, std::int32_t(dc));
    Set_Page_Scale(*page);
    page->setPen(Pen{PS_SOLID, 1, 0});
    page->setRop(R2_COPYPEN);

    // Wider lines need a map underneath as well as both line settings. Vector maps are drawn
    // before the width goes up, so they keep the plain one.
    const bool wide = (ShowMapImages || LoadedMapCount > 0) && ColourTracksByNumber && WideMapLines;
    if (LoadedMapCount > 0) {
      Print_Step(watch, QStringLiteral("vector maps"));
      Draw_Vector_Maps();
    }
    if (wide) {
      Print_Step(watch, QStringLiteral("wider lines on"));
      PrinterLineWidth = std::uint8_t(PrinterLineWidth + 1);
    }
    if (ShowMapImages) {
      Print_Step(watch, QStringLiteral("map images"));
      Draw_Image(0);
    }
    if (wide) {
      Print_Step(watch, QStringLiteral("pen width 2"));
      page->setPen(Pen{PS_SOLID, 2, page->pen().colour});
    }
    std::int32_t start = 1;
    // Tracks precede routes, so the first point tells whether there are any tracks.
    if (PointCount > 1 && PointOwner[1] < RouteOwnerBase && ShowTracks) {
      Print_Step(watch, QStringLiteral("tracks"));
      const std::int32_t recording = RecordingMetafile;
      RecordingMetafile = 0;
      {
        // Lives only for this block, so input works again before the abort is looked at.
        const TrackLayerEvents events;
        Draw_Lines(start, 0);
      }
      RecordingMetafile = recording;
      if (AbortRequested) {
        // The abort ends this page only; the map's own redraw must not see it.
        AbortRequested = 0;
        SelectedPointCount = 0;
        // Number 0 ends the page without a message box.
        throw PrintFailure(0, QString());
      }
    }
    if (PointCount >= 1 && PointOwner[size_t(PointCount)] > RouteOwnerBase && ShowRoutes) {
      Print_Step(watch, QStringLiteral("routes"));
      // If start does not point at a route point after the track layer, the first one is found by
      // walking back from the end: with 10 points and routes from 8 on, start becomes 8.
      if (start < 1 || start > PointCount || PointOwner[size_t(start)] < RouteOwnerBase) {
        PointOwner[0] = 0;
        start = PointCount;
        while (start > 1 && PointOwner[size_t(start - 1)] >= RouteOwnerBase) --start;
      }
      const std::int32_t recording = RecordingMetafile;
      RecordingMetafile = 0;
      Draw_Routes(start, 0);
      RecordingMetafile = recording;
    }
    if (wide) {
      Print_Step(watch, QStringLiteral("wider lines off"));
      PrinterLineWidth = std::uint8_t(std::max(1, PrinterLineWidth - 1));
    }
    if (ShowTrackLabels && VisiblePointCount > 0) {
      Print_Step(watch, QStringLiteral("track labels"));
      Draw_Labels();
    }
    if (ShowWaypoints && WaypointCount > 0) {
      Print_Step(watch, QStringLiteral("waypoints"));
      Imprime_Waypoints();
    }
    if (ShowScaleBar) {
      Print_Step(watch, QStringLiteral("scale bar"));
      const std::uint8_t dark = DarkBackground;
      // Cleared so the scale bar is drawn for light paper, and put back even when drawing throws.
      DarkBackground = 0;
      try {
        Draw_Scale(0);
      } catch (...) {
        DarkBackground = dark;
        throw;
      }
      DarkBackground = dark;
    }
    if (ShowGrid) {
      Print_Step(watch, QStringLiteral("grid"));
      if (PrinterLineWidth == 0) PrinterLineWidth = 1;
      page->setPen(Pen{PS_SOLID, PrinterLineWidth, COLORREF(GridColor)});
      page->setTextColour(COLORREF(GridColor));
      Grad(0);
    }

    Long_Operation().Set_Busy(false);
    Map_View().Restore_Pointer();
    page.reset();
    gdi::EndDoc(dc);
    p.MarkDrawn();
    if (!p.EndDoc()) throw PrintFailure(482, p.LastError());
    // Set only after EndDoc succeeded, so each failure before it leads to the clean-up below.
    sent = true;
  } catch (const PrintFailure& f) {
    // This handler must stand before the general one: PrintFailure is a std::exception too, and
    // its number would be lost there.
    number = f.number;
    description = f.description;
  } catch (const std::exception& e) {
    number = 5;
    description = QString::fromStdString(e.what());
  }

  if (!sent) {
    page.reset();
    // An abort or a cancelled set-up is the user's own doing and needs no message.
    if (number != 0 && number != 32755)
      Msg_Box(description.isEmpty() ? QStringLiteral("The page could not be printed.") : description,
              MsgStyle::OkOnly, QString());
    // On a real printer the job is aborted before EndDoc, so a half-drawn page is not finished as
    // a normal one.
    if (dc && p.device().outputFormat() == QPrinter::NativeFormat && p.InJob()) p.device().abort();
    if (dc) gdi::EndDoc(dc);
    p.KillDoc();
    Long_Operation().Set_Busy(false);
    Map_View().Restore_Pointer();
  }
  if (dc) gdi::DeleteDC(dc);
  // After a sent page ScaleFigure keeps the value the printout gave it; after a failure the old
  // one returns.
  kept.restore(!sent);
  MapSurface = screen;
  Print_Library_Var(6, screenDc);
  Status_Panels().Set_Panel_Picture(2, 0);
  PrintingInProgress = 0;
  Print_Library_Var(5, 0);
  if (sent) p.SetOrientation(orientation);
  if (!sent && redrawOnFailure) {
    Print_Step(watch, QStringLiteral("redraw"));
    // Comes last, when MapSurface and the view are the window's again.
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
  return sent;
}
