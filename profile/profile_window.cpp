/*
 * Shows the altitude profile in a tool window: a chart with scroll bars, and a panel with the
 * statistics and the command buttons. Mouse, keys, scroll bars and buttons change the shared
 * Profile variables, and Redraw_Profile then draws the curve, the marks and the grid into the
 * image chart_ through the device context dc_. ProfileChart copies that image to the screen and
 * lays the read-out lines over it. A new series is built first, then fitted to the view, then
 * drawn. ProfileDrawing is up while a redraw runs, and most callers test it before they start
 * another.
 */
#include "profile/profile_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/main_window.h"
#include "core/windows.h"
#include "core/data.h"
#include "core/platform_routines.h"
#include "core/undo.h"
#include "platform/app/resource_picture.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/live_state.h"
#include "profile/profile_data.h"
#include "profile/profile_statistics.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"

// Not 0 only while Export_Profile_Metafile records; onBoth then repeats the chart's drawing calls
// on it.
gdi::Handle ProfileMetafileDC = 0;

namespace {

// The pointer turns null by itself when the window is deleted on closing, so the next
// Show_Profile_Window makes a new one.
QPointer<ProfileWindow>& instance() {
  static QPointer<ProfileWindow> w;
  return w;
}
constexpr int kTwips = 15;  // twips a pixel
// The stored size of a window the user never sized.
constexpr std::int32_t kDefaultProfileWidth = 4870, kDefaultProfileHeight = 3760;
constexpr QRgb kChartBack = 0xFFFFFFFF;  // the 3D highlight colour

// Every call of the chart goes to the chart and, while the export records, to its metafile.
template <class F>
void onBoth(gdi::Handle dc, F&& draw) {
  // The order is fixed, chart first and metafile second: Draw_Profile counts the calls to keep the
  // old objects of each context apart.
  draw(dc);
  if (ProfileMetafileDC) draw(ProfileMetafileDC);
}

// angle is in tenths of a degree, which is why Draw_Profile_Marks multiplies by 10. The negative
// height asks for the height of the characters, not of the cell.
gdi::LOGFONT profileFont(int angle) {
  gdi::LOGFONT lf;
  lf.lfHeight = -11;
  lf.lfWeight = gdi::FW_NORMAL;
  lf.lfCharSet = gdi::DEFAULT_CHARSET;
  lf.lfEscapement = angle;
  // The name field holds 32 characters, so 31 leave room for the ending zero.
  const QByteArray face = DefaultFontName.toLatin1().left(31);
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  return lf;
}

}  // namespace

// The chart: the drawn picture with the read-out lines over it, and the mouse.
class ProfileChart : public QWidget {
 public:
  explicit ProfileChart(ProfileWindow* w) : QWidget(w), w_(w) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held down.
    setMouseTracking(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Drawing calls still waiting in the queue must reach the image before it is copied.
    gdi::GdiFlush();
    p.drawImage(0, 0, w_->chart_);
    // The lines are never drawn into chart_, so moving or hiding them needs just a repaint and no
    // new drawing of the curve. -1 means no line.
    p.setPen(QColor(255, 0, 0));
    if (w_->lineX_ >= 0) p.drawLine(w_->lineX_, 0, w_->lineX_, height());
    if (w_->lineY_ >= 0) p.drawLine(0, w_->lineY_, width(), w_->lineY_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The anchor is what Drag_Profile_View measures a right-button drag against, so it is set
    // before the first move.
    Profile_Drag_Anchor(e->position().x(), e->position().y(), w_->anchor_);
    if (e->button() == Qt::LeftButton) w_->Show_Profile_Readout(e->position().x());
    if (e->button() == Qt::RightButton) setCursor(Qt::SizeAllCursor);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() & Qt::LeftButton) {
      w_->Show_Profile_Readout(e->position().x());
    } else if (e->buttons() & Qt::RightButton) {
      Drag_Profile_View(w_->anchor_, e->position().x(), e->position().y());
      // The quick redraw during the drag leaves the scroll bars alone; the release of the button
      // does the full one.
      if (!ProfileDrawing) w_->Redraw_Profile(false);
      update();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    std::fill(std::begin(w_->anchor_), std::end(w_->anchor_), 0.0f);
    if (e->button() == Qt::LeftButton) {
      w_->Hide_Readout_Lines();
    } else if (e->button() == Qt::RightButton) {
      unsetCursor();
      if (!ProfileDrawing) w_->Redraw_Profile(true);
      update();
    }
  }
  // The chart has no event filter on it, so it hands its keys to the window here.
  void keyPressEvent(QKeyEvent* e) override { w_->keyPressEvent(e); }

 private:
  ProfileWindow* w_;
};

ProfileWindow::ProfileWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("profile"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Altitude Profile"));
  // -1 is Basic's True.
  ProfileWindowOpen = -1;
  Picture1 = new ProfileChart(this);
  auto bar = [this](Qt::Orientation o, int value) {
    auto* b = new QScrollBar(o, this);
    b->setRange(0, 32767);
    b->setSingleStep(100);
    b->setPageStep(1000);
    // Set before the signals are connected; otherwise scrollMoved would run and redraw a window
    // that is half built.
    b->setValue(value);
    // sliderMoved comes from the user's drag alone, valueChanged also from setValue in the code.
    // The flag tells scrollMoved which one it was.
    connect(b, &QScrollBar::sliderMoved, this, [this, b] { scrollMoved(b, true); });
    connect(b, &QScrollBar::valueChanged, this, [this, b] { scrollMoved(b, false); });
    return b;
  };
  HScroll1 = bar(Qt::Horizontal, 0), VScroll1 = bar(Qt::Vertical, 0);
  // The second pair rests in the middle of its range, so it can be moved either way, and
  // Set_Profile_Scrollbars brings it back there.
  HScroll2 = bar(Qt::Horizontal, 16383), VScroll2 = bar(Qt::Vertical, 16383);
  Command1 = new QToolButton(this);
  Command1->setIconSize(QSize(16, 16));
  connect(Command1, &QToolButton::clicked, this, [this] { Toggle_Panel(); });
  Frame1 = new QFrame(this);
  Text1 = new QPlainTextEdit(Frame1);
  Text2 = new QPlainTextEdit(Frame1);
  for (QPlainTextEdit* t : {Text1, Text2}) t->setReadOnly(true);
  // A picture a command: the map's own where the command is the same (general view, zoom,
  // exit), the profile's for the rest. Without a picture a short text stands in.
  auto face = [](QToolButton* b, int picture, const char* stand_in) {
    const QIcon icon = Resource_Picture(picture);
    if (icon.isNull()) {
      b->setText(QLatin1String(stand_in));
    } else {
      b->setIcon(icon);
      b->setIconSize(QSize(20, 20));
    }
  };
  Check1 = new QToolButton(Frame1);
  Check1->setCheckable(true);
  face(Check1, 2107, "<>");
  Check1->setToolTip(UI_Text(391));
  // Connected to clicked, not toggled: the setChecked calls in Redraw_Profile and Check1_Click
  // would otherwise reverse the series again.
  connect(Check1, &QToolButton::clicked, this, [this] { Check1_Click(); });
  // The three tables run side by side, and the position in them is the number Command2_Click
  // switches on. Position 7 is also named in Open_Profile_Track_Chooser, so a new order has to be
  // carried through to both.
  static const int kTips[11] = {155, 153, 154, 159, 386, 387, 388, 389, 24, 390, 354};
  static const int kPictures[11] = {1006, 1008, 1009, 2100, 2101, 2102, 2103, 2104, 2005, 2105, 2106};
  static const char* const kFaces[11] = {"[ ]", "+", "-", "#", "R", "M", "=", "?", "X", "W", "!"};
  for (int i = 0; i < 11; ++i) {
    Command2[size_t(i)] = new QToolButton(Frame1);
    face(Command2[size_t(i)], kPictures[i], kFaces[i]);
    Command2[size_t(i)]->setToolTip(UI_Text(kTips[i]));
    connect(Command2[size_t(i)], &QToolButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  Frame2 = new QFrame(this);
  Combo1 = new QComboBox(Frame2);
  Frame2->hide();
  Combo1->installEventFilter(this);
  // activated is sent for the user's choice only, so preselecting an entry while the list is
  // filled does not rebuild the series.
  connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // The item's data is the number of the track's first point. The series has to be built from it
    // before the view can be fitted to it.
    ProfileFirstPoint = Combo1->itemData(index).toInt();
    Frame2->hide();
    Build_Profile_Points();
    Fit_Profile_View();
    Show_Statistics();
    if (!ProfileDrawing) Redraw_Profile(true);
  });
  // A child of the chart, so its position is in chart pixels, the same as the read-out lines.
  Image1 = new QLabel(Picture1);
  QImage flag(16, 16, QImage::Format_ARGB32);
  flag.fill(Qt::transparent);
  {
    // The block ends the painter before the image is turned into a pixmap.
    QPainter p(&flag);
    p.fillRect(4, 1, 10, 7, QColor(255, 0, 0));
    p.fillRect(3, 1, 2, 15, QColor(0, 0, 0));
  }
  Image1->setPixmap(QPixmap::fromImage(flag));
  Image1->setToolTip(UI_Text(385));
  Image1->resize(16, 16);
  Image1->hide();
  Image1->installEventFilter(this);
  if (ProfileMaximized == 0) Frame1->hide();
  Set_Corner_Picture();
  // These controls would otherwise keep the keys for themselves; eventFilter passes them on to the
  // window.
  for (QWidget* c : std::initializer_list<QWidget*>{HScroll1, VScroll1, HScroll2, VScroll2, Command1, Text1, Text2, Check1})
    c->installEventFilter(this);
  for (QToolButton* b : Command2) b->installEventFilter(this);

  Reset_Profile();
  // SelectedPoints counts from 1. With nothing selected the profile starts at point 1.
  ProfileFirstPoint = SelectedPointCount > 0 && SelectedPoints.size() > 1 ? SelectedPoints[1] : 1;
  if (ProfileFirstPoint >= 1 && ProfileFirstPoint <= PointCount) {
    const std::int32_t o = PointOwner[size_t(ProfileFirstPoint)];
    if (o < RouteOwnerBase && o >= 1 && size_t(o) < TrackName.size()) {
      setWindowTitle(TrackName[size_t(o)].trimmed());
    } else if (o >= RouteOwnerBase) {
      // Route points lie behind the track points in the same arrays. Going back to the route's
      // first point and taking off the track points gives its entry in RouteStops: with 200 track
      // points, a route that starts at point 201 has its name at entry 1.
      std::int32_t first = ProfileFirstPoint;
      while (first > 1 && PointOwner[size_t(first) - 1] == o) --first;
      const std::int32_t r = first - Track_Point_Count();
      if (r >= 1 && size_t(r) < RouteStops.size()) setWindowTitle(RouteStops[size_t(r)].RouteName.trimmed());
    }
  }
  // The hook asks for the window at each call instead of holding it. It does nothing while the
  // constructor runs, since Show_Profile_Window stores the pointer only afterwards.
  Profile_Redraw_Hook = [](bool flag) {
    if (ProfileWindow* w = Open_Profile_Window()) w->Redraw_Profile(flag);
  };
  Build_Profile_Points();
  Fit_Profile_View();
  Show_Statistics();
  // Set before the resize, so a stored size that is too small is raised to the minimum.
  Set_Minimum_Size();
  // The size is stored in twips: 4870 by 3760 become 324 by 250 pixels.
  resize(std::max(1, ProfileWidth / kTwips), std::max(1, ProfileHeight / kTwips));
  // From here on resizeEvent writes the window's size back to ProfileWidth and ProfileHeight.
  sizeSaving_ = true;
  // Creates the image and its device context; until then dc_ is 0 and Redraw_Profile draws
  // nothing.
  Arrange_Profile_Controls();
}

ProfileWindow::~ProfileWindow() {
  ProfileWindowOpen = 0;
  // The hook goes with the window, and so does the device context: it draws into chart_, a member
  // that is destroyed only after this body, so it has to be released here.
  Profile_Redraw_Hook = nullptr;
  if (dc_) gdi::DeleteDC(dc_);
}

ProfileWindow* Open_Profile_Window() { return instance().data(); }

namespace {

// Lets other code ask for the profile of the marked track without knowing the window; with no
// window open the call does nothing.
class MarkedTrack final : public MarkedTrackProfile {
 public:
  void Draw_Marked_Track() override {
    if (ProfileWindow* w = Open_Profile_Window()) w->Draw_Trilha_Marcada();
  }
};

}  // namespace

MarkedTrackProfile& Profile_Marked_Track() {
  static MarkedTrack profile;
  return profile;
}

void Show_Profile_Window(QWidget* owner) {
  // There is one profile window at a time; a second call brings the open one to the front and
  // leaves its series and place alone.
  if (instance()) {
    instance()->raise();
    instance()->activateWindow();
    return;
  }
  instance() = new ProfileWindow(owner);
  // Placed before it is shown, so it does not appear somewhere else first.
  Place_Profile_Window(instance(), owner);
  instance()->show();
  // A tool window is not made active by its showing: the keys, Alt+F4 among them, would
  // still go to the main window.
  instance()->raise();
  instance()->activateWindow();
  instance()->Picture1->setFocus();
}

void Place_Profile_Window(QWidget* w, QWidget* owner) {
  // The map is the owner's central widget: the window goes over its lower part, clear of the
  // menus and toolbars above it.
  QRect area;
  if (auto* main = qobject_cast<QMainWindow*>(owner); main && main->centralWidget())
    area = QRect(main->centralWidget()->mapToGlobal(QPoint(0, 0)), main->centralWidget()->size());
  else if (owner)
    area = owner->geometry();
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (area.isEmpty()) area = room;
  // A size the user never chose: wide enough to read the chart.
  if (ProfileWidth == kDefaultProfileWidth && ProfileHeight == kDefaultProfileHeight)
    w->resize(std::max(w->width(), area.width() * 3 / 5), std::max(w->height(), area.height() * 2 / 5));
  // The position is the frame's: its title bar and borders count against the screen too.
  // Before the first showing the frame is not known yet; the style's title bar stands in.
  QSize frame = w->frameGeometry().size() - w->size();
  // Without this the title bar would be left out of the sum, and the window could end up lower
  // than the screen allows.
  if (frame.isEmpty() && w->isHidden()) {
    const int border = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    frame = QSize(2 * border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
  }
  const QSize outer = w->size() + frame;
  int x = area.left() + (area.width() - outer.width()) / 2;
  // Eight pixels above the lower edge of the area, but not above its top: with top 100, bottom 899
  // and a height of 300 this gives 591.
  int y = std::max(area.top(), area.bottom() - outer.height() - 8);
  // QRect's right is left + width - 1, hence the + 1. The inner max keeps the upper bound from
  // falling below the lower one, which std::clamp does not allow; a window wider than the screen
  // then starts at its left edge.
  x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
  y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
  w->move(x, y);
}

// Asks for the icon's own state, which does not depend on whether the window itself is on the
// screen.
bool ProfileWindow::Mark_Icon_Visible() const { return !Image1->isHidden(); }

void ProfileWindow::closeEvent(QCloseEvent* event) {
  // Cleared here already, because the deletion that follows a close comes later, from the event
  // loop.
  ProfileWindowOpen = 0;
  QWidget::closeEvent(event);
}

void ProfileWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ProfileDrawing) Redraw_Profile(true);
}

// A click on the mark icon marks the waypoint; the chooser goes when its list loses the focus.
bool ProfileWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
    Image1_Click();
    return true;
  }
  // Opening the drop-down list also takes the focus from the box; the chooser has to stay while
  // that list is shown.
  if (watched == Combo1 && event->type() == QEvent::FocusOut && !Combo1->view()->isVisible()) Frame2->hide();
  // The window sees the keys first, whichever of its controls has the focus.
  if (watched != Combo1 && event->type() == QEvent::KeyPress) {
    // Returning true ends the key here, so the control itself does not act on it as well. Combo1
    // is left out because it needs its keys to move through the list.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ProfileWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The drawing reads the units, colours and switches afresh, so changes made while another window
  // was active show up on return.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !ProfileDrawing) Redraw_Profile(true);
}

void ProfileWindow::Image1_Click() {
  // False means that no waypoint was made, so neither map nor chart needs a redraw.
  if (!Mark_Profile_Waypoint()) return;
  if (!DrawingInProgress) render::Map_View().Redraw(render::RedrawKind::OneWaypoint, WaypointCount);
  // Finds the end of the run of points with the same owner. If the profile starts at point 40 and
  // the owner changes after 95, the waypoints are looked up again for 40 to 95, which brings the
  // new one into the marks.
  std::int32_t last = ProfileFirstPoint;
  while (last < PointCount && PointOwner[size_t(last) + 1] == PointOwner[size_t(ProfileFirstPoint)]) ++last;
  Find_Profile_Waypoints(ProfileFirstPoint, last);
  if (!ProfileDrawing) Redraw_Profile(true);
}

void ProfileWindow::Show_Statistics() {
  // replace works in place, so it is given a copy; the shared text keeps its CR LF for the report.
  Text1->setPlainText(QString(ProfileText1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  Text2->setPlainText(QString(ProfileText2).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ProfileWindow::Arrange_Profile_Controls() {
  // isHidden is used because it also answers rightly before the window is first shown, when
  // isVisible is false for every child. 2055 twips are 137 pixels.
  const int bar = 16, panelH = Frame1->isHidden() ? 0 : 2055 / kTwips;
  // In pixels this is width - 33 and height - 32, less the panel: room for two bars of 16 on each
  // side. A window of 324 by 250 without the panel gets a chart of 291 by 218.
  const int chartW = std::max(1, width() - 650 / kTwips + 10), chartH = std::max(1, height() - 915 / kTwips + 29 - panelH);
  Picture1->setGeometry(0, 0, chartW, chartH);
  VScroll1->setGeometry(chartW, 0, bar, chartH);
  VScroll2->setGeometry(chartW + bar, 0, bar, chartH);
  HScroll1->setGeometry(0, chartH, chartW, bar);
  HScroll2->setGeometry(0, chartH + bar, chartW, bar);
  Command1->setGeometry(chartW + 1, chartH + 1, 2 * bar - 1, 2 * bar - 1);
  if (!Frame1->isHidden()) {
    const int top = chartH + 2 * bar, w = chartW + 2 * bar;
    Frame1->setGeometry(0, top, w, panelH);
    const int half = w / 2;
    Text1->setGeometry(8, 4, half - 200 / kTwips, panelH - 40);
    Text2->setGeometry(half + 80 / kTwips, 4, half - 200 / kTwips, panelH - 40);
    int x = 8;
    // The reverse button comes first, then the commands, 30 pixels apart. Set_Minimum_Size counts
    // the same row, so the two must change together.
    Check1->setGeometry(x, panelH - 32, 28, 28);
    x += 30;
    for (QToolButton* b : Command2) {
      b->setGeometry(x, panelH - 32, 28, 28);
      x += 30;
    }
  }
  // A new image only for a new size. The old device context belongs to the old image, so it is
  // deleted before chart_ is replaced, and the new one is made after.
  if (chart_.size() != QSize(chartW, chartH)) {
    if (dc_) gdi::DeleteDC(dc_);
    chart_ = QImage(chartW, chartH, QImage::Format_RGB32);
    chart_.fill(kChartBack);
    dc_ = gdi::CreateImageDC(&chart_);
  }
  // Shared with the routines that convert between pixels and metres; the drawing takes its scale
  // from these two.
  ProfileChartWidth = chartW, ProfileChartHeight = chartH;
}

void ProfileWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The chooser and the read-out lines were placed for the old size.
  Frame2->hide();
  Hide_Readout_Lines();
  // The size of a maximized window is not kept, so the next window opens in the user's normal
  // size.
  if (sizeSaving_ && !isMaximized()) ProfileWidth = width() * kTwips, ProfileHeight = height() * kTwips;
  Arrange_Profile_Controls();
  const double W = ProfileViewRight - ProfileViewLeft, H = ProfileViewTop - ProfileViewBottom;
  // Fits the view again when it is too small, or when the whole series would be over 30000 pixels
  // long at this zoom: 100000 m in a view of 1000 m on 400 pixels make 40000. The tests on W and H
  // come first, so neither division meets a zero.
  if (W < 50 || H < 10 || ProfileDataLength / W * ProfileChartWidth > 30000 ||
      (double(ProfileDataMaxAltitude) - ProfileDataMinAltitude) / H * ProfileChartHeight > 30000)
    Fit_Profile_View();
  if (!ProfileDrawing) Redraw_Profile(true);
}

// The least size: the designed one, and wide enough for the panel's row of buttons. Kept as
// the window's minimum, so that every size it is given is one the controls are laid out for.
void ProfileWindow::Set_Minimum_Size() {
  // One more than the commands, for the reverse button. Eleven commands give 8 + 30 * 12 + 8 =
  // 376, so the width is at least 377, more than the 282 pixels of the designed size.
  const int row = 8 + 30 * int(Command2.size() + 1) + 8;  // the panel is a pixel narrower than the window
  setMinimumSize(std::max(4230 / kTwips, row + 1), (Frame1->isHidden() ? 3110 : 2055 + 3110) / kTwips);
}

void ProfileWindow::Toggle_Panel() {
  const int panelH = 2055 / kTwips;
  if (!Frame1->isHidden()) {
    ProfileMaximized = 0;
    Frame1->hide();
    // The minimum must change before the resize: with the panel it is 344 pixels high, without it
    // 207, and a stale value would stop the window from shrinking.
    Set_Minimum_Size();
    resize(width(), height() - panelH);
  } else {
    ProfileMaximized = 1;
    Frame1->show();
    Set_Minimum_Size();
    // The window grows by the height of the panel, so the chart keeps its own.
    resize(width(), height() + panelH);
  }
  // Called directly as well, because a resize to the same size sends no event.
  Arrange_Profile_Controls();
  Set_Corner_Picture();
  Picture1->setFocus();
}

// The corner button shows whether the panel is shown.
void ProfileWindow::Set_Corner_Picture() {
  const bool shown = !Frame1->isHidden();
  const QIcon icon = Resource_Picture(shown ? 2108 : 2109);
  Command1->setIcon(icon);
  Command1->setText(icon.isNull() ? QLatin1String(shown ? "v" : "^") : QString());
}

void ProfileWindow::Redraw_Profile(bool flag) {
  // The flag is set here but not tested; that is left to the callers. Passing true marks the end
  // of an action and also sets the scroll bars and the zoom reference, false is for the steps of a
  // drag.
  ProfileDrawing = true;
  // The icon was placed for the old view and would point to the wrong spot.
  Image1->hide();
  Normalise_Profile_View();
  if (dc_) {
    chart_.fill(kChartBack);
    // A curve needs at least two points. The order decides what covers what: the fill first, the
    // marks over it, the grid on top.
    if (ProfilePointCount > 1) Draw_Profile();
    if (ProfileMarkCount > 0 && ProfileMarksOn) Draw_Profile_Marks();
    if (ProfileGridOn) Draw_Profile_Axes();
    gdi::GdiFlush();
  }
  if (flag) {
    Set_Profile_Scrollbars();
    Record_Profile_Zoom_Reference();
  }
  // The series can be reversed or reset elsewhere, so the button follows the variable.
  Check1->setChecked(ProfileReversed);
  Picture1->update();
  ProfileDrawing = false;
}

void ProfileWindow::Draw_Profile() {
  // Pixels a metre: 400 pixels for a view of 2000 m give 0.2.
  const double kx = std::fabs(ProfileChartWidth / (ProfileViewRight - ProfileViewLeft));
  const double ky = std::fabs(ProfileChartHeight / (ProfileViewTop - ProfileViewBottom));
  // With more than 5000 live points no curve is drawn this time. Zera_Matriz runs with the flag
  // down; it is raised again afterwards because Redraw_Profile is still at work and lowers it at
  // its own end.
  if (Live_Source_Running() && ProfilePointCount > 5000) {
    ProfileDrawing = false;
    Zera_Matriz();
    ProfileDrawing = true;
    return;
  }
  // The metafile keeps one polygon a chunk; the screen takes the same pixels faster.
  if (!ProfileMetafileDC && ProfileFastCurve) {
    Draw_Profile_Fast(kx, ky);
    return;
  }
  const gdi::COLORREF colour = gdi::COLORREF(ProfileCurveColour);
  const gdi::Handle brush = gdi::CreateSolidBrush(colour), pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
  const gdi::Handle black = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
  std::vector<std::int32_t> xy;
  std::vector<gdi::POINT> pts;
  // Fill, chunk by chunk; then the outline over the curve vertices of the same chunks.
  for (int pass = 0; pass < 2; ++pass) {
    // old[d] holds the former pen and brush of context d, 0 for the chart and 1 for the metafile.
    // In the second pass no brush is selected, so its place stays 0 and is not put back.
    gdi::Handle old[2][2] = {};
    int d = 0;
    onBoth(dc_, [&](gdi::Handle dc) {
      old[d][0] = gdi::SelectObject(dc, pass == 0 ? pen : black);
      old[d][1] = pass == 0 ? gdi::SelectObject(dc, brush) : 0;
      ++d;
    });
    std::int32_t start = 1;
    while (true) {
      const std::int32_t before = start;
      // Moves start on to the last series point it has used. The chunk is the last one when start
      // reaches the end of the series, or when it has not moved, which would otherwise loop for
      // ever.
      const int n = Build_Profile_Polygon(start, ky, kx, xy, true);
      const bool lastChunk = start >= ProfilePointCount || start <= before;
      if (n >= 2) {
        pts.resize(static_cast<size_t>(n));
        // xy holds x and y in turn, so vertex i is at 2 * i and 2 * i + 1.
        for (int i = 0; i < n; ++i) pts[size_t(i)] = gdi::POINT{xy[size_t(2 * i)], xy[size_t(2 * i + 1)]};
        // The outline rises from the baseline at the series' start and falls to it at its end.
        const int from = before == 1 ? 0 : 1, to = lastChunk ? n - 1 : n - 2;
        // For a middle chunk of 6 vertices from is 1 and to is 4: the two baseline corners are
        // left out and 4 points are joined. A series of a single chunk joins all 6.
        onBoth(dc_, [&](gdi::Handle dc) {
          if (pass == 0) gdi::Polygon(dc, pts.data(), n);
          else if (to > from) gdi::Polyline(dc, pts.data() + from, to - from + 1);
        });
      }
      if (lastChunk) break;
      start += 1;
    }
    d = 0;
    onBoth(dc_, [&](gdi::Handle dc) {
      gdi::SelectObject(dc, old[d][0]);
      if (old[d][1]) gdi::SelectObject(dc, old[d][1]);
      ++d;
    });
  }
  // Deleted after the old objects are back in both contexts; a pen or brush must not be deleted
  // while it is selected.
  for (gdi::Handle h : {brush, pen, black}) gdi::DeleteObject(h);
}

namespace {

// The rows that the drawing layer's 1-pixel pen sets along a path of vertical steps in one
// pixel column (its painter's line rules: a step covers the rows from its top to the one
// before its bottom; a step that turns back upwards keeps the row where it turns; a row the
// last step ended on is not drawn twice, one skipped after a turn is filled in).
class ColumnPen {
 public:
  // Example, with rows counted downwards: Step(2, 5) sets rows 2 to 4. Step(5, 3) then turns
  // upwards and sets 5 to 3, so the turning row 5 is kept. Step(3, 6) after that starts on row 3,
  // which was set last, and sets just 4 and 5.
  explicit ColumnPen(std::vector<std::uint8_t>& rows) : rows_(rows) {}
  // A closed path (a polygon, or a line back at its start) starts from where its last step
  // ends: the step back to the start, or the one before it when that is empty.
  void Close_From(int y1, int y2) {
    // Leaves the same state that Step would leave after this step, but sets no rows. It has to be
    // called before the first Step, which then joins on to it.
    if (y1 == y2) return;
    last_ = y1 > y2 ? y2 : y2 - 1;
    dir_ = y1 > y2 ? kUp : kDown;
    hasLast_ = true;
  }
  void Step(int y1, int y2) {
    // An empty step returns before the state is touched, so a level stretch does not hide a later
    // turn.
    if (y1 == y2) return;
    const int dir = y1 > y2 ? kUp : kDown;
    const bool up = dir == kUp;
    int y = std::min(y1, y2), ys = std::max(y1, y2);
    if (up && dir_ == kDown) ++ys;
    const int first = up ? ys - 1 : y, last = up ? y : ys - 1;
    if (hasLast_) {
      // The first row is the one the last step ended on, so the range is shortened at that end: at
      // the bottom going up, at the top going down.
      if (first == last_) {
        up ? --ys : ++y;
      } else if (dir_ != dir && std::abs(last_ - first) > 1) {
        up ? ++ys : --y;
      }
    }
    dir_ = dir;
    // The loop runs at least once, so a step of one row still sets a row when the skip above has
    // left none.
    do set(y);
    while (++y < ys);
    // This is the end of the step before the range was adjusted, which is what the next step
    // compares with.
    last_ = last;
    hasLast_ = true;
  }

 private:
  enum { kNone, kDown, kUp };
  void set(int y) {
    // Draw_Profile_Fast lets in rows from -1 to H + 1; those off the chart are dropped here.
    if (y >= 0 && size_t(y) < rows_.size()) rows_[size_t(y)] = 1;
  }
  std::vector<std::uint8_t>& rows_;
  int last_ = 0, dir_ = kNone;
  bool hasLast_ = false;
};

// The runs of set rows of column x as rectangles; the rows are cleared.
void takeRuns(int x, std::vector<std::uint8_t>& rows, std::vector<gdi::RECT>& runs) {
  // The end of a run is exclusive, as in a RECT: with rows 0, 1 and 3 set in column 7 the results
  // are 7, 0, 8, 2 and 7, 3, 8, 4. Clearing makes the buffer ready for the next column.
  for (size_t y = 0; y < rows.size();) {
    if (!rows[y]) {
      ++y;
      continue;
    }
    size_t end = y;
    while (end < rows.size() && rows[end]) rows[end++] = 0;
    runs.push_back(gdi::RECT{x, std::int32_t(y), x + 1, std::int32_t(end)});
    y = end;
  }
}

}  // namespace

// When false, Draw_Profile draws chunk by chunk on the screen too, as it does for the metafile.
bool ProfileFastCurve = true;

// The plain drawing's chunks, in two calls a pass: the fill and its pen are one colour and
// the outline another, so only the union of each pass counts, not the order of the calls.
// A chunk within one pixel column has no area: its outline and its curve are steps up and
// down that column, so their rows are worked out here and filled as runs, one column at a
// time (a long series has thousands of such chunks, each stroked twice from the baseline).
void ProfileWindow::Draw_Profile_Fast(double kx, double ky) {
  const int W = chart_.width(), H = chart_.height();
  std::vector<std::int32_t> xy;
  std::vector<gdi::POINT> fill, outline;
  std::vector<int> fillCounts, outlineCounts;
  std::vector<std::uint8_t> fillRows(size_t(std::max(H, 0))), lineRows(size_t(std::max(H, 0)));
  const gdi::COLORREF colour = gdi::COLORREF(ProfileCurveColour);
  const gdi::Handle brush = gdi::CreateSolidBrush(colour), pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
  const gdi::Handle black = gdi::CreatePen(gdi::PS_SOLID, 1, 0), blackBrush = gdi::CreateSolidBrush(0);
  std::vector<gdi::RECT> fillRuns, lineRuns;
  // -1 means that no column has been started, so the first flush does nothing.
  int column = -1;
  auto flushColumn = [&] {
    if (column < 0) return;
    takeRuns(column, fillRows, fillRuns);
    takeRuns(column, lineRows, lineRuns);
  };
  std::int32_t start = 1;
  // Takes the chunks exactly as the loop in Draw_Profile does; a change to the steps of start,
  // from or to has to be made in both.
  while (true) {
    const std::int32_t before = start;
    const int n = Build_Profile_Polygon(start, ky, kx, xy, true);
    const bool lastChunk = start >= ProfilePointCount || start <= before;
    if (n >= 2) {
      const int from = before == 1 ? 0 : 1, to = lastChunk ? n - 1 : n - 2;
      // One column, on the chart and clear of the painter's clipping margins.
      const std::int32_t x = xy[0];
      // A single vertex in another column, or too far above or below the chart, sends the whole
      // chunk to the general lists.
      bool oneColumn = x >= 0 && x < W;
      for (int i = 0; i < n && oneColumn; ++i)
        oneColumn = xy[size_t(2 * i)] == x && xy[size_t(2 * i + 1)] >= -1 && xy[size_t(2 * i + 1)] <= H + 1;
      if (oneColumn) {
        // Neighbouring chunks in the same column gather in the same rows. They must be taken out
        // before the first chunk of another column writes there.
        if (x != column) flushColumn(), column = x;
        auto y = [&](int i) { return xy[size_t(2 * i + 1)]; };
        ColumnPen ring(fillRows);
        // When the first and last vertex are level, the closing step is empty and the one before
        // it counts. With heights 50, 20, 30, 50 the pen starts as if it came from the step 30 to
        // 50.
        ring.Close_From(y(0) == y(n - 1) ? y(n - 2) : y(n - 1), y(0) == y(n - 1) ? y(n - 1) : y(0));
        // The modulo joins the last vertex back to the first, as Polygon does.
        for (int i = 0; i < n; ++i) ring.Step(y(i), y((i + 1) % n));
        if (to > from) {
          ColumnPen line(lineRows);
          if (y(from) == y(to)) line.Close_From(y(to - 1), y(to));
          for (int i = from; i < to; ++i) line.Step(y(i), y(i + 1));
        }
      } else {
        // The vertices of many chunks lie one after another in one list; fillCounts tells where
        // each polygon ends.
        for (int i = 0; i < n; ++i) fill.push_back(gdi::POINT{xy[size_t(2 * i)], xy[size_t(2 * i + 1)]});
        fillCounts.push_back(n);
        if (to > from) {
          for (int i = from; i <= to; ++i) outline.push_back(gdi::POINT{xy[size_t(2 * i)], xy[size_t(2 * i + 1)]});
          outlineCounts.push_back(to - from + 1);
        }
      }
    }
    if (lastChunk) break;
    start += 1;
  }
  // The last column has no successor that would flush it.
  flushColumn();
  // The whole fill goes before the outline, or a later chunk's fill would cover black lines. dc_
  // alone is enough, since Draw_Profile comes here only when no metafile is recording.
  const gdi::Handle oldPen = gdi::SelectObject(dc_, pen), oldBrush = gdi::SelectObject(dc_, brush);
  if (!fillCounts.empty()) gdi::PolyPolygon(dc_, fill.data(), fillCounts.data(), int(fillCounts.size()));
  for (const gdi::RECT& r : fillRuns) gdi::FillRect(dc_, r, brush);
  gdi::SelectObject(dc_, black);
  if (!outlineCounts.empty()) gdi::PolyPolyline(dc_, outline.data(), outlineCounts.data(), int(outlineCounts.size()));
  for (const gdi::RECT& r : lineRuns) gdi::FillRect(dc_, r, blackBrush);
  gdi::SelectObject(dc_, oldPen), gdi::SelectObject(dc_, oldBrush);
  for (gdi::Handle h : {brush, pen, black, blackBrush}) gdi::DeleteObject(h);
}

void ProfileWindow::Draw_Profile_Marks() {
  const gdi::Handle font = gdi::CreateFontIndirect(profileFont(ProfileTextAngle * 10));
  if (!font) return;
  const double kx = std::fabs(ProfileChartWidth / (ProfileViewRight - ProfileViewLeft));
  const double ky = std::fabs(ProfileChartHeight / (ProfileViewTop - ProfileViewBottom));
  const gdi::Handle green = gdi::CreateSolidBrush(gdi::RGB(0, 255, 0)), blue = gdi::CreatePen(gdi::PS_SOLID, 2, gdi::RGB(0, 0, 255));
  const int w = ProfileChartWidth, h = ProfileChartHeight;
  // Marks count from 1; the second test keeps m inside the array if the count should run ahead of
  // it.
  for (std::int32_t m = 1; m <= ProfileMarkCount && size_t(m) < ProfileMarkDistance.size(); ++m) {
    // A mark at 1500 m in a view that starts at 1000 m lies at x = 100 when kx is 0.2.
    const int x = int(std::lround((ProfileMarkDistance[size_t(m)] - ProfileViewLeft) * kx));
    const int y = int(std::lround((ProfileViewTop - ProfileMarkAltitude[size_t(m)]) * ky));
    // Marks up to half a chart outside are still drawn, since their labels can reach into it. On a
    // width of 400 that is -200 to 600.
    if (x < -0.5 * w || x > 1.5 * w || y < -0.5 * h || y > 1.5 * h) continue;
    onBoth(dc_, [&](gdi::Handle dc) {
      const gdi::Handle ob = gdi::SelectObject(dc, green), op = gdi::SelectObject(dc, blue), of = gdi::SelectObject(dc, font);
      gdi::Ellipse(dc, x - 3, y - 3, x + 3, y + 3);
      gdi::SetBkMode(dc, gdi::TRANSPARENT);
      gdi::SetTextColor(dc, gdi::COLORREF(ProfileTextColor));
      gdi::TextOutW(dc, x, y - 7, ProfileMarkLabel[size_t(m)]);
      gdi::SelectObject(dc, ob), gdi::SelectObject(dc, op), gdi::SelectObject(dc, of);
    });
  }
  for (gdi::Handle o : {font, green, blue}) gdi::DeleteObject(o);
}

void ProfileWindow::Draw_Profile_Axes() {
  const gdi::Handle font = gdi::CreateFontIndirect(profileFont(0));
  if (!font) return;
  const gdi::Handle pen = gdi::CreatePen(gdi::PS_DOT, 1, gdi::COLORREF(GridColor));
  // Metres in one displayed unit. The steps below are counted in displayed units, so the lines
  // fall on round figures in feet as well as in metres.
  const double u = AltitudeUnitName == UI_Text(60) ? 1 : 0.3048, lf = LengthUnitFactor;
  const double L = ProfileViewLeft, R = ProfileViewRight, T = ProfileViewTop, B = ProfileViewBottom;
  // Pixels for one displayed unit.
  const double px = ProfileChartWidth / ((R - L) / lf), py = ProfileChartHeight / ((T - B) / u);
  double altStep = Profile_Base_Step((T - B) / u), distStep = Profile_Base_Step((R - L) / lf);
  const double dataH = double(ProfileDataMaxAltitude) - ProfileDataMinAltitude;
  // Selects pen and font for each context and puts the old ones back. The text alignment is reset
  // too, because the distance labels change it.
  auto lines = [&](auto&& draw) {
    onBoth(dc_, [&](gdi::Handle dc) {
      const gdi::Handle op = gdi::SelectObject(dc, pen), of = gdi::SelectObject(dc, font);
      gdi::SetBkMode(dc, gdi::TRANSPARENT);
      gdi::SetTextColor(dc, gdi::COLORREF(GridColor));
      draw(dc);
      gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_TOP);
      gdi::SelectObject(dc, op), gdi::SelectObject(dc, of);
    });
  };
  // Without a positive step of at least one pixel the doubling could run very long or never end. A
  // step of 10 at 0.4 pixels a unit doubles to 80, which is 32 pixels.
  if (altStep > 0 && altStep * py >= 1) {
    while (altStep * py < 30) altStep *= 2;
    lines([&](gdi::Handle dc) {
      // Starts at the first multiple above the lower edge: from 130 with step 50, Int(3.6) * 50
      // gives 150.
      for (double v = vb::Int(B / u / altStep + 1) * altStep; v <= T / u; v += altStep) {
        // Repeated adding drifts; rounding keeps the label and the place of the line on the
        // intended value.
        const double value = vb::RoundEven(v * 1000) / 1000;
        // Lines reach one data height beyond the data: for altitudes from 200 to 500 they run from
        // -100 to 800.
        if (value < (ProfileDataMinAltitude - dataH) / u || value > (ProfileDataMaxAltitude + dataH) / u) continue;
        const int y = int(std::lround(py * (T / u - value)));
        gdi::MoveToEx(dc, 0, y, nullptr);
        gdi::LineTo(dc, ProfileChartWidth, y);
        gdi::TextOutW(dc, 0, y, vb::Str(value, 7) + QLatin1Char(' ') + AltitudeUnitName);
      }
    });
  }
  // Wider apart than the altitude lines, because these labels stand side by side.
  if (distStep > 0 && distStep * px >= 1) {
    while (distStep * px < 50) distStep *= 2;
    lines([&](gdi::Handle dc) {
      gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_BOTTOM);
      for (double v = vb::Int(L / lf / distStep + 1) * distStep; v <= R / lf; v += distStep) {
        const double value = vb::RoundEven(v * 100) / 100;
        // No lines before the start of the series, nor beyond one and a half times its length.
        if (value < 0 || value > 1.5 * ProfileDataLength / lf) continue;
        const int x = int(std::lround((value - L / lf) * px));
        gdi::MoveToEx(dc, x, 0, nullptr);
        gdi::LineTo(dc, x, ProfileChartHeight);
        // A label that would run past the chart's right edge is left out: cut, it would read
        // as another number.
        const QString label = vb::Str(value, 7) + QLatin1Char(' ') + LengthUnitName.left(3);
        gdi::SIZE extent{};
        // The line itself is already drawn and stays. If the width cannot be measured, the label
        // is written.
        if (gdi::GetTextExtentPoint32W(dc, label, &extent) && x + extent.cx > ProfileChartWidth) continue;
        gdi::TextOutW(dc, x, ProfileChartHeight, label);
      }
    });
  }
  gdi::DeleteObject(pen);
  gdi::DeleteObject(font);
}

void ProfileWindow::Set_Profile_Scrollbars() {
  // While this is up, scrollMoved ignores the valueChanged signals that the calls below set off;
  // otherwise they would move the view again and start another redraw.
  scrollSync_ = true;
  int h = 0, v = 0;
  Profile_Scrollbar_Values(h, v);
  HScroll1->setValue(h);
  VScroll1->setValue(v);
  HScroll2->setValue(16383);
  VScroll2->setValue(16383);
  scrollSync_ = false;
}

void ProfileWindow::scrollMoved(QScrollBar* bar, bool dragging) {
  if (!dragging && scrollSync_) return;
  // The first pair moves the view, the second stretches it.
  if (bar == HScroll1 || bar == VScroll1) Pan_Profile_By_Scrollbar(bar == HScroll1, bar->value());
  else Stretch_Profile_By_Scrollbar(bar == HScroll2, bar->value());
  if (dragging) {
    Redraw_Profile(false);
    // repaint draws at once, so the chart follows the slider instead of waiting for the event
    // loop.
    Picture1->repaint();
  } else {
    Redraw_Profile(true);
  }
}

void ProfileWindow::keyPressEvent(QKeyEvent* event) {
  Form_KeyDown(event->key(), event->modifiers() & Qt::ShiftModifier);
}

void ProfileWindow::Form_KeyDown(int key, bool shift) {
  // While the chooser is open no key acts on the profile, not even Escape.
  if (!Frame2->isHidden()) return;
  auto pan = [&](int code) {
    if (ProfileDrawing) return;
    int h = HScroll2->value(), v = VScroll2->value();
    Pan_Profile_By_Key(code, h, v);
    // A changed value reaches scrollMoved through valueChanged and is treated there like a
    // movement of the bar by the user.
    HScroll2->setValue(h);
    VScroll2->setValue(v);
  };
  switch (key) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_PageUp:
    case Qt::Key_Minus:
    case Qt::Key_F3:
      if (!ProfileDrawing) Zoom_Profile_Out(false);
      return;
    case Qt::Key_PageDown:
    case Qt::Key_Plus:
    case Qt::Key_F2:
      if (!ProfileDrawing) Zoom_Profile_In();
      return;
    case Qt::Key_Left: pan(shift ? 7 : 0); return;
    case Qt::Key_Up: pan(shift ? 8 : 2); return;
    case Qt::Key_Right: pan(shift ? 6 : 1); return;
    case Qt::Key_Down: pan(shift ? 9 : 3); return;
    case Qt::Key_G: ProfileGridOn = !ProfileGridOn; break;
    case Qt::Key_W: ProfileMarksOn = !ProfileMarksOn; break;
    case Qt::Key_F4: Fit_Profile_View(); break;
    default: return;
  }
  // Only the grid, mark and fit keys leave the switch by break and get here; zooming and panning
  // have returned before.
  if (!ProfileDrawing) Redraw_Profile(true);
}

void ProfileWindow::Hide_Readout_Lines() {
  // The mark icon is left where it is, so it can still be clicked, or used through command 10,
  // after the button is released.
  lineX_ = lineY_ = -1;
  Picture1->update();
}

void ProfileWindow::Show_Profile_Readout(double x) {
  double D = 0, A = 0;
  bool markable = false;
  // Without a reading the lines, the icon and the caption stay as they were.
  if (!Profile_Readout(x, ProfileReversed, D, A, markable)) return;
  lineX_ = int(std::lround(x));
  // With the view's top at 500 m, an altitude of 350 m and 1.5 m a pixel, the line lies at 100. An
  // altitude outside the view gets no horizontal line and no icon. The test for 0 guards the
  // division.
  if (A > ProfileViewBottom && A <= ProfileViewTop && ProfileMetresPerPixelY != 0) {
    lineY_ = int(std::lround((ProfileViewTop - A) / ProfileMetresPerPixelY));
    Image1->move(lineX_ - Image1->width() / 2, lineY_ - Image1->height() / 2);
    Image1->setVisible(markable);
  } else {
    lineY_ = -1;
    Image1->hide();
  }
  // 0.3048 m to the foot: 100 m are shown as 328.08. The stored read-out altitude takes this
  // converted value as well.
  const double shown = AltitudeUnitName != UI_Text(60) ? A / 0.3048 : A;
  setWindowTitle(Profile_Readout_Caption(D, shown));
  ProfileReadoutDistance = float(D);
  ProfileReadoutAltitude = float(shown);
  Picture1->update();
}

void ProfileWindow::Check1_Click() {
  if (Live_Source_Running()) {
    // A live series is not reversed, so the button that has just been pressed springs back.
    Check1->setChecked(false);
  } else {
    ProfileReversed = Check1->isChecked();
    Reverse_Profile_Series();
  }
  Picture1->setFocus();
}

void ProfileWindow::Command2_Click(int index) {
  // Commands that leave by break give the focus back to the chart. The chooser returns instead,
  // because its list has to keep the focus, and so does closing.
  switch (index) {
    case 0:
      Fit_Profile_View();
      if (!ProfileDrawing) Redraw_Profile(true);
      break;
    case 1: if (!ProfileDrawing) Zoom_Profile_In(); break;
    case 2: if (!ProfileDrawing) Zoom_Profile_Out(false); break;
    case 3:
      ProfileGridOn = !ProfileGridOn;
      if (!ProfileDrawing) Redraw_Profile(true);
      break;
    case 4:
      // The report window opens only if there was text to copy.
      if (Copy_Profile_To_Report()) Show_Form(Form::relatorio, Show::Modal);
      break;
    case 5: Export_Profile_Metafile(); break;
    case 6:
      // A live series is not built anew from the points; its figures are computed again from what
      // it holds.
      if (!Live_Source_Running()) {
        Build_Profile_Points();
        if (!ProfileDrawing) Redraw_Profile(true);
      }
      Calc_Profile_Statistics();
      Show_Statistics();
      break;
    case 7:
      QApplication::setOverrideCursor(Qt::WaitCursor);
      Open_Profile_Track_Chooser();
      QApplication::restoreOverrideCursor();
      return;
    case 8: close(); return;
    case 9:
      ProfileMarksOn = !ProfileMarksOn;
      if (!ProfileDrawing) Redraw_Profile(true);
      break;
    case 10: {
      // setChecked sends no clicked signal, so Check1_Click is called by hand to turn the series
      // back. The icon is tested after that, since a redraw hides it.
      if (Check1->isChecked()) {
        Check1->setChecked(false);
        Check1_Click();
      }
      if (!Mark_Icon_Visible()) {
        Show_Message(44, QString());
        break;
      }
      Image1_Click();
      break;
    }
    default: return;
  }
  Picture1->setFocus();
}

void ProfileWindow::Draw_Trilha_Marcada() {
  // Reached through MarkedTrack. Follows the same order as the constructor: build, fit, show the
  // figures, draw.
  ProfileFirstPoint = SelectedPoints.size() > 1 ? SelectedPoints[1] : 1;
  Build_Profile_Points();
  Fit_Profile_View();
  Show_Statistics();
  if (!ProfileDrawing) Redraw_Profile(true);
}

void ProfileWindow::Open_Profile_Track_Chooser() {
  if (Live_Source_Running() || !Frame2->isHidden()) return;
  // The button's place is relative to the panel, while Frame2 lies in the window, so the panel's
  // position is added. The chooser then sits 30 pixels above the button, but not above the
  // window's top.
  const QRect button = Command2[7]->geometry().translated(Frame1->pos());
  Frame2->setGeometry(button.left(), std::max(0, button.top() - 30), 240, 30);
  Combo1->setGeometry(2, 2, 236, 26);
  Combo1->clear();
  for (const ProfileTrackEntry& e : Fill_Profile_Track_List()) {
    Combo1->addItem(e.text, e.firstPoint);
    // Preselects the track now shown; the last entry added is count - 1.
    if (e.firstPoint == ProfileFirstPoint) Combo1->setCurrentIndex(Combo1->count() - 1);
  }
  Frame2->show();
  Frame2->raise();
  Combo1->setFocus();
}

void ProfileWindow::Export_Profile_Metafile() {
  if (Live_Source_Running()) return;
  // While this handle is set, the redraw below goes to the chart and to the metafile, by the plain
  // way with one polygon a chunk.
  ProfileMetafileDC = gdi::CreateMetaFileDC();
  if (!ProfileMetafileDC) return;
  Redraw_Profile(true);
  const int W = ProfileChartWidth, H = ProfileChartHeight;
  const gdi::Handle pen = gdi::CreatePen(gdi::PS_SOLID, 2, 0);
  const gdi::Handle old = gdi::SelectObject(ProfileMetafileDC, pen);
  gdi::MoveToEx(ProfileMetafileDC, 0, 0, nullptr);
  gdi::LineTo(ProfileMetafileDC, W, 0);
  gdi::LineTo(ProfileMetafileDC, W, H);
  gdi::LineTo(ProfileMetafileDC, 0, H);
  gdi::LineTo(ProfileMetafileDC, 0, 0);
  gdi::SelectObject(ProfileMetafileDC, old);
  gdi::DeleteObject(pen);
  const gdi::Handle mf = gdi::CloseMetaFile(ProfileMetafileDC);
  // The recording context ends with CloseMetaFile, so onBoth must not find it any more.
  ProfileMetafileDC = 0;
  if (!mf) return;
  // The chart is wiped and filled from the metafile, so the window shows what the picture holds,
  // frame included.
  chart_.fill(kChartBack);
  gdi::PlayMetaFile(dc_, mf);
  gdi::GdiFlush();
  Picture1->update();
  // Saved before ImageCount goes up, while the images are still as they were.
  Save_Image_Undo(1, 0);
  ImageCount = std::int16_t(ImageCount + 1);
  // The arrays count from 1 and must have room for entry n before it is written below.
  if (ImageCount > ImageCapacity) Grow_Image_Arrays();
  const std::int16_t n = ImageCount;
  const QString file = Image_Working_Copy(n);
  Save_Placeable_Metafile(file, mf, W, H);
  // A zero character parts the displayed text from the file name.
  ImageFileName[size_t(n)] = UI_Text(454) + QChar(0) + QStringLiteral("profile.wmf");
  ImagePicture[size_t(n)] = Load_Picture(file);
  // The first image switches on the image tools and the showing of images.
  if (n == 1) {
    Main_Window().Enable_Image_Tools(true);
    ShowMapImages = -1;
  }
  const double hd = std::fabs(double(ViewLatMax) - ViewLatMin), wd = std::fabs(double(ViewLonMax) - ViewLonMin);
  // Without a map surface the chart's own size stands in, and the picture fills the view.
  const int mapW = render::MapSurface ? render::MapSurface->pixelWidth() : W, mapH = render::MapSurface ? render::MapSurface->pixelHeight() : H;
  // One chart pixel covers one map pixel: in a view 1 degree wide on 1000 pixels, a chart of 400
  // becomes 0.4 degrees wide. The west edge then lies 0.3 degrees in from the view's, which
  // centres the picture.
  ImageWidth[size_t(n)] = float(wd * W / std::max(1, mapW));
  ImageHeight[size_t(n)] = float(hd * H / std::max(1, mapH));
  ImageWest[size_t(n)] = float(ViewLonMin + (wd - ImageWidth[size_t(n)]) / 2);
  ImageNorth[size_t(n)] = float(ViewLatMax - (hd - ImageHeight[size_t(n)]) / 2);
  if (!DrawingInProgress) render::Map_View().Redraw(render::RedrawKind::Full);
  // Kept until here because both the playback and the saved file are made from it.
  gdi::DeleteMetaFile(mf);
}

