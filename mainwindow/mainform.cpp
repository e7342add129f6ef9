#include "mainwindow/mainform.h"
#include "mainwindow/command_line.h"
#include "qlr_version.h"

#include "files/open_dispatch.h"
#include "editing/reverse_reorder.h"
#include "maptools/drawing.h"
#include "images/images.h"
#include "settings/coordinate_fields.h"
#include "files/save_dispatch.h"
#include "settings/store.h"
#include "vectormaps/projects.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QSerialPort>

#include "platform/serial.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "tracker/console/tracker2.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/firstgen/tracker1.h"
#include "receivers/serial_link.h"
#include <QStackedLayout>
#include <QSvgRenderer>
#include <QThread>
#include <QStatusBar>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/coordinates.h"
#include "navigation/navigation.h"
#include "core/library.h"
#include "render/layers.h"
#include "render/map_view.h"
#include "core/extents.h"
#include "files/file_hooks.h"
#include "formats/common/file_messages.h"
#include "core/trackops.h"
#include "navigation/painel.h"
#include "core/platform_routines.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "mainwindow/about.h"
#include "mainwindow/mwheel.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/print_state.h"
#include "core/variables.h"
#include "tracker/transfers/remote_console.h"
#include "profile/profile_data.h"
#include "profile/profile_window.h"
#include "tracker/transfers/receive_handler.h"
#include "mainwindow/serialrelay.h"
#include "mainwindow/toolbars.h"
#include "maptools/figures.h"
#include "maptools/mouse.h"
#include "maptools/setup.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "core/map_tools_state.h"
#include "maptools/zoom.h"
#include "platform/app/events.h"
#include "platform/app/dialogs.h"
#include "platform/app/plain_text.h"
#include "render/render_state.h"
#include "tracker/protocol/status.h"
#include "tools/datefilter.h"
#include "tools/topographic.h"
#include "print/install.h"
#include "tools/rotate.h"
#include "tools/find.h"
#include "table/install.h"


MainForm* MainFormRef = nullptr;

namespace {

const QString kTitle = QStringLiteral("GPS Quillorant");
const QString kVersion = QStringLiteral(QLR_PROGRAM_VERSION);
double g_screenWidthTwips = 0;

QColor colourOf(int32_t colorref) {
  return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// The splash picture: our own artwork, scaled to the version labels' layout.
// Drawn by Qt's SVG renderer itself, not through an image plugin that a release may leave out.
QPixmap splashPicture() {
  QSvgRenderer svg(QStringLiteral(":/pictures/splash.svg"));
  if (svg.isValid() && !svg.defaultSize().isEmpty()) {
    QPixmap pm(svg.defaultSize());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p);
    return pm;
  }
  QPixmap fallback(480, 300);
  fallback.fill(QColor(0x1f, 0x4e, 0x79));
  return fallback;
}


// The width a text of digits takes at most: every digit as wide as the widest one.
int widestDigits(const QFontMetrics& fm, QString text) {
  QChar widest = u'0';
  for (char d = '1'; d <= '9'; ++d)
    if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widest)) widest = QChar(d);
  for (QChar& c : text)
    if (c.isDigit()) c = widest;
  return fm.horizontalAdvance(text);
}

}  // namespace


double Screen_Width_Twips() {
  if (g_screenWidthTwips > 0) return g_screenWidthTwips;
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? Pixels_To_Twips(s->geometry().width()) : 15360;
}
void Set_Screen_Width_Twips(double twips) { g_screenWidthTwips = twips; }

// ---------------------------------------------------------------------------------------------
// Map area

MapArea::MapArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MapArea"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumSize(50, 50);
}

void MapArea::clearSurface() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  releasePainter(false);  // before the image it paints on may be replaced
  if (surface_.size() != size) {
    surface_ = QImage(size, QImage::Format_RGB32);
    overlay_ = QImage(size, QImage::Format_RGB32);
  }
  surface_.fill(colourOf(MapBackColor));
  clearOverlay();
}

namespace {

// With QLR_PRINT_WHEN_DRAWN set, the map prints "drawn" and the number of track points on
// standard output at its first paint after the file named on the command line was read and
// drawn: the start-up benchmark times the program up to that picture. It also prints
// "painted", the points listed, the map's size and its view at the first paint after each
// full redraw, which the window benchmark times its gestures up to.
bool g_printAtNextPaint = false;

// The map's pixels of a rectangle with the overlay's figures XORed in.
QImage composed(const QImage& map, const QImage& overlay, const QRect& area) {
  QImage out = map.copy(area);
  if (overlay.size() != map.size()) return out;
  // Every paint of the map passes here: the sizes are taken once, not at every pixel.
  const int width = out.width(), height = out.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* figure = reinterpret_cast<const QRgb*>(overlay.constScanLine(area.top() + y)) + area.left();
    for (int x = 0; x < width; ++x) row[x] ^= figure[x] & 0x00FFFFFFu;
  }
  return out;
}

}  // namespace

void MapArea::clearFigures() {
  releasePainter(false);
  clearOverlay();
}

void MapArea::clearOverlay() {
  // Through the surface that draws the figures, which then knows that none is left.
  render::PainterSurface* s = render::Window_Surface();
  if (s && s->xorOverlay() == &overlay_)
    s->clearOverlay();
  else
    overlay_.fill(0);
}

bool MapArea::figuresShown() const {
  const render::PainterSurface* s = render::Window_Surface();
  return !s || s->xorOverlay() != &overlay_ || s->overlayDrawn();
}

QImage MapArea::shown() const { return composed(surface_, overlay_, surface_.rect()); }

void MapArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (surface_.isNull()) {
    p.fillRect(rect(), colourOf(MapBackColor));
    return;
  }
  // What is drawn so far, figures included, reaches the screen.
  releasePainter(false);
  const QRect area = e->rect() & surface_.rect();
  // Grown before its redraw (the window manager's resize is painted at once): the new room
  // shows the map's ground until the picture comes.
  for (const QRect& room : QRegion(e->rect()).subtracted(surface_.rect())) p.fillRect(room, colourOf(MapBackColor));
  if (!area.isEmpty()) {
    // Without figures the map goes to the screen as it is, uncopied.
    if (figuresShown())
      p.drawImage(area.topLeft(), composed(surface_, overlay_, area));
    else
      p.drawImage(area.topLeft(), surface_, area);
  }
  if (g_printAtNextPaint) {
    g_printAtNextPaint = false;
    std::printf("drawn %d\n", int(PointCount));
    std::fflush(stdout);
  }
  if (printRedrawAtPaint_) {
    printRedrawAtPaint_ = false;
    std::printf("painted %d %dx%d %.9g %.9g %.9g %.9g\n", int(VisiblePointCount), surface_.width(), surface_.height(),
                double(ViewLonMin), double(ViewLatMin), double(ViewLonMax), double(ViewLatMax));
    std::fflush(stdout);
  }
}

void MapArea::redrawEnded() {
  static const bool print = qEnvironmentVariableIsSet("QLR_PRINT_WHEN_DRAWN");
  if (print) printRedrawAtPaint_ = true;
}

void MapArea::resizeEvent(QResizeEvent*) { emit resized(); }

namespace {

// The mouse event's button and Shift/Ctrl/Alt bits, and its position in map units.
int16_t buttonOf(Qt::MouseButton b) {
  return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}
int16_t buttonsOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton) ? 1 : (b & Qt::RightButton) ? 2 : (b & Qt::MiddleButton) ? 4 : 0;
}
int16_t shiftOf(const QMouseEvent* e) {
  int16_t s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= 1;
  if (e->modifiers() & Qt::ControlModifier) s |= 2;
  if (e->modifiers() & Qt::AltModifier) s |= 4;
  return s;
}
bool mapUnits(const QMouseEvent* e, double& x, double& y) {
  return maptools::Pixel_To_Form(e->position().x(), e->position().y(), x, y);
}

}  // namespace

void MapArea::mousePressEvent(QMouseEvent* e) {
  double x = 0, y = 0;
  if (mapUnits(e, x, y)) Map_MouseDown(buttonOf(e->button()), shiftOf(e), x, y);
  update();
}

void MapArea::mouseMoveEvent(QMouseEvent* e) {
  double x = 0, y = 0;
  if (mapUnits(e, x, y)) Map_MouseMove(buttonsOf(e->buttons()), shiftOf(e), x, y);
  update();
}

void MapArea::mouseReleaseEvent(QMouseEvent* e) {
  double x = 0, y = 0;
  if (mapUnits(e, x, y)) Map_MouseUp(buttonOf(e->button()), shiftOf(e), x, y);
  update();
}

void MapArea::mouseDoubleClickEvent(QMouseEvent*) {
  // The second press of a double click is no press of its own: its release is ignored.
  Map_DblClick();
}

// ---------------------------------------------------------------------------------------------
// Creation and load

MainForm::MainForm() {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString());
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(Toolbar_Picture(35));  // the earth globe
  Map = new MapArea(this);
  setCentralWidget(Map);
  Toolbar1 = new KeyedToolBar(QStringLiteral("Toolbar1"), this);
  Toolbar2 = new KeyedToolBar(QStringLiteral("Toolbar2"), this);
  Toolbar3 = new KeyedToolBar(QStringLiteral("Toolbar3"), this);
  Toolbar4 = new KeyedToolBar(QStringLiteral("Toolbar4"), this);
  for (KeyedToolBar* bar : {Toolbar1, Toolbar2, Toolbar3, Toolbar4}) {
    bar->setIconSize(QSize(24, 24));
    bar->onClick = [this](KeyedToolBar* b, int position, const QString& key, int entry) {
      // The professional bar's two image tools go to the drawing tools untouched.
      const bool imageTool = b == Toolbar3 && (key == QLatin1String("bt_clipmap") || key == QLatin1String("bt_rotatemap"));
      if ((b == Toolbar1 || b == Toolbar3) && !imageTool) Close_Search_Combos();
      // Choosing an entry of a choice drop-down makes it the button's face.
      uint8_t* choice = b == Toolbar3 && entry > 0 ? Toolbar_Choice(position) : nullptr;
      if (choice) {
        *choice = static_cast<uint8_t>(entry);
        Apply_Toolbar_Choices(*this);
      }
      Dispatch(key, b == Toolbar1   ? CommandSource::Toolbar1
                    : b == Toolbar2 ? CommandSource::Toolbar2
                    : b == Toolbar3 ? CommandSource::Toolbar3
                                    : CommandSource::Toolbar4);
    };
  }
  addToolBar(Qt::TopToolBarArea, Toolbar1);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, Toolbar2);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, Toolbar3);
  addToolBar(Qt::LeftToolBarArea, Toolbar4);
  Toolbar4->installEventFilter(this);

  Build_Menus();
  Create_Toolbar_Buttons(*this);
  for (int i = 1; i <= Toolbar4->count(); ++i)
    if (QToolButton* w = Toolbar4->button(i).widget) w->installEventFilter(this);
  Build_Search_Widgets();
  Build_Status_Bar();
  Install_Map_Tools();

  PictOutdoor = new QLabel(Map);
  PictOutdoor->setObjectName(QStringLiteral("PictOutdoor"));
  PictOutdoor->setPixmap(splashPicture());
  PictOutdoor->adjustSize();
  PictOutdoor->installEventFilter(this);
  PictLabel2 = new QLabel(PictOutdoor);
  PictLabel1 = new QLabel(PictOutdoor);
  PictLabel1->setObjectName(QStringLiteral("PictLabel1"));
  PictLabel2->setObjectName(QStringLiteral("PictLabel2"));
  PictLabel1->installEventFilter(this);
  for (QLabel* l : {PictLabel1, PictLabel2}) {
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(15.75);
    f.setBold(true);
    l->setFont(f);
  }
  PictLabel1->setStyleSheet(QStringLiteral("color: #FFFFC0; background: transparent;"));
  PictLabel2->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));

  Timer1.setInterval(300);
  Timer2.setInterval(500);
  Timer3.setInterval(2000);
  Timer3.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, [] { Run_Navigation_Tick(); });
  connect(&Timer2, &QTimer::timeout, this, [] { Tip_Timer_Tick(); });
  connect(&Timer3, &QTimer::timeout, this, [this] { Hide_Splash(); });
  Timer3.start();  // counts from the window's creation

  MWheel1 = new MWheel(this);
  connect(MWheel1, &MWheel::WheelScroll, this, [](int16_t, int16_t rotation, float, float) {
    if (WindowDrawingInProgress) return;
    Wheel_Turned(rotation);
  });
  MSComm1 = new MSComm(this);
  connect(MSComm1, &MSComm::OnComm, this, [](int event) { MSComm1_OnComm(event); });
  Set_Main_Serial(MSComm1);

  redrawTimer_.setSingleShot(true);
  redrawTimer_.setInterval(0);
  connect(&redrawTimer_, &QTimer::timeout, this, [] { render::Map_View().Redraw(render::RedrawKind::Full); });
  connect(Map, &MapArea::resized, this, [this] {
    if (PictOutdoor->isVisible()) Show_Splash();  // stays in the middle while the window settles
    if (started_ && Toolbar1->isEnabled()) redrawTimer_.start();
  });

  Form_Load();
}

MainForm::~MainForm() {
  if (MainFormRef == this) MainFormRef = nullptr;
  if (Main_Serial() == MSComm1) Set_Main_Serial(nullptr);
}

void MainForm::Build_Search_Widgets() {
  auto makeRun = [this](int first, int last, QComboBox*& combo, QLineEdit*& back, const char* name) {
    auto* holder = new QWidget(Toolbar2);
    auto* stack = new QStackedLayout(holder);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    back = new QLineEdit(holder);
    back->setObjectName(QString::fromLatin1(name) + "_back");
    back->setReadOnly(true);
    back->setEnabled(false);
    combo = new QComboBox(holder);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEnabled(false);
    combo->setVisible(false);
    stack->addWidget(combo);
    stack->addWidget(back);
    const int room = (last - first + 1) * Twips_To_Pixels(420);
    holder->setFixedWidth(room);
    holder->setProperty("room", room);
    Toolbar2->setSpacerWidget(first, holder);
    for (int i = first + 1; i <= last; ++i) Toolbar2->setButtonVisible(i, false);
  };
  makeRun(3, 5, Combo3, Combo3_back, "Combo3");
  makeRun(8, 14, Combo2, Combo2_back, "Combo2");
  makeRun(18, 24, Combo1, Combo1_back, "Combo1");
  // The lists drop down under their boxes, 20 entries at a time, scrolled to the current one.
  // A style's menu-like pop-up would show the whole list over the box instead, the entry that
  // happens to lie under the pointer highlighted rather than the current one.
  for (QComboBox* c : {Combo1, Combo2, Combo3}) {
    c->setMaxVisibleItems(20);
    c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  }
  Combo3->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  // Coordinate read-out after "ShowCoord".
  auto* readout = new QWidget(Toolbar2);
  readout->setObjectName(QStringLiteral("Readout"));
  auto* row = new QHBoxLayout(readout);
  row->setContentsMargins(4, 0, 0, 0);
  row->setSpacing(2);
  auto frame = [readout](const char* name) {
    auto* g = new QGroupBox(readout);
    g->setObjectName(QString::fromLatin1(name));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(3, 0, 3, 0);
    auto* value = new QLabel(g);
    value->setObjectName(QString::fromLatin1(name) + "_value");
    value->setTextFormat(Qt::PlainText);  // coordinates and a zone name, never markup
    l->addWidget(value);
    return g;
  };
  Frame3 = frame("Frame3");
  Frame1 = frame("Frame1");
  Frame2 = frame("Frame2");
  row->addWidget(Frame3);
  row->addWidget(Frame2);
  row->addWidget(Frame1);
  Toolbar2->addWidget(readout);
}

void MainForm::Build_Status_Bar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  setStatusBar(StatusBar1);
  Panels.assign(11, nullptr);
  const int widths[11] = {0, 1400, 2600, 500, 1300, 1300, 700, 700, 900, 700, 1500};  // twips
  for (int i = 1; i <= 10; ++i) {
    auto* l = new QLabel(StatusBar1);
    l->setObjectName(QStringLiteral("Panel%1").arg(i));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);  // datum, grid and map class names come from their files
    l->setMinimumWidth(Twips_To_Pixels(widths[i]));
    l->setContentsMargins(3, 0, 3, 0);
    l->installEventFilter(this);
    if (i == 5)
      StatusBar1->addWidget(l, 1);
    else
      StatusBar1->addWidget(l);
    Panels[i] = l;
  }
  Panels[3]->setVisible(false);
  ProgressBar1 = new QProgressBar(Panels[3]);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setVisible(false);
  StatusBar1->setVisible(false);
}

void MainForm::Fit_Scale_Box() {
  // The scale list's longest entry shows whole in the box; the designed room is the least.
  QWidget* holder = Combo3->parentWidget();
  holder->setFixedWidth(std::max(holder->property("room").toInt(), Combo3->sizeHint().width()));
}

void MainForm::Form_Load() {
  MainFormRef = this;
  // Window size.
  if (MainWindowMaximized) {
    setWindowState(Qt::WindowMaximized);
  } else {
    setWindowState(Qt::WindowNoState);
    resize(Twips_To_Pixels(MainWindowWidth), Twips_To_Pixels(MainWindowHeight));
  }
  setMinimumSize(Twips_To_Pixels(3000), Twips_To_Pixels(3000));
  Show_Splash();
  if (WheelZoom) {
    MWheel1->set_hWndCapture(Map);
    MWheel1->EnableWheel();
  }
  Load_Toolbar_Images(*this);

  // Language menu: of languages with the same English name only the first is offered.
  const int languages = std::min<int>(LanguageCount, 8);
  for (int i = languages; i >= 1; --i) {
    mnulang[i]->setVisible(true);
    mnulang[i]->setText(LanguageMenuNames.size() > size_t(i) ? LanguageMenuNames[size_t(i)] : QString());
    for (int j = i + 1; j <= languages; ++j) {
      if (LanguageNames.size() > size_t(j) &&
          LanguageNames[size_t(i)].compare(LanguageNames[size_t(j)], Qt::CaseInsensitive) == 0) {
        mnulang[j]->setVisible(false);
        if (CurrentLanguage == j) CurrentLanguage = static_cast<uint8_t>(i);
      }
    }
  }
  if (CurrentLanguage >= 1 && CurrentLanguage <= 8 && mnulang[CurrentLanguage]->isVisible())
    mnulang[CurrentLanguage]->setChecked(true);

  Set_Menu_Captions();
  const int panelTips[10] = {0, 279, 0, 280, 281, 282, 283, 284, 285, 286};
  for (int i = 1; i <= 9; ++i)
    if (panelTips[i]) Panels[i]->setToolTip(UI_Text(panelTips[i]));
  Set_Toolbar_Texts(*this);

  DataModified = 0;
  ShowMapImages = 0;
  ImageModifyMode = 0;
  TrackListChanged = -1;
  WaypointListChanged = -1;
  CurrentFileName.clear();
  GridMode = 0;
  GridZoneText.clear();
  Load_System_Vars(2, GridMode);

  // Narrow screens get the one zoom-tools button instead of the four zoom buttons.
  const bool narrow = Screen_Width_Twips() < 11000;
  for (int i : {9, 10, 11, 12, 18}) Toolbar1->setButtonVisible(i, !narrow);
  Toolbar1->setButtonVisible(13, narrow);
  Apply_Toolbar_Choices(*this);

  Menu(QStringLiteral("mnulength1"))->setVisible(false);
  Menu(QStringLiteral("s28"))->setVisible(true);
  Menu(QStringLiteral("mnu_expandzone2"))->setVisible(true);

  // Paths. The current folder is left alone: a relative path on the command line keeps
  // meaning the folder the program was started in.
  if (AutoSaveFile.isEmpty()) AutoSaveFile = Program_Autosave_File();
  QString folder = Create_Temp_Folder();
  TempMapPath = folder + QStringLiteral("/tmp_map");
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  TempFolder = folder;

  NavMoveMode = 0;
  LiveTrailCount = 0;
  SimulationMode = 0;
  Menu(QStringLiteral("mnu_propmap"))->setVisible(false);
  Menu(QStringLiteral("vtoolbar1"))->setChecked(true);

  // Track colours by number; light yellow would vanish on the white background.
  TrackColourTable = {6, 9, 12, 10, 2, 13, 1, 4, 14, 11, 5, 0, 15};
  if (MapBackColor == 0xFFFFFF) TrackColourTable[8] = 6;
  PrintingInProgress = 0;
  Load_System_Vars(5, 0);
  Fit_View_To_Data();

  Toolbar4->setValue(2, true);
  SnapMode = -1;
  Menu(QStringLiteral("mnu_draw_snap"))->setChecked(true);
  if (DrawSnap) {
    Toolbar4->setValue(3, true);
    Menu(QStringLiteral("mnu_draw_snap1"))->setChecked(true);
  }
  Menu(QStringLiteral("mnusnapmap"))->setChecked(MapSnap != 0);
  Menu(QStringLiteral("mnu3dbuttons"))->setChecked(Buttons3D != 0);
  Set_Toolbar_Style(*this);

  Toolbar1->setValue(15, TrueGridOption != 0);
  const bool grid = CoordinateFormat == QLatin1String("UTM");
  Toolbar1->setButtonVisible(15, grid);
  Toolbar1->setButtonVisible(16, grid);
  Toolbar1->setValue(10, MagnifyMode != 0);
  Toolbar4->setValue(4, DrawOpenWindow != 0);
  Menu(QStringLiteral("mnu_draw_open_window"))->setChecked(DrawOpenWindow != 0);
  Toolbar4->setValue(5, DrawRotate != 0);
  Menu(QStringLiteral("mnu_draw_rotate"))->setChecked(DrawRotate != 0);
  Toolbar2->setValue(15, MapGrayScale != 0);
  Menu(QStringLiteral("mnugrayscalemap"))->setChecked(MapGrayScale != 0);

  const std::pair<const char*, int16_t> viewChecks[] = {
      {"vwaypoint", ShowWaypoints}, {"vtrack", ShowTracks},         {"vroute", ShowRoutes},
      {"vicon", ShowWaypointLabels}, {"mnutrklabels", ShowTrackLabels}, {"grade", ShowGrid},
      {"mnuscala", ShowScaleBar}};
  for (const auto& [name, on] : viewChecks)
    if (on) Menu(QString::fromLatin1(name))->setChecked(true);

  StatusBar1->setVisible(Menu(QStringLiteral("vstatusbar"))->isChecked());
  Show_Coordinate_Panels();  // the redraw's own, so the start shows the grid's name too
  setWindowTitle(QString());
  started_ = false;
  ImperialUnits = 0;
  for (int n : {62, 63, 64, 65})
    if (LengthUnitName == UI_Text(n)) ImperialUnits = -1;
  Fill_Scale_List();
  Fill_Map_Project_List(*Combo2);
  Panels[2]->setToolTip(Plain_Tool_Tip(Panels[2]->text()));
  if (HoverTipFlags & 1) Timer2.start();
  ProfileWindowOpen = 0;
  NavigationConsoleOpen = 0;
  RemoteConsoleOpen = 0;
}

// ---------------------------------------------------------------------------------------------
// Activation

void MainForm::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
  if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

void MainForm::Form_Activate() {
  if (!started_) {
    started_ = true;
    setWindowTitle(kTitle);
    QString path = Command_Line();
    if (!path.isEmpty()) {
      if (path.startsWith(QLatin1Char('"'))) {
        path.chop(1);
        path.remove(0, 1);
      }
      const QString named = path.isEmpty() ? QString() : QDir(Start_Folder()).absoluteFilePath(path);
      path = named.isEmpty() ? QString() : Get_Long_Path(named);
      // A file the user named that is not there, or a folder, is said so; the empty map follows.
      if (!named.isEmpty() && path.isEmpty()) {
        Show_File_Error(named + QLatin1Char(' ') + (UIText.size() > 1327 ? UIText[1327] : QStringLiteral("not found!")));
      } else if (!path.isEmpty() && !QFileInfo(path).isFile()) {
        Show_Message(10, QString());
        path.clear();
      }
    }
    if (!path.isEmpty()) {
      firstPictureWaits_ = true;
      Open_Data_File(OpenRequest{{path}, true}, true);
      firstPictureWaits_ = false;
      if (qEnvironmentVariableIsSet("QLR_PRINT_WHEN_DRAWN")) {
        g_printAtNextPaint = true;
        Map->update();
      }
    } else {
      render::Map_View().Redraw(render::RedrawKind::Full);
    }
  }
  Layout_Readouts();
  Close_Search_Combos();
  if (ToolArmed && CurrentTool != Tool::Line) Mouse_Caneta_AbortDraw();
  PreviewDrawing = 0;
  Load_System_Vars(4, 0);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void MainForm::closeEvent(QCloseEvent* e) {
  if (unloaded_ || !Form_Unload()) {
    e->accept();
  } else {
    e->ignore();
  }
}

bool MainForm::Form_Unload(bool attended) {
  if (LiveSource != 0) {
    if (!SimulationMode && attended) {
      Show_Message(62, QString());
      return true;
    }
    Stop_Navigation();
    Toolbar1->update();
  }
  if (!Toolbar1->isEnabled() && attended) return true;
  if (!attended) {
    Save_Work_Unattended();
  } else if ((PointCount > 0 || WaypointCount > 0 || ImageCount > 0) && DataModified) {
    const int answer = Show_Message(20, CurrentFileName);
    // The session ended while the question was up: that close has done everything.
    if (unloaded_) return false;
    if (answer == MsgAnswer::Yes) {
      // A save that fails or is cancelled keeps the window and the data.
      if (!Save_Data_File(true, SaveMode::AsIs)) return true;
    } else if (answer != MsgAnswer::No) {
      render::Map_View().Redraw(render::RedrawKind::Full);
      return true;
    }
  }
  if (WheelZoom) MWheel1->DisableWheel();
  Save_Settings();
  Remove_Folder(TempFolder);
  if (ResetSettingsOnExit) Reset_Settings_At_Exit();
  unloaded_ = true;
  Timer1.stop();
  Timer2.stop();
  Timer3.stop();
  return false;
}

void MainForm::Save_Work_Unattended() {
  if ((PointCount > 0 || WaypointCount > 0 || ImageCount > 0) && DataModified) Save_Autosave();
}

void MainForm::End_Session() {
  if (unloaded_) return;
  // A long operation stops at its next look at the abort flags; it gets a few seconds, as a
  // session manager waits that long, and then the close goes on in any case.
  constexpr int kWaits = 100, kWaitMs = 50;
  const bool loopRuns = QThread::currentThread()->loopLevel() > 0;
  if (!Toolbar1->isEnabled() && loopRuns && sessionEndWaits_ < kWaits) {
    ++sessionEndWaits_;
    AbortRequested = -1;
    LinkAbortRequested = -1;
    WindowAbortRequested = -1;
    QTimer::singleShot(kWaitMs, this, &MainForm::End_Session);
    return;
  }
  {
    UnattendedDialogs nobody;
    ScopedDialogs installed(nobody);
    Form_Unload(false);
  }
  // Every event loop ends, a modal dialog's too.
  QCoreApplication::exit(0);
}

void MainForm::Commit_Session() {
  if (unloaded_) return;
  UnattendedDialogs nobody;
  ScopedDialogs installed(nobody);
  Save_Work_Unattended();
  Save_Settings();
}

// ---------------------------------------------------------------------------------------------
// Sizing

void MainForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  Form_Resize();
}

void MainForm::Form_Resize() {
  const bool minimised = isMinimized();
  if (!started_) return;
  MainWindowMaximized = isMaximized() ? -1 : 0;
  if (!minimised) {
    MainWindowHeight = static_cast<int32_t>(std::lround(Pixels_To_Twips(height())));
    MainWindowWidth = static_cast<int32_t>(std::lround(Pixels_To_Twips(width())));
  }
  if (Toolbar1->isEnabled()) {
    // The map area follows the window through its own resize; the redraw is folded into one.
    if (!minimised) {
      StatusBar1->setVisible(Menu(QStringLiteral("vstatusbar"))->isChecked());
      redrawTimer_.start();
    }
  } else if (ProgressBar1->isHidden() && LiveSource == 0 && minimised) {
    setWindowState(Qt::WindowMaximized);
    WindowAbortRequested = -1;
  } else if (!minimised && LiveSource != 0) {
    WindowAbortRequested = 0;
    if (!WindowDrawingInProgress && !MouseIsDown) {
      render::Map_View().Redraw(render::RedrawKind::Full);
    }
  } else if (ProgressBar1->isHidden() && minimised) {
    WindowAbortRequested = -1;
  }
  if (ProgressBar1->isVisible()) ProgressBar1->setGeometry(Panels[3]->rect().adjusted(1, 1, -1, -1));
}

// ---------------------------------------------------------------------------------------------
// Splash and about box

void MainForm::Show_Splash() {
  const QSize pic = PictOutdoor->size();
  // In the middle of the window, 1000 twips above its centre, as far as the map area allows.
  const QPoint centre = Map->mapFrom(this, rect().center());
  PictOutdoor->move(std::max(0, centre.x() - pic.width() / 2),
                    std::max(0, centre.y() - pic.height() / 2 - Twips_To_Pixels(1000)));
  const QString caption = UI_Text(20) + QStringLiteral(" #") + kVersion;
  PictLabel1->setText(caption);
  PictLabel2->setText(caption);
  const int left = std::min(Twips_To_Pixels(3700), std::max(0, pic.width() - 200));
  PictLabel1->setGeometry(left, static_cast<int>(0.42 * pic.height()), pic.width() - left - 8, 40);
  PictLabel2->setGeometry(PictLabel1->geometry().translated(Twips_To_Pixels(30), Twips_To_Pixels(30)));
  const QString language = Get_System_Language_Name();
  if (language == QLatin1String("Belarusian") || language == QLatin1String("Russian") ||
      language == QLatin1String("Ukrainian") || language == QLatin1String("Uzbek")) {
    const QStringList families = QFontDatabase::families();
    QString face = families.contains(QStringLiteral("MS Sans Serif")) ? QStringLiteral("MS Sans Serif")
                                                                      : families.value(0);
    for (QLabel* l : {PictLabel1, PictLabel2}) {
      QFont f(face);
      f.setPointSize(14);
      f.setBold(true);
      l->setFont(f);
    }
  }
  PictOutdoor->setVisible(true);
  PictOutdoor->raise();
}

void MainForm::Hide_Splash() {
  PictOutdoor->setVisible(false);
  Timer3.stop();
}

void MainForm::aboutgps_Click() {
  about box(this);
  box.exec();
  if (LiveSource == 0) render::Map_View().Redraw(render::RedrawKind::Full);
}

// ---------------------------------------------------------------------------------------------
// Redraw, status and progress

namespace {

constexpr int kPanelPictureSide = 16;

// At the panel's left edge, inside its frame, centred in its height.
void placePanelPicture(QLabel* panel) {
  auto* picture = panel->findChild<QLabel*>(QStringLiteral("PanelPicture"), Qt::FindDirectChildrenOnly);
  if (!picture) return;
  const int side = kPanelPictureSide;
  picture->setGeometry(panel->frameWidth() + 2, std::max(0, (panel->height() - side) / 2), side, side);
}

}  // namespace

void MainForm::Set_Panel_Picture(int panel, int resource) {
  if (panel < 1 || size_t(panel) >= Panels.size() || !Panels[size_t(panel)]) return;
  QLabel* p = Panels[size_t(panel)];
  auto* picture = p->findChild<QLabel*>(QStringLiteral("PanelPicture"), Qt::FindDirectChildrenOnly);
  const QIcon icon = resource ? Resource_Picture(resource) : QIcon();
  if (icon.isNull()) {
    if (picture) picture->hide();
    p->setContentsMargins(3, 0, 3, 0);
    return;
  }
  if (!picture) {
    picture = new QLabel(p);
    picture->setObjectName(QStringLiteral("PanelPicture"));
  }
  picture->setPixmap(icon.pixmap(kPanelPictureSide, kPanelPictureSide));
  picture->setProperty("resource", resource);
  p->setContentsMargins(kPanelPictureSide + 5, 0, 3, 0);  // the text starts after the picture
  placePanelPicture(p);
  picture->show();
}

void MainForm::Stop_Resize_Redraw() {
  if (firstPictureWaits_) {
    // The window manager places a new window (maximises it, most often) while the file named
    // at the start is read: its resize is taken now, so that the first picture is drawn once,
    // at the window's own size, and not again just after.
    firstPictureWaits_ = false;
    const QSignalBlocker held(redrawTimer_);
    Paint_Pending();
  }
  redrawTimer_.stop();
}

void MainForm::Progresso(double indice) {
  if (!StatusBar1->isVisible()) return;
  if (indice <= 0) {
    Panels[3]->setVisible(true);
    Panels[3]->setMinimumWidth(Twips_To_Pixels(2000) + 3);
    ProgressBar1->setGeometry(Panels[3]->rect().adjusted(1, 1, -1, -1));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    ProgressBar1->raise();
    StatusBar1->repaint();
  } else if (indice >= 100) {
    ProgressBar1->setVisible(false);
    Panels[3]->setMinimumWidth(Twips_To_Pixels(500));
    if (CatalogCount == 0) Panels[3]->setVisible(false);
  } else {
    ProgressBar1->setValue(static_cast<int>(static_cast<float>(indice)));
    Mostra_Dados_StatusBar();
    StatusBar1->repaint();
  }
}

QLabel* MainForm::Readout_Value(QGroupBox* frame) {
  return frame->findChild<QLabel*>(frame->objectName() + QStringLiteral("_value"));
}

void MainForm::Close_Search_Combos() {
  Combo2_back->setText(Combo2->itemText(Combo2->currentIndex()));
  static const int texts[3][2] = {{296, 255}, {295, 256}, {294, 258}};
  if (NameListMode <= 2) {
    Combo1_back->setText(UI_Text(texts[NameListMode][0]));
    Toolbar2->setTip(17, UI_Text(texts[NameListMode][1]));
  }
  for (QComboBox* c : {Combo3, Combo2, Combo1}) {
    if (c->isEnabled()) {
      c->setEnabled(false);
      c->setVisible(false);
    }
  }
}

void MainForm::Layout_Readouts() {
  // Read-out frames: their order and widths by the coordinate format.
  auto* row = qobject_cast<QHBoxLayout*>(Frame1->parentWidget()->layout());
  Frame1->setTitle(Get_Axis_Caption(false));
  Frame2->setTitle(Get_Axis_Caption(true));
  // The widest text each frame shows in the format: the designed width is the least.
  QString zone = QStringLiteral("60X"), longitude = QStringLiteral("-9999999"), latitude = longitude;
  if (CoordinateFormat != QLatin1String("UTM")) {
    QString mode = QStringLiteral("0");
    Format_Coordinates(-179.9999994, -89.9999994, mode, zone, longitude, latitude);
  }
  const std::map<QGroupBox*, QString> widest{{Frame1, longitude}, {Frame2, latitude}, {Frame3, zone}};
  auto place = [row, &widest](QGroupBox* g, int index, int widthTwips) {
    row->removeWidget(g);
    row->insertWidget(index, g);
    QLabel* value = Readout_Value(g);
    value->setMinimumWidth(widestDigits(value->fontMetrics(), widest.at(g)) + value->contentsMargins().left() +
                           value->contentsMargins().right());
    g->setFixedWidth(std::max(Twips_To_Pixels(widthTwips), g->minimumSizeHint().width()));
  };
  if (CoordinateFormat == QLatin1String("UTM")) {
    Frame3->setVisible(true);
    place(Frame3, 0, 520);
    place(Frame1, 1, 955);
    place(Frame2, 2, 1055);
  } else if (CoordinateFormat != QLatin1String("dd mm'ss''") && CoordinateFormat != QLatin1String("dd mm'")) {
    Frame3->setVisible(false);
    place(Frame2, 0, 1150);
    place(Frame1, 1, 1055);
  } else {
    Frame3->setVisible(false);
    place(Frame2, 0, 1600);
    place(Frame1, 1, 1410);
  }
}

// ---------------------------------------------------------------------------------------------
// Bars: View menu switches, 3D buttons, drag-docking of the drawing toolbar

void MainForm::Show_Bar(QToolBar* bar, bool visible) { bar->setVisible(visible); }

void MainForm::vtoolbar_Click() {
  QAction* a = Menu(QStringLiteral("vtoolbar"));
  a->setChecked(!a->isChecked());
  Show_Bar(Toolbar1, !Toolbar1->isVisible());
}

void MainForm::vtoolbar3_Click() {
  QAction* a = Menu(QStringLiteral("vtoolbar3"));
  a->setChecked(!a->isChecked());
  Show_Bar(Toolbar4, !Toolbar4->isVisible());
}

void MainForm::vstatusbar_Click() {
  StatusBar1->setVisible(!StatusBar1->isVisible());
  QAction* a = Menu(QStringLiteral("vstatusbar"));
  a->setChecked(!a->isChecked());
}

// The top bars keep their rows (main, search, professional) through Qt's toolbar breaks,
// so hiding and showing one of them never reorders the others.
void MainForm::vtoolbar1_Click() {
  QAction* a = Menu(QStringLiteral("vtoolbar1"));
  a->setChecked(!a->isChecked());
  Show_Bar(Toolbar2, !Toolbar2->isVisible());
  Toolbar2->setValue(26, false);
}

void MainForm::vtoolbar2_Click() {
  QAction* a = Menu(QStringLiteral("vtoolbar2"));
  a->setChecked(!a->isChecked());
  Show_Bar(Toolbar3, !Toolbar3->isVisible());
}

void MainForm::mnu3dbuttons_Click() {
  Buttons3D = static_cast<int16_t>(~Buttons3D);
  Menu(QStringLiteral("mnu3dbuttons"))->setChecked(Buttons3D != 0);
  Set_Toolbar_Style(*this);
}

int16_t MainForm::Dock_Side(double fx, double fy, int16_t current) {
  if (fx < 0.1) return 3;
  if (fx > 0.9) return 4;
  if (fy > 0.6) return 2;
  if (fy < 0.4) return 1;
  return current;
}

void MainForm::Dock_Toolbar4(int16_t align) {
  Qt::ToolBarArea area = Qt::LeftToolBarArea;
  switch (align) {
    case 1: area = Qt::TopToolBarArea; break;
    case 2: area = Qt::BottomToolBarArea; break;
    case 4: area = Qt::RightToolBarArea; break;
    default: align = 3; break;  // anything unknown shows at the left
  }
  if (toolBarArea(Toolbar4) != area) {
    if (area == Qt::TopToolBarArea) addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(area, Toolbar4);
  }
  Toolbar4Align = align;
}

void MainForm::Toolbar4_Mouse(QEvent* e) {
  auto* me = static_cast<QMouseEvent*>(e);
  const QPoint global = me->globalPosition().toPoint();
  if (e->type() == QEvent::MouseButtonPress) {
    Toolbar4DragState = 1;
    dragStart_ = global;
  } else if (e->type() == QEvent::MouseMove) {
    if (me->buttons() == Qt::LeftButton && Toolbar4DragState == 1) {
      const QPoint d = global - dragStart_;
      if (Pixels_To_Twips(std::abs(d.x())) > 250 || Pixels_To_Twips(std::abs(d.y())) > 250) {
        Toolbar4DragState = 2;
        QApplication::setOverrideCursor(Qt::SizeAllCursor);
      }
    }
    if (Toolbar4DragState == 2) {
      const QPoint local = Map->mapFromGlobal(global);
      if (Map->rect().contains(local)) {
        const double fx = static_cast<double>(local.x()) / Map->width();
        const double fy = static_cast<double>(local.y()) / Map->height();
        const int16_t side = Dock_Side(fx, fy, Toolbar4Align);
        if (side != Toolbar4Align) Dock_Toolbar4(side);
        Toolbar4Align = side;
      }
    }
  } else if (e->type() == QEvent::MouseButtonRelease && Toolbar4DragState == 2) {
    if (Map->rect().contains(Map->mapFromGlobal(global))) Toolbar4DragState = 0;
    QApplication::restoreOverrideCursor();
  }
}

bool MainForm::eventFilter(QObject* watched, QEvent* e) {
  const bool onToolbar4 = watched == Toolbar4 || (watched->parent() == Toolbar4 && watched->isWidgetType());
  if (onToolbar4 && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
                     e->type() == QEvent::MouseButtonRelease)) {
    const bool dragging = Toolbar4DragState == 2;
    Toolbar4_Mouse(e);
    // The release that ends a drag is no click on the button under it.
    if (dragging && e->type() == QEvent::MouseButtonRelease) {
      if (auto* b = qobject_cast<QToolButton*>(watched)) b->setDown(false);
      return true;
    }
    if (dragging && e->type() == QEvent::MouseMove) return true;
  }
  if ((watched == PictOutdoor || watched == PictLabel1) && e->type() == QEvent::MouseButtonPress) {
    Hide_Splash();
    return true;
  }
  if (e->type() == QEvent::Resize)
    for (QLabel* p : Panels)
      if (p && watched == p) placePanelPicture(p);
  if (e->type() == QEvent::MouseButtonDblClick && (watched == Panels[1] || watched == Panels[2])) {
    Dispatch(QStringLiteral("StatusBar1.PanelDblClick"));
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void MainForm::keyPressEvent(QKeyEvent* e) {
  // The map's keys by their virtual-key codes; the pad's plus and minus are their own keys.
  const bool pad = e->modifiers() & Qt::KeypadModifier;
  int16_t code = 0;
  switch (e->key()) {
    case Qt::Key_Escape: code = 27; break;
    case Qt::Key_PageUp: code = 33; break;
    case Qt::Key_PageDown: code = 34; break;
    case Qt::Key_Left: code = 37; break;
    case Qt::Key_Up: code = 38; break;
    case Qt::Key_Right: code = 39; break;
    case Qt::Key_Down: code = 40; break;
    case Qt::Key_Delete: code = 46; break;
    case Qt::Key_W: code = 87; break;
    case Qt::Key_Plus: code = pad ? 107 : 0; break;
    case Qt::Key_Minus: code = pad ? 109 : 0; break;
    default: break;
  }
  if (code == 0) return QMainWindow::keyPressEvent(e);
  int16_t shift = 0;
  if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (e->modifiers() & Qt::ControlModifier) shift |= 2;
  if (e->modifiers() & Qt::AltModifier) shift |= 4;
  Form_KeyDown(code, shift);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

void MainForm::Dispatch(const QString& key, CommandSource source) {
  using Handler = void (MainForm::*)();
  static const std::map<QString, Handler> own = {
      {QStringLiteral("vtoolbar"), &MainForm::vtoolbar_Click},
      {QStringLiteral("vtoolbar1"), &MainForm::vtoolbar1_Click},
      {QStringLiteral("vtoolbar2"), &MainForm::vtoolbar2_Click},
      {QStringLiteral("vtoolbar3"), &MainForm::vtoolbar3_Click},
      {QStringLiteral("vstatusbar"), &MainForm::vstatusbar_Click},
      {QStringLiteral("mnu3dbuttons"), &MainForm::mnu3dbuttons_Click},
      {QStringLiteral("aboutgps"), &MainForm::aboutgps_Click},
  };
  auto it = own.find(key);
  if (it != own.end()) {
    (this->*(it->second))();
    return;
  }
  if (key == QLatin1String("Sairdoprograma")) {
    if (Toolbar1->isEnabled()) close();
    return;
  }
  emit commandChosen(key, source);
}

MainForm* Create_Main_Form() {
  if (!MainFormRef) new MainForm();
  return MainFormRef;
}

void Show_Main_Form() {
  if (!MainFormRef) return;
  MainFormRef->show();
  MainFormRef->raise();
  MainFormRef->activateWindow();
  // Without a window manager the window may never become active: finish start-up anyway.
  QTimer::singleShot(0, MainFormRef, [] {
    if (MainFormRef && !MainFormRef->StartupFinished()) MainFormRef->Form_Activate();
  });
}
