/*
 * Turns the selected track points and waypoints, or an image, by an angle about a centre, from a
 * small tool window with preview. The slider, text box and arrow buttons all write the shared
 * RotationAngle, and applyAngle carries it out when it differs from AppliedRotationAngle. Selected
 * data is turned in a flat plane, the UTM grid if everything fits one zone and a Mercator-like
 * projection otherwise, then converted back to degrees. The angle counts from the opening
 * positions, so an undo snapshot is taken at opening and restored before a further data turn.
 * Cancelling restores it too and puts the modified flag back.
 */
#include "tools/rotate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "platform/vb.h"
#include "core/dialog_slots.h"
#include "images/images.h"
#include "lang/texts.h"
#include "maptools/tools.h"
#include "core/live_state.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "platform/app/single_window.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// Scales both directions of Mecartor; the two must use the same value or a point would not return
// to its place after the round trip.
constexpr double kSphere = 6356752.3142;
const QString kNoZone = QStringLiteral("---");

// -9999 in either coordinate marks an item as having no position.
bool hasPosition(double lat, double lon) { return lat != -9999 && lon != -9999; }

// Takes the coordinates by value because the conversion overwrites its arguments with grid values;
// only the zone text is wanted here.
QString zoneOf(double lat, double lon) {
  QString zone;
  Convert_Geo_To_Grid(lat, lon, zone);
  return zone;
}

// The points a pass moves: each selected point and the one before it, once each, in
// selection order; slot 0 and points without a position never move.
std::vector<std::int32_t> movedPoints() {
  std::vector<std::int32_t> list;
  const std::int32_t n = std::clamp<std::int32_t>(SelectedPointCount, 0, std::int32_t(SelectedPoints.size()) - 1);
  list.reserve(size_t(n) * 2);
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t s = SelectedPoints[size_t(k)];
    if (s < 1 || s > PointCount) continue;
    for (std::int32_t q : {s - 1, s}) {
      // A negated owner serves as the "already listed" mark, which saves a separate table. With
      // points 5 and 6 selected, the first pass lists 4 and 5, the second skips 5 and adds 6.
      std::int32_t& owner = PointOwner[size_t(q)];
      if (owner <= 0) continue;  // slot 0, or taken already (marked)
      owner = -owner;
      list.push_back(q);
    }
  }
  // The marks come off before positionless points are erased from the list; the other way round,
  // those points would keep a negative owner.
  for (std::int32_t q : list) PointOwner[size_t(q)] = -PointOwner[size_t(q)];
  std::erase_if(list, [](std::int32_t q) { return !hasPosition(PointLat[size_t(q)], PointLon[size_t(q)]); });
  return list;
}

// The waypoints a pass moves, in selection order: duplicates, numbers out of range and waypoints
// without a position are dropped. Unlike points, a waypoint brings no neighbour along.
std::vector<std::int32_t> movedWaypoints() {
  std::vector<std::int32_t> list;
  const std::int32_t n = std::clamp<std::int32_t>(SelectedWaypointCount, 0, std::int32_t(SelectedWaypoints.size()) - 1);
  std::vector<char> seen(size_t(std::max(WaypointCount, 0)) + 1, 0);
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t w = SelectedWaypoints[size_t(k)];
    if (w < 1 || w > WaypointCount || seen[size_t(w)]) continue;
    seen[size_t(w)] = 1;
    if (hasPosition(WaypointLat[size_t(w)], WaypointLon[size_t(w)])) list.push_back(w);
  }
  return list;
}

// The flat plane a turn is computed in. The centre cx, cy must be given in the same plane as the
// grid flag selects, x running with longitude and y with latitude.
struct Plane {
  bool grid = false;
  double cx = 0, cy = 0;

  bool forward(double lat, double lon, double& x, double& y, QString& zone) const {
    if (!grid) {
      x = lon;
      y = lat;
      return Mecartor(x, y, false);
    }
    // The conversion works in place: lat comes back as the grid's y and lon as its x, hence the
    // crossed assignments below.
    Convert_Geo_To_Grid(lat, lon, zone);
    x = lon;
    y = lat;
    return zone != kNoZone;
  }
  // Here x goes in first and comes back as longitude, y as latitude. The zone has to be the one
  // forward reported for the same point.
  bool back(double x, double y, const QString& zone, double& lat, double& lon) const {
    if (!grid) {
      if (!Mecartor(x, y, true)) return false;
    } else if (!Convert_Grid_To_Geo(x, y, zone)) {
      return false;
    }
    lon = x;
    lat = y;
    return true;
  }
  // The turned position of (lat, lon); false when it has no value in this plane.
  bool turn(float angle, double& lat, double& lon) const {
    // Works on temporaries and writes lat and lon only at the end, so a point that fails a
    // conversion stays exactly where it was.
    double x = 0, y = 0;
    QString zone;
    if (!forward(lat, lon, x, y, zone)) return false;
    Rotate_Point(angle, cx, cy, x, y);
    double la = 0, lo = 0;
    if (!back(x, y, zone, la, lo)) return false;
    Clamp_Coordinates(lo, la);
    lat = la;
    lon = lo;
    return true;
  }
};

// The UTM plane holds only when every item and the centre lie in one zone, and stay in it
// once turned.
bool gridHolds(float angle, double clon, double clat, const std::vector<std::int32_t>& points,
               const std::vector<std::int32_t>& waypoints, Plane& plane) {
  if (CoordinateFormat != QLatin1String("UTM") || (points.empty() && waypoints.empty())) return false;
  // The first waypoint, or the first point when there are no waypoints, sets the zone that all the
  // others must share.
  const QString ref = !waypoints.empty() ? zoneOf(WaypointLat[size_t(waypoints[0])], WaypointLon[size_t(waypoints[0])])
                                         : zoneOf(PointLat[size_t(points[0])], PointLon[size_t(points[0])]);
  if (ref == kNoZone || zoneOf(clat, clon) != ref) return false;
  for (std::int32_t q : points)
    if (zoneOf(PointLat[size_t(q)], PointLon[size_t(q)]) != ref) return false;
  for (std::int32_t w : waypoints)
    if (zoneOf(WaypointLat[size_t(w)], WaypointLon[size_t(w)]) != ref) return false;
  // The plane has to be complete before the trial turns below, which read it. A later false leaves
  // it half set, so the caller resets it.
  plane.grid = true;
  double cy = clat, cx = clon;
  QString zone;
  Convert_Geo_To_Grid(cy, cx, zone);
  plane.cx = cx;
  plane.cy = cy;
  // Lat and lon are copies, so the trial moves no data. One item leaving the zone rejects the grid
  // for the whole selection, which keeps all items in the same plane.
  auto trial = [&](double lat, double lon) { return plane.turn(angle, lat, lon) && zoneOf(lat, lon) == ref; };
  for (std::int32_t q : points)
    if (!trial(PointLat[size_t(q)], PointLon[size_t(q)])) return false;
  for (std::int32_t w : waypoints)
    if (!trial(WaypointLat[size_t(w)], WaypointLon[size_t(w)])) return false;
  return true;
}

}  // namespace

// Projects degrees to plane units in place, or back when inverse is set; x is longitude and y
// latitude. Longitude 90 gives x of about 9985163, and latitude 0 gives y of practically 0.
bool Mecartor(double& x, double& y, bool inverse) {
  double nx = 0, ny = 0;
  if (inverse) {
    ny = (2 * std::atan(std::exp(y / kSphere)) - kPi / 2) * 180 / kPi;
    nx = x / kSphere * 180 / kPi;
  } else {
    // Full precision: rounding to whole metres would move every point on a turn by 0.
    ny = std::log(std::tan((y * kPi / 180 + kPi / 2) / 2)) * kSphere;
    nx = x * kPi / 180 * kSphere;
  }
  // A latitude beyond a pole makes the tangent negative and its logarithm NaN. The arguments are
  // left untouched in that case.
  if (!std::isfinite(nx) || !std::isfinite(ny)) return false;
  x = nx;
  y = ny;
  return true;
}

// Returns whether the UTM grid was used, not whether anything moved: false also covers a
// negligible angle and a centre that cannot be projected.
bool Rotate_Selected_Data(float angle, double lon, double lat, bool labels) {
  if (std::fabs(angle) < 0.0001f) return false;
  const std::vector<std::int32_t> points = movedPoints(), waypoints = movedWaypoints();
  Plane plane;
  if (!gridHolds(angle, lon, lat, points, waypoints, plane)) {
    plane = Plane{};
    double x = lon, y = lat;
    if (!Mecartor(x, y, false)) return false;
    plane.cx = x;
    plane.cy = y;
  }
  for (std::int32_t q : points) plane.turn(angle, PointLat[size_t(q)], PointLon[size_t(q)]);
  for (std::int32_t w : waypoints) {
    plane.turn(angle, WaypointLat[size_t(w)], WaypointLon[size_t(w)]);
    if (!labels) continue;
    // Label angles are stored in tenths of a degree and fall as the rotation angle grows. A label
    // at 1700 turned by -30 degrees reaches 2000, which wraps to -1600.
    const float turned = float(WaypointTextAngle[size_t(w)]) - angle * 10.0f;
    double tenths = vb::RoundEven(double(turned));
    if (tenths > 1800) tenths -= 3600;
    else if (tenths < -1800) tenths += 3600;
    WaypointTextAngle[size_t(w)] = std::int16_t(std::clamp(tenths, -1800.0, 1800.0));
  }
  return plane.grid;
}

RotateWindow::RotateWindow(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("rotate"));
  setWindowTitle(txt(498));
  // The opener passes its arguments through shared dialog slots, to be filled beforehand: the mode
  // here (anything but 2 counts as 1), the image index in DialogValue and the starting angle in
  // DialogSingle.
  mode_ = DialogReal[0] == 2 ? 2 : 1;
  image_ = DialogValue;

  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  Slider1->setRange(-180, 180);
  Slider1->setTickInterval(30);
  Slider1->setTickPosition(QSlider::TicksBelow);
  for (int k = 0; k < 2; ++k) {
    Command4[k] = new QToolButton(this);
    Command4[k]->setArrowType(k == 0 ? Qt::LeftArrow : Qt::RightArrow);
    Command4[k]->setObjectName(QStringLiteral("Command4_%1").arg(k));
  }
  Frame1 = new QGroupBox(txt(783), this);
  Text8 = new QLineEdit(Frame1);
  Text8->setObjectName(QStringLiteral("Text8"));
  Text8->setMaxLength(10);
  (new QHBoxLayout(Frame1))->addWidget(Text8);
  Check1 = new QCheckBox(txt(499), this);
  Check1->setChecked(true);
  Command1 = new QPushButton(txt(789), this);
  Command3 = new QPushButton(txt(203), this);
  Command2 = new QPushButton(txt(23), this);
  Command3->setDefault(true);

  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(Command4[0]);
  sliderRow->addWidget(Slider1, 1);
  sliderRow->addWidget(Command4[1]);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Frame1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command3);
  buttons->addWidget(Command2);
  auto* v = new QVBoxLayout(this);
  v->addLayout(sliderRow);
  v->addWidget(Check1);
  v->addLayout(buttons);

  // Paired with the Enable(true) in finish, which closing and destruction both reach.
  Long_Operation().Enable(false);
  // A running navigation keeps its own source; only an idle one is marked as a tool window.
  liveSourceAtOpening_ = LiveSource;
  if (LiveSource == 0) LiveSource = 6;
  modifiedAtOpening_ = DataModified;

  RotationAngle = std::clamp(DialogSingle, -180.0f, 180.0f);
  // Zero means nothing is applied yet; a starting angle passed in is only shown until a preview or
  // OK.
  AppliedRotationAngle = 0;
  showAngle();
  {
    const QSignalBlocker block(Slider1);
    Slider1->setValue(int(vb::RoundEven(RotationAngle)));
  }

  if (!imageMode()) {
    waypoints_ = SelectedWaypointCount;
    points_ = SelectedPointCount;
    // The centre counts the point before the first selected one, which the turn moves too.
    if (points_ > 0 && points_ < std::int32_t(SelectedPoints.size())) {
      // The extra point goes in a slot just past the selection, for the centre computation only.
      // With 5, 6 and 7 selected, 4 is added and the count is 4 for that one call.
      if (SelectedPoints.size() <= size_t(points_) + 1) SelectedPoints.resize(size_t(points_) + 2);
      const std::int32_t first = SelectedPoints[1];
      SelectedPoints[size_t(points_) + 1] = first - 1;
      SelectedPointCount = points_ + 1;
    }
    Compute_Selection_Centre(RotationCentreLon, RotationCentreLat, false);
    // Must be back to the real count before the snapshot and any turn, which both work from the
    // selection.
    SelectedPointCount = points_;
    if (waypoints_ == 0) Check1->setEnabled(false);
    takeSnapshot();
  } else {
    // The image command takes the backup itself before it opens the tool.
    if (!(UndoState == 5 && UndoImageKind == 3 && UndoImageIndex == image_)) Save_Image_Undo(3, std::int16_t(image_));
    Check1->hide();
  }
  MostraMouse();

  // Connected after the initial values are set, so opening triggers no handler. Dragging only
  // updates the number; the turn itself waits for the release.
  connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
    RotationAngle = float(value);
    showAngle();
  });
  connect(Slider1, &QSlider::sliderReleased, this, [this] { Preview_Rotation(); });
  connect(Text8, &QLineEdit::textChanged, this, [this](const QString& t) { text8Changed(t); });
  for (int k = 0; k < 2; ++k) connect(Command4[k], &QToolButton::clicked, this, [this, k] { Command4_Click(k); });
  connect(Command1, &QPushButton::clicked, this, [this] { Preview_Rotation(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  adjustSize();
  setFixedSize(sizeHint());
}

// Covers a window destroyed without a close event; finish does its work once, whichever path comes
// first.
RotateWindow::~RotateWindow() { finish(); }

void RotateWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
  raise();
  activateWindow();
  Text8->selectAll();
  Text8->setFocus();
}

void RotateWindow::closeEvent(QCloseEvent* e) {
  finish();
  QDialog::closeEvent(e);
}

void RotateWindow::finish() {
  if (finished_) return;
  finished_ = true;
  Long_Operation().Enable(true);
  // Releases the source only if this window took it and it still holds the mark 6; one set by
  // something else meanwhile is kept.
  if (liveSourceAtOpening_ == 0 && LiveSource == 6) LiveSource = 0;
}

// The flag keeps text8Changed from reading the text back, which would cut the angle to two
// decimals: 33.333 would become 33.33.
void RotateWindow::showAngle() {
  programText_ = true;
  Text8->setText(vb::Format(double(RotationAngle), QStringLiteral("0.00")));
  programText_ = false;
}

void RotateWindow::text8Changed(const QString& text) {
  if (programText_) return;
  bool ok = false;
  double value = QLocale().toDouble(text.trimmed(), &ok);
  // Text that is no number yet, such as a lone minus sign, leaves the last valid angle in force.
  if (!ok) return;
  value = std::clamp(value, -180.0, 180.0);
  RotationAngle = float(value);
  // Without the block the slider would send its whole-degree value back: typing 12.34 would set
  // the angle to 12 and rewrite the text under the cursor.
  const QSignalBlocker block(Slider1);
  Slider1->setValue(int(vb::RoundEven(value)));
}

// Steps to the next multiple of 5 and applies it at once: 12.3 goes up to 15 or down to 10.
void RotateWindow::Command4_Click(int index) {
  double a = RotationAngle;
  if (index == 1) {
    a = std::min(std::floor(a / 5) * 5 + 5, 180.0);
  } else {
    // An angle that rounds to a multiple of 5 must first drop below it, or flooring would stay
    // there: 10 becomes 9 and then 5.
    if (std::fmod(vb::RoundEven(a), 5.0) == 0) a -= 1;
    a = std::max(std::floor(a / 5) * 5, -180.0);
  }
  RotationAngle = float(a);
  showAngle();
  Preview_Rotation();
}

// Forgetting the applied angle makes the next preview or OK run again at an unchanged non-zero
// angle, so that the label choice takes effect.
void RotateWindow::Check1_Click() { AppliedRotationAngle = 0; }

// Must run while the data is in its opening positions, since these are what putBackOpening returns
// to.
void RotateWindow::takeSnapshot() {
  // Points first: the waypoint half then completes the combined snapshot.
  if (waypoints_ > 0 && points_ > 0) UndoState = 4;
  if (points_ > 0) Save_Track_Undo(1, 1, points_);
  if (waypoints_ > 0) Save_Waypoint_Undo(2, 1, waypoints_);
  if (UndoState == 4) UndoState = 3;
}

void RotateWindow::putBackOpening() {
  if (!turned_) return;
  // The undo honours the display switches; the snapshot must come back whatever they are.
  const std::int16_t w = ShowWaypoints, t = ShowTracks, r = ShowRoutes;
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  Undo_Last_Edit();
  ShowWaypoints = w;
  ShowTracks = t;
  ShowRoutes = r;
  // The next turn and the next snapshot must cover the same selection as at opening.
  SelectedWaypointCount = waypoints_;
  SelectedPointCount = points_;
  turned_ = false;
}

void RotateWindow::applyAngle() {
  AppliedRotationAngle = RotationAngle;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!imageMode() && turned_) {
    // Undo first, then a fresh snapshot: after a preview at 30, one at 45 turns the opening
    // positions by 45, not by 75, and Cancel still has something to restore.
    putBackOpening();
    takeSnapshot();
  }
  Rotate_Selection();
  QApplication::restoreOverrideCursor();
}

void RotateWindow::Rotate_Selection() {
  if (imageMode()) {
    Rotate_Image(RotationAngle);
  } else {
    Rotate_Selected_Data(RotationAngle, RotationCentreLon, RotationCentreLat, Check1->isChecked());
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
  // Tells the later steps that there is a turn to put back.
  turned_ = true;
}

void RotateWindow::Preview_Rotation() {
  {
    const QSignalBlocker block(Slider1);
    Slider1->setValue(int(vb::RoundEven(RotationAngle)));
  }
  // While the map is being drawn the request is dropped, not queued; the slider has already
  // followed the angle.
  if (DrawingInProgress) return;
  showAngle();
  if (AppliedRotationAngle != RotationAngle) applyAngle();
  Text8->selectAll();
  Text8->setFocus();
}

void RotateWindow::Command3_Click() {
  if (RotationAngle == 0) {
    // No turn asked: whatever a preview left goes back to the opening positions.
    if (turned_) Command2_Click();
    else close();
    return;
  }
  if (DrawingInProgress) return;
  DataModified = -1;
  if (AppliedRotationAngle != RotationAngle) applyAngle();
  close();
}

void RotateWindow::Command2_Click() {
  if (imageMode()) {
    // Without a preview there is nothing of this tool's to undo.
    if (turned_) Undo_Last_Edit();
    turned_ = false;
  } else {
    putBackOpening();
  }
  // Only after the restore above, which needs the snapshot this discards.
  Clear_Undo();
  DataModified = modifiedAtOpening_;
  render::Map_View().Redraw(render::RedrawKind::Full);
  close();
}

void Show_Rotation_Tool() {
  // A QPointer turns null when its window is destroyed, so this static never points at a dead
  // window between openings.
  static QPointer<RotateWindow> window;
  Show_Single_Window(window, Main_Window().Owner());
}
