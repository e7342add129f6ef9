/*
 * Previews the printed map page by drawing the map layers into an image with the page's
 * proportions and painting that image in a modal dialog. Keys, toolbar, arrow pad and sliders
 * change the global view or print settings and then call Draw_Preview_Page; a new window size or
 * printer goes through Layout_Preview_Page, which makes a new image first. The drawing code works
 * on globals such as MapSurface and the view edges, so they are borrowed for a drawing and put
 * back after it. PreviewDrawing is non-zero meanwhile and makes most handlers return at once. On
 * closing, unload restores the view the dialog was opened with.
 */
#include "print/printpreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/data.h"
#include "core/extents.h"
#include "core/map_values.h"
#include "core/print_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "maptools/pan.h"
#include "platform/app/dialogs.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_setup.h"
#include "print/map_print.h"
#include "render/grid.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "vectormaps/projects.h"

using namespace render;

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// The page picture: shows the image the page is drawn into.
class PagePicture : public QWidget {
 public:
  // The image is not owned: the pointer leads to the dialog's page_ member, which is assigned in
  // place, so it stays valid when the page gets a new size.
  PagePicture(QWidget* parent, const QImage* image) : QWidget(parent), image_(image) {
    // With the focus here and no key handling of its own, key presses pass up to the dialog's
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Holds because paintEvent fills the whole rectangle itself, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image_->isNull()) p.drawImage(0, 0, *image_);
  }

 private:
  const QImage* image_;
};

// Twips of the main window's width (the screen surface), for the figure of the page.
double mainWidthTwips() {
  // Counts 15 twips to a pixel, so 800 pixels give 12000. Without a usable window the result is 0,
  // which callers must test for.
  const Surface* w = Window_Surface();
  return w && w->pixelWidth() > 0 ? w->pixelWidth() * 1440.0 / 96.0 : 0;
}

// Falls back to a fixed width when there is no printer or its page width is not yet known.
double pageTwips() { return PrinterAvailable && PrinterPageWidth > 0 ? PrinterPageWidth : 11904.0; }

void orderEdges() {
  if (ViewLatMin > ViewLatMax) std::swap(ViewLatMin, ViewLatMax);
  if (ViewLonMin > ViewLonMax) std::swap(ViewLonMin, ViewLonMax);
}

}  // namespace

// Brings the view to the proportions of MapSurface and recomputes the scale from it, so whoever
// calls this must have set MapSurface to the surface that should give the shape. Without a surface
// the proportions are taken as 1 to 1.
void Ajusta_Limites() {
  Surface* s = MapSurface;
  orderEdges();
  GridMode = 0;
  GridZoneText.clear();
  const double W = s ? s->pixelWidth() : 1, H = s ? s->pixelHeight() : 1;
  Fit_View_Aspect(float(W / std::max(1.0, H)), true, 0);
  Set_Page_Ground_Width();
  if (s) Set_Page_Scale(*s, ViewRotated == 1);
  // Kept because the width below is changed just for Calc_Scale and put back afterwards.
  const float width = ViewWidthMetres;
  if (PrintInScale) {
    const double main = mainWidthTwips();
    // With a main window of 17856 twips and a page of 11904, the ratio is 1.5 and 5000 metres
    // stand as 7500 during Calc_Scale.
    if (main > 0) ViewWidthMetres = float(ViewWidthMetres * main / pageTwips());
  }
  Calc_Scale(-1);
  ViewWidthMetres = width;
}

printpreview::printpreview(QWidget* owner, const PrintWatch* watch)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), watch_(watch) {
  setObjectName(QStringLiteral("printpreview"));
  setModal(true);
  setWindowTitle(txt(139));

  Toolbar1 = new QToolBar(this);
  struct Button {
    const char* key;
    QString text;
  } const buttons[] = {{"bt_config", txt(261) + QStringLiteral("...")},
                       {"bt_print", txt(136)},
                       {"bt_zoomin", txt(378)},
                       {"bt_zoomout", txt(379)},
                       {"bt_exit", txt(24)}};
  qsizetype longest = 0;
  // The captions are padded with blanks to the same number of characters, which evens out the
  // buttons.
  for (const Button& b : buttons) longest = std::max(longest, b.text.size());
  for (const Button& b : buttons) {
    QAction* a = Toolbar1->addAction(b.text.leftJustified(longest, u' '));
    const QString key = QString::fromLatin1(b.key);
    a->setObjectName(key);
    // The key is captured by value, as the table of buttons is gone once the constructor returns.
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
  }

  Frame1 = new QFrame(this);
  Frame1->setStyleSheet(QStringLiteral("background: #a0a0a0"));
  Shape1 = new QFrame(Frame1);
  Shape1->setStyleSheet(QStringLiteral("background: #808080"));
  Picture1 = new PagePicture(Frame1, &page_);

  Frame2 = new QWidget(this);
  auto* pad = new QGridLayout;
  const char* arrows[9] = {"\u25cf", "\u203a", "\u00bb", "\u2039", "\u00ab", "\u02c4", "\u02c4\u02c4", "\u02c5", "\u02c5\u02c5"};
  // Grid row and column for each arrow. Index 0 is the centre, then come near and far steps to the
  // right, left, up and down. Command2_Click relies on this order.
  const int places[9][2] = {{2, 2}, {2, 3}, {2, 4}, {2, 1}, {2, 0}, {1, 2}, {0, 2}, {3, 2}, {4, 2}};
  for (int i = 0; i < 9; ++i) {
    Command2[i] = new QPushButton(QString::fromUtf8(arrows[i]), Frame2);
    Command2[i]->setFixedSize(25, 25);
    // A click on the pad leaves the focus where it was, so the arrow keys go on working.
    Command2[i]->setFocusPolicy(Qt::NoFocus);
    pad->addWidget(Command2[i], places[i][0], places[i][1]);
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  Check7 = new QCheckBox(txt(380), Frame2);
  Label9 = new QLabel(txt(381), Frame2);
  Combo5 = new QComboBox(Frame2);
  for (int i = 1; i <= 10; ++i) Combo5->addItem(QString::number(i));
  Frame3 = new QGroupBox(txt(382), Frame2);
  Slider1 = new QSlider(Qt::Horizontal, Frame3);
  Slider2 = new QSlider(Qt::Vertical, Frame3);
  // Offsets around the middle: -50 to 50 on the sliders stands for 0 to 100 in the stored
  // corrections, with 50 as no shift.
  Slider1->setRange(-50, 50);
  Slider2->setRange(-50, 50);
  Slider2->setInvertedAppearance(true);  // the vertical slider grows downwards
  Label10[0] = new QLabel(Frame3);
  Label10[1] = new QLabel(Frame3);
  Command1 = new QPushButton(QStringLiteral("Reset"), Frame3);
  auto* g3 = new QGridLayout(Frame3);
  g3->addWidget(Slider2, 0, 0, 3, 1);
  g3->addWidget(Slider1, 0, 1);
  g3->addWidget(Label10[0], 1, 1);
  g3->addWidget(Label10[1], 2, 1);
  g3->addWidget(Command1, 3, 0, 1, 2);
  auto* side = new QVBoxLayout(Frame2);
  side->addLayout(pad);
  side->addWidget(Check7);
  side->addWidget(Label9);
  side->addWidget(Combo5);
  side->addWidget(Frame3);
  side->addStretch();

  Label1 = new QLabel(txt(383), this);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(QStringLiteral("color: red"));

  auto* middle = new QHBoxLayout;
  middle->addWidget(Frame1, 1);
  middle->addWidget(Frame2);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Toolbar1);
  all->addLayout(middle, 1);
  all->addWidget(Label1);
  setMinimumSize(9915 / 15, 7605 / 15);

  // Taken before the first layout, since zooming, panning and fitting change the live view; unload
  // writes these values back.
  savedLatMin_ = ViewLatMin, savedLatMax_ = ViewLatMax, savedLonMin_ = ViewLonMin, savedLonMax_ = ViewLonMax;
  savedWidth_ = ViewWidthMetres;
  ViewRotated = 0;
  Print_Library_Var(3, 0);

  PreviewDrawing = -1;  // the controls are set from code: no drawing yet
  // The list row is the width less one, so anything outside 1 to 10 is first turned into 1.
  if (PrinterLineWidth == 0) PrinterLineWidth = 1;
  if (PrinterLineWidth > 10) PrinterLineWidth = 1;
  Combo5->setCurrentIndex(PrinterLineWidth - 1);
  Check7->setChecked(PrintInScale != 0);
  Label10[0]->setText(QStringLiteral("Dx=") + QString::number(int(PrintCorrectionX) - 50));
  Label10[1]->setText(QStringLiteral("Dy=") + QString::number(int(PrintCorrectionY) - 50));
  Slider1->setValue(int(PrintCorrectionX) - 50);
  // Mirrors Slider2_Change: a correction of 60 shows Dy=10 and puts the slider at -10.
  Slider2->setValue(50 - int(PrintCorrectionY));
  PreviewDrawing = 0;

  // Connected once the controls hold their values, so setting them above calls no handler.
  connect(Check7, &QCheckBox::clicked, this, [this] { Check7_Click(); });
  connect(Combo5, &QComboBox::activated, this, [this] { Combo5_Click(); });
  connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
  connect(Slider2, &QSlider::valueChanged, this, [this] { Slider2_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  resize(900, 640);
  // Has to run before the layout, which chooses the page shape by PrinterAvailable.
  Check_Printer();
  // The dialog is not shown yet; activating the layout gives Frame1 its size, which
  // Layout_Preview_Page reads.
  layout()->activate();
  Layout_Preview_Page();
}

// Covers a window destroyed without going through done; after done, unload returns at once.
printpreview::~printpreview() { unload(); }

void printpreview::Check_Printer() { PrinterAvailable = printer::Printer().ReportsPage() ? -1 : 0; }

// Makes the page figure as large as the frame allows with a margin. A frame of 650 by 550 gives a
// side of 500; a printer page of 12000 by 16000 then becomes 375 by 500, and without a printer the
// figure is 357 by 500.
void printpreview::Layout_Preview_Page() {
  Shape1->hide();
  Picture1->hide();
  const int fw = std::max(60, Frame1->width()), fh = std::max(60, Frame1->height());
  int side = std::max(10, std::min(fw, fh) - 50);
  int w = side, h = side;
  if (PrinterAvailable) {
    const double pw = printer::Printer().Width(), ph = printer::Printer().Height();
    if (pw >= ph)
      h = std::max(1, int(std::lround(w * ph / pw)));
    else
      w = std::max(1, int(std::lround(h * pw / ph)));
  } else {
    w = std::max(1, int(std::lround(h * 210.0 / 294.0)));
  }
  const int left = (fw - w) / 2, top = (fh - h) / 2;
  Picture1->setGeometry(left, top, w, h);
  // The shadow has the size of the page, moved 3 pixels right and 3 up.
  Shape1->setGeometry(left + 3, top - 3, w, h);
  page_ = QImage(w, h, QImage::Format_RGB32);
  page_.fill(Qt::white);
  // The surface draws into page_, so a new image needs a new surface before anything is drawn.
  surface_ = std::make_unique<PainterSurface>(&page_);
  Shape1->show();
  Picture1->show();
  Draw_Preview_Page();
}

// First fits the view to the shape of the real page, then points MapSurface at the small picture
// and draws the layers from back to front. The globals it borrows are saved at the top and put
// back after the try block.
void printpreview::Draw_Preview_Page() {
  if (!surface_) return;
  Surface* const screen = MapSurface;
  const std::uint8_t lineWidth = PrinterLineWidth;
  // The picture is far smaller than the page, so lines are drawn thin here; the chosen width
  // returns at the end.
  PrinterLineWidth = 1;
  const float latMin = ViewLatMin, latMax = ViewLatMax, lonMin = ViewLonMin, lonMax = ViewLonMax;
  const std::int32_t figure = ScaleFigure;
  PreviewDrawing = -1;
  Print_Library_Var(4, 1);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Declared outside the try block: if a step throws while MapSurface points to this page, the
  // page still exists until MapSurface has been set back.
  std::unique_ptr<RecordingSurface> printerPage;
  try {
    PainterSurface& pic = *surface_;
    // Pixels to twips: 375 pixels at 96 dpi are 5625.
    PreviewPictureWidth = pic.pixelWidth() * 1440.0 / pic.dpiY();
    printer::PrinterObject& p = printer::Printer();
    if (PrinterAvailable) {
      // A picture of 96 dpi against a printer of 600 gives 0.16.
      PreviewPixelRatio = float(double(pic.dpiY()) / p.Resolution());
      PrinterPageWidth = p.Width();
      PrinterDpiY = p.Resolution();
      const QRect area = p.device().pageRect(QPrinter::DevicePixel).toRect();
      printerPage = std::make_unique<RecordingSurface>(std::max(1, area.width()), std::max(1, area.height()));
      // Stands in as MapSurface for the fit alone, so the view gets the printer's proportions and
      // not those of the rounded picture.
      MapSurface = printerPage.get();
      if (PrintInScale) Redim_Scale(0);
    } else {
      PreviewPixelRatio = 0.2666667f;
      MapSurface = &pic;
    }
    orderEdges();
    Fit_View_Aspect(float(double(MapSurface->pixelWidth()) / std::max(1, MapSurface->pixelHeight())), true, -1);
    Set_Page_Ground_Width();

    // From here on drawing goes to the picture, while the view keeps the edges fitted to the page.
    MapSurface = &pic;
    Set_Page_Scale(pic);
    pic.clear(0xFFFFFF);
    // Both counts restart with the drawing; the label step further down tests the points, so this
    // must come before the tracks and routes.
    VisiblePointCount = 0;
    VisibleWaypointCount = 0;
    pic.setPen(Pen{PS_SOLID, 1, 0});
    pic.setRop(R2_COPYPEN);

    if (LoadedMapCount > 0) {
      Print_Step(watch_, QStringLiteral("vector maps"));
      Draw_Vector_Maps();
    }
    // Worked out once, so that the widening before the images and the narrowing after the routes
    // go together: the width goes from 1 to 2 and back to 1.
    const bool wide = ShowMapImages && WideMapLines && ColourTracksByNumber;
    if (ShowMapImages) {
      Print_Step(watch_, QStringLiteral("map images"));
      if (wide && PrinterLineWidth < 2) PrinterLineWidth = std::uint8_t(PrinterLineWidth + 1);
      Draw_Image(0);
    }
    std::int32_t start = 1;
    const std::int32_t recording = RecordingMetafile;
    RecordingMetafile = 0;
    // Testing the first point is enough to know whether there are tracks, because they stand
    // before the routes; in the same way the last point tells whether there are routes.
    if (PointCount > 1 && PointOwner[1] < RouteOwnerBase && ShowTracks) {
      Print_Step(watch_, QStringLiteral("tracks"));
      Draw_Lines(start, 0);
    }
    if (PointCount >= 1 && PointOwner[size_t(PointCount)] > RouteOwnerBase && ShowRoutes) {
      Print_Step(watch_, QStringLiteral("routes"));
      // When start is not on a route point, the first one is sought backwards from the end. With
      // 40 track points and 10 route points, start goes from 50 down to 41.
      if (start < 1 || start > PointCount || PointOwner[size_t(start)] < RouteOwnerBase) {
        PointOwner[0] = 0;
        start = PointCount;
        while (start > 1 && PointOwner[size_t(start - 1)] >= RouteOwnerBase) --start;
      }
      Draw_Routes(start, 0);
    }
    RecordingMetafile = recording;
    if (wide) PrinterLineWidth = std::uint8_t(std::max(1, PrinterLineWidth - 1));
    if (ShowTrackLabels && VisiblePointCount > 0) {
      Print_Step(watch_, QStringLiteral("track labels"));
      Draw_Labels();
    }
    if (ShowWaypoints && WaypointCount > 0) {
      Print_Step(watch_, QStringLiteral("waypoints"));
      Imprime_Waypoints();
    }
    if (ShowScaleBar) {
      Print_Step(watch_, QStringLiteral("scale bar"));
      const std::uint8_t dark = DarkBackground;
      // The page is white whatever the screen's background, so the flag is off for the scale bar.
      // The inner catch puts it back before passing the error on.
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
      Print_Step(watch_, QStringLiteral("grid"));
      if (PrinterLineWidth == 0) PrinterLineWidth = 1;
      pic.setPen(Pen{PS_SOLID, PrinterLineWidth, COLORREF(GridColor)});
      Grad(0);
    }
  } catch (const std::exception& e) {
    // A PrintFailure brings its own description; other exceptions are shown by their what text.
    const auto* f = dynamic_cast<const PrintFailure*>(&e);
    Msg_Box(f ? f->description : QString::fromStdString(e.what()), MsgStyle::OkOnly, QString());
    // The scale figure goes back only after a failure. After a complete drawing the new figure
    // stays, and the zoom methods compare against it.
    ScaleFigure = figure;
  }
  surface_->flush();
  // Reached after a complete drawing and after a caught error alike. Putting the edges back keeps
  // the page fit from adding up over repeated redraws.
  ViewLatMin = latMin, ViewLatMax = latMax, ViewLonMin = lonMin, ViewLonMax = lonMax;
  MapSurface = screen;
  PreviewDrawing = 0;
  Print_Library_Var(4, 0);
  PrinterLineWidth = lineWidth;
  QApplication::restoreOverrideCursor();
  ++drawn_;
  Picture1->update();
}

// Narrows the view in up to three passes and stops once the scale figure has dropped below its
// starting value, as a single pass may not change it. When the span is too small a pass changes
// nothing, and the page is still redrawn at the end.
void printpreview::Zoom_Preview_In() {
  if (PreviewDrawing) return;
  const std::int32_t kept = ScaleFigure;
  for (int pass = 0; pass < 3 && ScaleFigure >= kept; ++pass) {
    const double latSpan = double(ViewLatMax) - ViewLatMin, lonSpan = double(ViewLonMax) - ViewLonMin;
    if (latSpan <= 0.0005 || lonSpan <= 0.0005) continue;
    // Unlike the test above, this leaves without a redraw. It sets wider minimum spans for
    // longitudes beyond 100 degrees and for UTM coordinates.
    if ((std::fabs(ViewLonMax) > 100 && std::fabs(ViewLonMin) > 100 && lonSpan < 0.002) ||
        (latSpan < 0.001 && CoordinateFormat == QLatin1String("UTM")))
      return;
    // The second edge is computed from the first one already moved, and 0.83333 evens this out: 0
    // to 10 becomes about 1.667 to 8.333, the same cut on both sides. Swapping the two lines would
    // make the view drift.
    ViewLatMin = float(ViewLatMin + (double(ViewLatMax) - ViewLatMin) * 0.2 * 0.83333);
    ViewLatMax = float(ViewLatMax - (double(ViewLatMax) - ViewLatMin) * 0.2);
    ViewLonMin = float(ViewLonMin + (double(ViewLonMax) - ViewLonMin) * 0.2 * 0.83333);
    ViewLonMax = float(ViewLonMax - (double(ViewLonMax) - ViewLonMin) * 0.2);
    Ajusta_Limites();
    Print_Step(watch_, QStringLiteral("zoom pass"));
  }
  Draw_Preview_Page();
}

void printpreview::Zoom_Preview_Out() {
  if (PreviewDrawing) return;
  const std::int32_t kept = ScaleFigure;
  for (int pass = 0; pass < 3 && ScaleFigure <= kept; ++pass) {
    // Once an edge has reached these bounds the view is not widened further, and the remaining
    // passes do nothing.
    if (!(ViewLonMin > -200 && ViewLonMax < 200 && ViewLatMin > -90 && ViewLatMax < 90)) continue;
    // Here too the factor makes up for the edge moved first: 0 to 10 grows to -2 and then, from a
    // span of 12, to 12.
    ViewLatMin = float(ViewLatMin - (double(ViewLatMax) - ViewLatMin) * 0.2);
    ViewLatMax = float(ViewLatMax + (double(ViewLatMax) - ViewLatMin) * 0.2 * 0.83333);
    ViewLonMin = float(ViewLonMin - (double(ViewLonMax) - ViewLonMin) * 0.2);
    ViewLonMax = float(ViewLonMax + (double(ViewLonMax) - ViewLonMin) * 0.2 * 0.83333);
    Ajusta_Limites();
    Print_Step(watch_, QStringLiteral("zoom pass"));
  }
  Draw_Preview_Page();
}

void printpreview::Fit_Preview_To_Data() {
  if (PreviewDrawing || !surface_) return;
  Surface* const screen = MapSurface;
  // The picture lends its proportions to the fit. The former surface returns before the drawing,
  // which saves and restores MapSurface on its own.
  MapSurface = surface_.get();
  Fit_View_To_Data();
  Ajusta_Limites();
  MapSurface = screen;
  Draw_Preview_Page();
}

// Takes the key codes that keyPressEvent translates to. Page Up, minus and F3 zoom out; Page Down,
// plus and F2 zoom in; F4 fits the data.
void printpreview::Form_KeyDown(int key) {
  if (PreviewDrawing) return;
  bool redraw = false;
  switch (key) {
    case 27: done(QDialog::Rejected); break;
    case 33: case 109: case 114: Zoom_Preview_Out(); break;
    case 34: case 107: case 113: Zoom_Preview_In(); break;
    // The page is redrawn whatever Pan_View leaves in redraw.
    case 37: Pan_View(0, redraw), Draw_Preview_Page(); break;
    case 38: Pan_View(2, redraw), Draw_Preview_Page(); break;
    case 39: Pan_View(1, redraw), Draw_Preview_Page(); break;
    case 40: Pan_View(3, redraw), Draw_Preview_Page(); break;
    case 115: Fit_Preview_To_Data(); break;
    default: break;
  }
}

void printpreview::keyPressEvent(QKeyEvent* e) {
  static const std::pair<int, int> keys[] = {
      {Qt::Key_Escape, 27}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38},
      {Qt::Key_Right, 39},  {Qt::Key_Down, 40},   {Qt::Key_Plus, 107},    {Qt::Key_Minus, 109}, {Qt::Key_F2, 113},
      {Qt::Key_F3, 114},    {Qt::Key_F4, 115}};
  for (const auto& [qt, code] : keys)
    if (e->key() == qt) {
      // A listed key counts as handled even when Form_KeyDown ignores it during a drawing; other
      // keys keep their usual dialog meaning.
      Form_KeyDown(code);
      return;
    }
  QDialog::keyPressEvent(e);
}

void printpreview::Toolbar1_ButtonClick(const QString& key) {
  if (PreviewDrawing) return;
  if (key == QLatin1String("bt_config")) {
    if (Config_Impressora()) Check_Printer();
    // The layout is redone even when the set-up was not accepted; the printer is checked again
    // only if it was.
    Layout_Preview_Page();
    Picture1->setFocus();
  } else if (key == QLatin1String("bt_print")) {
    // A printer takes the page at once; a page to a file first asks where, as the File menu's
    // print does, and the preview then follows what the set-up may have changed.
    const bool toFile = printer::Printer().device().outputFormat() == QPrinter::PdfFormat;
    Imprime(toFile ? -1 : 0, 0, watch_);
    // Uses the answer read before printing, since the set-up may be different by now.
    if (toFile) {
      Check_Printer();
      Layout_Preview_Page();
    }
    Picture1->setFocus();
  } else if (key == QLatin1String("bt_zoomin")) {
    Zoom_Preview_In();
  } else if (key == QLatin1String("bt_zoomout")) {
    Zoom_Preview_Out();
  } else if (key == QLatin1String("bt_exit")) {
    done(QDialog::Accepted);
  }
}

void printpreview::Command2_Click(int index) {
  if (PreviewDrawing) return;
  if (index == 0) {
    Fit_Preview_To_Data();
    Draw_Preview_Page();
    return;
  }
  // Pan codes by button index. The near steps use the same codes as the arrow keys, and a far step
  // is the near code plus 6: right is 1 and 7, left 0 and 6. The first entry is not reached, as
  // index 0 has returned above.
  static const std::uint8_t codes[9] = {0, 1, 7, 0, 6, 2, 8, 3, 9};
  bool redraw = false;
  Pan_View(codes[index], redraw);
  Draw_Preview_Page();
}

void printpreview::Command1_Click() {
  if (PreviewDrawing || (PrintCorrectionX == 50 && PrintCorrectionY == 50)) return;
  // Holds back the redraw that each slider would cause, so the reset draws the page once.
  PreviewDrawing = -1;
  Slider1->setValue(0);
  Slider2->setValue(0);
  PrintCorrectionX = PrintCorrectionY = 50;
  // Called directly because setValue gives no signal when the slider already stands at 0; the
  // labels are then refreshed in either case.
  Slider1_Change();
  Slider2_Change();
  PreviewDrawing = 0;
  Print_Library_Var(4, 0);
  Draw_Preview_Page();
}

void printpreview::Check7_Click() {
  if (PreviewDrawing) return;
  PrintInScale = Check7->isChecked() ? -1 : 0;
  Draw_Preview_Page();
}

// No redraw is needed, as the preview draws with its own thin lines and not with the chosen width.
// With no row selected, the clamp turns 0 into 1.
void printpreview::Combo5_Click() {
  PrinterLineWidth = std::uint8_t(std::clamp(Combo5->currentIndex() + 1, 1, 10));
  Print_Library_Var(9, PrinterLineWidth);
}

void printpreview::Slider1_Change() {
  PrintCorrectionX = std::uint8_t(std::clamp(Slider1->value() + 50, 0, 100));
  Label10[0]->setText(QStringLiteral("Dx=") + QString::number(Slider1->value()));
  if (!PreviewDrawing) Draw_Preview_Page();
}

void printpreview::Slider2_Change() {
  // The slider runs against the correction: a value of 20 stores 30 and shows Dy=-20.
  PrintCorrectionY = std::uint8_t(std::clamp(50 - Slider2->value(), 0, 100));
  Label10[1]->setText(QStringLiteral("Dy=") + QString::number(int(PrintCorrectionY) - 50));
  if (!PreviewDrawing) Draw_Preview_Page();
}

void printpreview::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (PreviewDrawing) return;
  // Gives Frame1 its new size before the page is laid out in it.
  if (layout()) layout()->activate();
  Layout_Preview_Page();
  Picture1->setFocus();
}

void printpreview::done(int result) {
  // Closing is refused during a drawing, when MapSurface and the view edges are on loan.
  if (PreviewDrawing) return;
  unload();
  QDialog::done(result);
}

void printpreview::unload() {
  // Runs once, from done or from the destructor. A second run would write the saved view over
  // changes made since the dialog closed.
  if (unloaded_) return;
  unloaded_ = true;
  ViewLatMin = savedLatMin_, ViewLatMax = savedLatMax_, ViewLonMin = savedLonMin_, ViewLonMax = savedLonMax_;
  ViewWidthMetres = savedWidth_;
  // Must come before Ajusta_Limites, which takes its proportions from MapSurface; the view is thus
  // fitted to the main window again and not to the page.
  MapSurface = Window_Surface() ? Window_Surface() : MapSurface;
  Ajusta_Limites();
  PreviewDrawing = 0;
  Print_Library_Var(4, 0);
}

void Show_Print_Preview() {
  printpreview window(QApplication::activeWindow());
  Current_Dialogs().Modal_Window(window);
}
