/*
 * Runs the waypoint dialog, which adds or edits one waypoint, or lets the user choose a symbol and
 * display style. The global Dialog slots carry the data: WaypointDialogModel::Load reads them when
 * the window is built, accepted edits go straight back into them, and OK copies them into the
 * waypoint arrays in modes 1 and 4. Modes 2 and 3 only leave the choice in the slots for the
 * opener. novoway holds the widgets, passes user actions to the model and then shows the model's
 * texts again. Cancel writes 99999 into DialogValue2, so whoever opened the dialog has to look at
 * that slot before using the others.
 */
#include "editing/novoway.h"
#include "editing/position_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTimeZone>
#include <cmath>
#include <limits>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/topo.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/status_panels.h"
#include "core/main_window.h"
#include "editing/symbol_list.h"
#include "editing/westilos.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/twips.h"
#include "platform/vb.h"
#include "render/display_class.h"
#include "render/layers.h"
#include "settings/coordinate_fields.h"

namespace {

// Style numbers start at 1. Both the count and the array size are checked, because either one
// alone could let an index run past the other.
bool validStyle(std::int32_t n) { return n >= 1 && n <= WaypointStyleCount && size_t(n) < WaypointStyles.size(); }

const WaypointStyle& styleOf(std::int32_t n) {
  // A number outside the table gets this default-built style, so the callers can read its fields
  // without testing the number first.
  static const WaypointStyle none;
  return validStyle(n) ? WaypointStyles[size_t(n)] : none;
}

// The unit is recognised by its displayed name, so AltitudeUnitName has to hold exactly the
// current text 60 for metres; any other name is handled as feet.
bool metres() { return AltitudeUnitName == UI_Text(60); }

bool readNumber(const QString& text, double& value) {
  bool ok = false;
  const QString t = text.trimmed();
  // The user's locale is tried first and the C locale second, so a decimal point is still accepted
  // where the locale's own reading fails. Text that parses to infinity or NaN is refused.
  value = QLocale().toDouble(t, &ok);
  if (!ok) value = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(value);
}

QString noCommas(QString s) { return s.remove(u','); }

// -9999 in either coordinate marks a waypoint without a position.
bool noPosition(double lat, double lon) { return lat == -9999 || lon == -9999; }

// Returns 1 to 12 for a month name, or 0 for anything else, numbers included. The English short
// names come first, then the locale's short and long names. Dots are dropped on both sides, so an
// abbreviation matches with or without its dot.
int monthOf(const QString& field) {
  static const char* const english[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  const QString f = field.trimmed().toLower().remove(u'.');
  if (f.isEmpty()) return 0;
  for (int m = 1; m <= 12; ++m) {
    if (f == QLatin1String(english[m - 1])) return m;
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
      QString name = QLocale().monthName(m, type).toLower();
      name.remove(u'.');
      if (f == name) return m;
    }
  }
  return 0;
}

}  // namespace

QString Altitude_Text(float metresValue) {
  // Altitudes are held in metres and converted only for display: 100 shows as 100.000 in metres
  // and as 328.1 in feet (100 / 0.3048 = 328.08).
  return metres() ? vb::Format(metresValue, QStringLiteral("0.000")) : vb::Format(metresValue / 0.3048, QStringLiteral("0.0"));
}

QString Dialog_Date_Text(std::int32_t seconds) {
  // A count of 0 means no date, so it gets a fixed text instead of the first day of the count.
  if (seconds == 0) return QStringLiteral("00/00/00 00:00:00");
  // UtcOffsetMinutes is what local time lacks to reach UTC, so it is subtracted here and added
  // again in Leave_Date. With an offset of 180, a stored 10800 shows as midnight of the first day.
  const QDateTime t = QDateTime::fromSecsSinceEpoch(GpsEpochUnix + qint64(seconds) - qint64(UtcOffsetMinutes) * 60, QTimeZone::utc());
  return QLocale().toString(t, QStringLiteral("dd/MMM/yyyy hh:mm:ss"));
}

// Gives the seconds since the start of the count in local time; the caller adds the UTC offset. On
// failure it returns false and leaves seconds untouched.
bool Read_Dialog_Date(const QString& text, qint64& seconds) {
  const QString t = text.simplified();
  const qsizetype space = t.indexOf(u' ');
  const QString datePart = space < 0 ? t : t.left(space);
  const QString timePart = space < 0 ? QString() : t.mid(space + 1).trimmed();
  QStringList f = datePart.split(QRegularExpression(QStringLiteral("[/.-]")));
  if (f.size() != 3) return false;
  int day = 0, month = 0, year = 0;
  bool okD = false, okY = false;
  auto asNumber = [](const QString& s, bool& ok) { return s.trimmed().toInt(&ok); };
  // A month name in the middle fixes the order as day, month, year whatever the locale says. This
  // is the order Dialog_Date_Text writes, so its own output reads back.
  if (monthOf(f[1]) > 0) {
    month = monthOf(f[1]);
    day = asNumber(f[0], okD);
    year = asNumber(f[2], okY);
  } else {
    QString d, m, y;
    // With no name in the middle the order is the locale's. The month may still be a name here, as
    // when the locale puts the month first.
    Date_Fields_In_Locale_Order(f, d, m, y);
    bool okM = false;
    day = asNumber(d, okD);
    month = monthOf(m) > 0 ? monthOf(m) : asNumber(m, okM);
    year = asNumber(y, okY);
    if (monthOf(m) == 0 && !okM) return false;
  }
  if (!okD || !okY) return false;
  // Finds the year as typed, because the test below needs its number of digits and not its value.
  // It is the first field only when the locale puts the year first and the middle field is not a
  // month name.
  const QString yearText = f[YearFirst && monthOf(f[1]) == 0 ? 0 : 2].trimmed();
  // One or two digits are completed around 30: 29 becomes 2029 and 30 becomes 1930. A year typed
  // with more digits is taken as it stands, so 0089 stays the year 89.
  if (yearText.size() <= 2) year += year < 30 ? 2000 : 1900;
  const QDate date(year, month, day);
  if (!date.isValid()) return false;
  int h = 0, mi = 0, s = 0;
  // Without a time part the result is midnight. The seconds may be left out, but hours and minutes
  // are both needed.
  if (!timePart.isEmpty()) {
    const QStringList parts = timePart.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return false;
    bool a = false, b = false, c = true;
    h = parts[0].toInt(&a);
    mi = parts[1].toInt(&b);
    if (parts.size() == 3) s = parts[2].toInt(&c);
    if (!a || !b || !c || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  }
  seconds = QDateTime(date, QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch() - GpsEpochUnix;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The slot protocol

int WaypointDialogModel::Current_Kind() const { return styleOf(DialogStyle).DisplayMode; }
float WaypointDialogModel::Current_Limit() const { return styleOf(DialogStyle).DisplayLimit; }

// Must run before the window is built, since the layout depends on the mode and on hideTabs. The
// load-time position and name are kept so that OK can tell what the user changed.
void WaypointDialogModel::Load() {
  mode_ = DialogMode;
  if (DialogStyle == 0) DialogStyle = 1;
  // A style number outside the table falls back to 3, or to the last style when there are fewer
  // than 3, and never below 1. This has to come before Current_Kind, which reads the style.
  if (!validStyle(DialogStyle)) DialogStyle = WaypointStyleCount >= 3 ? 3 : std::int16_t(std::max<int>(WaypointStyleCount, 1));
  WaypointListChanged = -1;
  multiLineComment = Current_Kind() == 3;
  loadLat_ = DialogReal[0];
  loadLon_ = DialogReal[1];
  positionEdited_ = false;
  loadName_ = DialogName.trimmed();
  fillTexts();
  // In mode 3 both choices start grey, meaning not chosen. A flag still set at OK is returned as
  // 9999.
  kindGrey = classGrey = mode_ == 3;
  iconTab = Valid_Tab(WaypointIconSet);
  hideTabs = DialogValue2 == 99998 && SelectedWaypointCount == 0;
  if (DialogValue2 != 99998) syncAngle();
}

// DialogText holds the angle in tenths of a degree. The slider rounds half to even and stays
// within 180 either way, while the box takes the floor: 455 gives 46 on the slider and 45 in the
// box.
void WaypointDialogModel::syncAngle() {
  const double tenths = vb::Val(DialogText);
  sliderValue = int(std::clamp(vb::RoundEven(tenths / 10), -180.0, 180.0));
  angleText = QString::number(qint64(std::floor(tenths / 10)));
}

void WaypointDialogModel::fillTexts() {
  const double lat = DialogReal[0], lon = DialogReal[1];
  QString oneLine = QStringLiteral("1");
  if (noPosition(lat, lon)) {
    zoneText.clear();
    latitudeText = longitudeText = QStringLiteral("-9999");
    // Left empty, so that no position is offered among the comment suggestions below.
    oneLine.clear();
  } else {
    QString mode = QStringLiteral("2");
    Format_Coordinates(lon, lat, mode, zoneText, longitudeText, latitudeText);
    QString z, a, b;
    // Here the mode argument also brings back the result: it goes in as 1 and comes out as the
    // position on one line.
    Format_Coordinates(lon, lat, oneLine, z, a, b);
  }
  nameText = DialogName.trimmed();
  altitudeText = Altitude_Text(DialogAltitude);
  dateText = Dialog_Date_Text(DialogValue);
  commentLines = DialogComment;
  QString first = DialogComment;
  // Cutting at the line feed and then at the carriage return leaves the first line for LF, CR and
  // CRLF endings alike.
  const qsizetype lf = first.indexOf(u'\n');
  if (lf >= 0) first = first.left(lf);
  const qsizetype cr = first.indexOf(u'\r');
  if (cr >= 0) first = first.left(cr);
  commentLine = first.trimmed();
  suggestions.clear();
  suggestions << commentLine;
  // Skips empty texts and the comment already held, which stands first in the list.
  auto offer = [this](const QString& s) {
    if (!s.isEmpty() && s != DialogComment) suggestions << s;
  };
  offer(UI_Text(12).toUpper() + u' ' + QString::number(WaypointCount + 1));
  // Commas become points because Leave_Comment_Line deletes commas: an altitude of 12,5 picked
  // from the list would otherwise be stored as 125.
  offer(QString(oneLine.trimmed()).replace(u',', u'.'));
  offer(dateText);
  for (int panel : {4, 5}) offer(Status_Panels().Panel_Text(panel).replace(u',', u'.'));
  offer(QString(altitudeText + u' ' + AltitudeUnitName).replace(u',', u'.'));
}

void WaypointDialogModel::Leave_Position(const QString& zone, const QString& latitude, const QString& longitude) {
  // Unchanged boxes are not parsed again. The texts are rounded, so reading them back could shift
  // the stored position, and it would also set positionEdited_ for a waypoint that has no
  // position.
  if (zone == zoneText && latitude == latitudeText && longitude == longitudeText) return;
  zoneText = zone;
  latitudeText = latitude;
  longitudeText = longitude;
  double lat = 0, lon = 0;
  if (!Parse_Coordinates(zone, latitude, longitude, lat, lon)) return;
  // Latitude may reach 90 exactly, but a longitude of 180 is refused. Refused input stays in the
  // boxes while DialogReal keeps the last good position.
  if (!(std::fabs(lat) <= 90 && std::fabs(lon) < 180)) return;
  DialogReal = {lat, lon};
  positionEdited_ = true;
}

void WaypointDialogModel::Leave_Name(const QString& text) {
  const QString name = noCommas(text);
  nameText = name;
  // An empty name is not stored: the box shows it empty, but DialogName keeps the last name that
  // was not.
  if (name.isEmpty()) return;
  DialogName = name.left(255);
}

void WaypointDialogModel::Leave_Comment_Line(const QString& text) {
  commentLine = text;
  DialogComment = noCommas(text);
}

// Unlike the one-line comment, this text keeps its commas and line breaks.
void WaypointDialogModel::Change_Comment_Lines(const QString& text) {
  commentLines = text;
  DialogComment = text;
}

void WaypointDialogModel::refillAltitude() { altitudeText = Altitude_Text(DialogAltitude); }
void WaypointDialogModel::refillDate() { dateText = Dialog_Date_Text(DialogValue); }

void WaypointDialogModel::Leave_Altitude(const QString& text) {
  altitudeText = text;
  double value = 0;
  // Unreadable text stays in the box and the stored altitude is kept.
  if (!readNumber(text, value)) return;
  if (!metres()) value *= 0.3048;
  // The limit applies after the conversion, so it is 50000 metres in either unit. Beyond it the
  // box goes back to the stored value.
  if (std::fabs(value) > 50000) {
    refillAltitude();
    return;
  }
  DialogAltitude = float(value);
}

void WaypointDialogModel::Leave_Date(const QString& text) {
  qint64 local = 0;
  if (Read_Dialog_Date(text, local)) {
    // Added in 64 bits, so that a date too late for the 32-bit count is caught by the range test
    // below instead of wrapping round.
    const qint64 value = local + qint64(UtcOffsetMinutes) * 60;
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) {
      // The time count starts at 1989-12-31: a date outside it cannot be stored.
      Msg_Box(UI_Text(600) + QStringLiteral(": ") + text.trimmed() + u'\r' + (value < 0 ? u'>' : u'<') + u' ' +
                  Dialog_Date_Text(value < 0 ? std::int32_t(UtcOffsetMinutes * 60 == 0 ? 1 : UtcOffsetMinutes * 60)
                                             : std::numeric_limits<std::int32_t>::max()),
              MsgStyle::Exclamation, Product_Title());
    } else {
      DialogValue = std::int32_t(value);
    }
  } else if (DialogValue == 0) {
    DialogValue = UtcOffsetMinutes * 60;
  }
  // The box is rewritten in every case, so it shows the date actually held and not the text typed.
  refillDate();
}

void WaypointDialogModel::Angle_Typed(const QString& text) {
  double v = 0;
  bool ok = false;
  v = text.trimmed().toDouble(&ok);
  if (!ok) v = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok || !(v >= -180 && v <= 180)) return;
  DialogText = vb::CStr(v * 10, true);
  sliderValue = int(vb::RoundEven(v));
}

void WaypointDialogModel::Slider_Moved(int degrees) {
  DialogText = QString::number(degrees * 10);
  sliderValue = degrees;
  angleText = QString::number(degrees);
}

// dx and dy are measured from the centre of the preview. A point that gives no angle leaves the
// current one in place.
void WaypointDialogModel::Preview_Point(int dx, int dy) {
  const std::optional<int> angle = Angle_From_Point(dx, dy);
  if (!angle) return;
  DialogText = QString::number(*angle);
  syncAngle();
}

void WaypointDialogModel::Choose_Symbol(int code) { DialogValue2 = code; }

void WaypointDialogModel::Choose_Tab(int tab) {
  iconTab = Valid_Tab(tab);
  WaypointIconSet = std::int16_t(iconTab);
}

// Moves the comment between the one-line and the multi-line box when the kind changes to or from
// 3. Entering kind 3 starts from the one-line text. Leaving it shows the first line but keeps
// DialogComment whole; in mode 4 OK does the cutting. Call it after each change of DialogStyle.
void WaypointDialogModel::followKind() {
  const bool lines = Current_Kind() == 3;
  if (lines && !multiLineComment) {
    commentLines = commentLine;
    DialogComment = commentLines;
  } else if (!lines && multiLineComment) {
    commentLine = Get_First_Line(commentLines);
  }
  multiLineComment = lines;
}

void WaypointDialogModel::Choose_Kind(int kind) {
  if (kind < 0 || kind > 3) return;
  // Styles are shared by number, so a changed copy is added and its number taken, which leaves
  // other waypoints with the old style as they were. If no number above 0 comes back, the current
  // style stays.
  WaypointStyle copy = styleOf(DialogStyle);
  copy.DisplayMode = std::int16_t(kind);
  const std::int16_t n = Add_Text_Style(copy, false);
  if (n > 0) DialogStyle = n;
  kindGrey = false;
  followKind();
}

void WaypointDialogModel::Choose_Class_Limit(float limit) {
  WaypointStyle copy = styleOf(DialogStyle);
  copy.DisplayLimit = limit;
  const std::int16_t n = Add_Text_Style(copy, false);
  if (n > 0) DialogStyle = n;
  classGrey = false;
  followKind();
}

void WaypointDialogModel::Style_Edited() {
  // The style window may have left DialogStyle pointing at no style, so the number is checked
  // before the kind is read from it.
  if (!validStyle(DialogStyle)) DialogStyle = 3;
  kindGrey = false;
  followKind();
}

void WaypointDialogModel::Waypoint_Default() {
  DialogValue2 = DefaultWaypointIcon;
  // The default rotation is kept at ten times the value in DialogText, the inverse of
  // Set_As_Default: 4500 gives 450 tenths, which is 45 degrees.
  DialogText = QString::number(qint64(std::floor(DefaultWaypointRotation / 10.0)));
  syncAngle();
  if (DefaultWaypointDisplay >= 1 && DefaultWaypointDisplay <= WaypointStyleCount) DialogStyle = DefaultWaypointDisplay;
  kindGrey = false;
  followKind();
}

void WaypointDialogModel::Set_As_Default() {
  if (DialogValue2 >= 1 && DialogValue2 < 32767) DefaultWaypointIcon = std::int16_t(DialogValue2);
  // Slots that hold a marker instead of a real value (99999 here, 9999 for the style) leave their
  // default unchanged.
  if (DialogText != QLatin1String("99999")) {
    const double r = std::floor(10 * vb::Val(DialogText));
    if (r >= -32768 && r <= 32767) DefaultWaypointRotation = std::int16_t(r);
  }
  if (DialogStyle != 9999) DefaultWaypointDisplay = DialogStyle;
}

// Returns false only for a refused name, and the window then stays open. The test runs only when
// the name differs from the one loaded, so a waypoint can be saved again under its own name.
bool WaypointDialogModel::OK() {
  // A name another waypoint has (ignoring case) is refused before anything is written.
  if ((mode_ == 1 || mode_ == 4) && DialogName.compare(loadName_, Qt::CaseInsensitive) != 0) {
    for (std::int32_t j = 1; j <= WaypointCount && size_t(j) < WaypointName.size(); ++j) {
      // The edited waypoint is skipped, since it must not clash with itself.
      if (mode_ == 4 && j == DialogIndex) continue;
      if (WaypointName[size_t(j)].trimmed().compare(DialogName.trimmed(), Qt::CaseInsensitive) == 0) {
        Msg_Box(UI_Text(663) + u'\r' + UI_Text(1018) + QStringLiteral(": ") + DialogName.trimmed(), MsgStyle::Exclamation,
                Product_Title());
        return false;
      }
    }
  }
  // A waypoint without a position keeps its mark unless a position was typed.
  const bool keepNoPosition = mode_ == 4 && !positionEdited_ && noPosition(loadLat_, loadLon_);
  // Clamping would turn the -9999 mark into a real place at -90, -180.
  if (!keepNoPosition) {
    DialogReal[1] = std::clamp(DialogReal[1], -180.0, 180.0);
    DialogReal[0] = std::clamp(DialogReal[0], -90.0, 90.0);
  }
  std::int16_t angle = 0;
  // The angle is written only if it fits 16 bits and is not the 99999 marker. Otherwise a new
  // waypoint gets 0 and an edited one keeps its angle.
  const bool angleOk = vb::CInt(vb::Val(DialogText), angle) && DialogText != QLatin1String("99999");
  const bool symbolOk = DialogValue2 >= 1 && DialogValue2 <= 32767;
  if (mode_ == 1) {
    // The undo snapshot has to come before the count and the arrays change.
    Save_Waypoint_Undo(4, 0, 0);
    WaypointCount += 1;
    // Comes after the count is raised and before the new slot is written, because index
    // WaypointCount must exist in each array. Entries are numbered from 1.
    Grow_Data_Arrays();
    const size_t i = size_t(WaypointCount);
    WaypointLat[i] = DialogReal[0];
    WaypointLon[i] = DialogReal[1];
    WaypointName[i] = DialogName;
    WaypointComment[i] = DialogComment;
    WaypointIcon[i] = symbolOk ? std::int16_t(DialogValue2) : std::int16_t(48);
    WaypointTime[i] = DialogValue;
    WaypointTextAngle[i] = angleOk ? angle : 0;
    WaypointAltitude[i] = DialogAltitude;
    WaypointStyleIndex[i] = DialogStyle;
    DataModified = -1;
  } else if (mode_ == 4 && DialogIndex >= 1 && DialogIndex <= WaypointCount) {
    const std::int32_t idx = DialogIndex;
    const size_t i = size_t(idx);
    Save_Waypoint_Undo(3, idx, idx);
    // When a waypoint leaves the multi-line kind, only the first line of its comment is kept. The
    // old kind comes from the stored style, so this must run before the style is written below.
    if (Current_Kind() < 3 && styleOf(WaypointStyleIndex[i]).DisplayMode == 3) DialogComment = Get_First_Line(DialogComment);
    // Only a field that differs is written, and only then is the document modified.
    bool changed = false;
    auto put = [&changed](auto& field, const auto& value) {
      if (field == value) return;
      field = value;
      changed = true;
    };
    put(WaypointComment[i], DialogComment);
    put(WaypointLat[i], DialogReal[0]);
    put(WaypointLon[i], DialogReal[1]);
    put(WaypointName[i], DialogName);
    if (symbolOk) put(WaypointIcon[i], std::int16_t(DialogValue2));
    if (angleOk) put(WaypointTextAngle[i], angle);
    put(WaypointTime[i], DialogValue);
    put(WaypointAltitude[i], DialogAltitude);
    put(WaypointStyleIndex[i], DialogStyle);
    if (changed) DataModified = -1;
  } else if (mode_ == 2 || mode_ == 3) {
    // Two results go back: DialogValue carries the style for the display class and DialogStyle the
    // one for the kind, with 9999 for a choice left grey. DialogValue must be set first, because
    // the next line may overwrite DialogStyle.
    DialogValue = classGrey ? 9999 : DialogStyle;
    if (kindGrey) DialogStyle = 9999;
  }
  Unload();
  return true;
}

void WaypointDialogModel::Cancel() {
  // 99999 lies outside the range OK accepts for a symbol, so it cannot be taken for one.
  DialogValue2 = 99999;
  Unload();
}

void WaypointDialogModel::Unload() { DialogIndex = 0; }

// ---------------------------------------------------------------------------------------------
// The window

class SymbolPreview : public QWidget {
 public:
  SymbolPreview(novoway* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFixedSize(111, 81);
    setObjectName(QStringLiteral("Picture1"));
  }
  QImage picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, picture);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* e) override { point(e); }
  void mouseMoveEvent(QMouseEvent* e) override { point(e); }

 private:
  void point(QMouseEvent* e) {
    // buttons() gives the buttons held down, so the same test serves a press and a drag.
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint at = e->position().toPoint();
    owner_->model.Preview_Point(at.x() - width() / 2, at.y() - height() / 2);
    owner_->Text8->setText(owner_->model.angleText);
    // Without the blocker, valueChanged would call Slider_Moved and replace the exact angle by
    // whole degrees.
    QSignalBlocker b(owner_->Slider1);
    owner_->Slider1->setValue(owner_->model.sliderValue);
    owner_->Draw_Icone();
  }
  novoway* owner_;
};

// The order matters: build reads the loaded model to choose the layout, and showModel needs the
// widgets.
novoway::novoway(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("novoway"));
  model.Load();
  build();
  showModel();
}

void novoway::build() {
  const std::uint8_t mode = model.mode();
  QSize wanted;
  auto* top = new QGridLayout(this);

  // Symbol tabs and list.
  auto* listBox = new QVBoxLayout;
  TabStrip1 = new QTabBar(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  TabStrip1->setExpanding(false);
  TabStrip1->setUsesScrollButtons(true);
  for (int t = 1; t <= SymbolTabCount; ++t) TabStrip1->addTab(Tab_Caption(t));
  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setIconSize(QSize(16, 16));
  ListView1->setMinimumWidth(Twips_To_Pixels(3900));
  listBox->addWidget(TabStrip1);
  listBox->addWidget(ListView1, 1);

  // Angle, display kind and display class.
  Frame1 = new QGroupBox(UI_Text(783), this);
  auto* angle = new QGridLayout(Frame1);
  Text8 = new QLineEdit(Frame1);
  Text8->setMaxLength(4);
  Text8->setFixedWidth(Text8->fontMetrics().horizontalAdvance(QStringLiteral("-1800")) + 12);
  Slider1 = new QSlider(Qt::Horizontal, Frame1);
  Slider1->setRange(-180, 180);
  Picture1 = new SymbolPreview(this, Frame1);
  angle->addWidget(Text8, 0, 0);
  angle->addWidget(Slider1, 1, 0);
  angle->addWidget(Picture1, 0, 1, 2, 1);

  Frame4 = new QGroupBox(UI_Text(782), this);
  auto* style = new QHBoxLayout(Frame4);
  Combo1 = new QComboBox(Frame4);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  // The four items stand in the order of the kinds, so the list index is the DisplayMode from 0 to
  // 3.
  for (int n = 760; n <= 763; ++n) Combo1->addItem(UI_Text(n));
  Command5 = new QPushButton(QStringLiteral("..."), Frame4);
  Command5->setFixedWidth(Command5->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  Command5->setToolTip(UI_Text(750));
  style->addWidget(Combo1, 1);
  style->addWidget(Command5);

  Frame3 = new QGroupBox(UI_Text(862) + QStringLiteral("..."), this);
  auto* cls = new QHBoxLayout(Frame3);
  Combo2 = new QComboBox(Frame3);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  float limit = 0;
  // The first argument selects the job: 0 fills the list here, 1 selects the entry for a limit in
  // showKinds, and 2 reads the chosen limit back.
  Select_Display_Class(0, limit, Combo2);
  cls->addWidget(Combo2);

  Command1 = new QPushButton(this);
  Command1->setToolTip(UI_Text(752));
  Command1->setIconSize(QSize(16, 16));
  Command4 = new QPushButton(UI_Text(751), this);
  Command4->setToolTip(UI_Text(751));
  auto* defaults = new QHBoxLayout;
  defaults->addWidget(Command1);
  defaults->addWidget(Command4);
  defaults->addStretch();

  // The field panel.
  Frame2 = new QGroupBox(this);
  auto* fields = new QGridLayout(Frame2);
  LabelZone = new QLabel(UI_Text(49), Frame2);
  LabelLatitude = new QLabel(UI_Text(26), Frame2);
  LabelLongitude = new QLabel(UI_Text(27), Frame2);
  Text4 = new QLineEdit(Frame2);
  Text4->setMaxLength(4);
  Text1 = new QLineEdit(Frame2);
  Text2 = new QLineEdit(Frame2);
  Text3 = new QLineEdit(Frame2);
  Text3->setMaxLength(255);
  // Wide enough for the longest position text, degrees, minutes and seconds with decimals.
  for (QLineEdit* e : {Text1, Text2}) e->setMinimumWidth(Position_Box_Width(*e));
  Text6 = new QLineEdit(Frame2);
  Text6->setMaxLength(20);
  Text6->setToolTip(metres() ? UI_Text(758) : UI_Text(759));
  Text7 = new QLineEdit(Frame2);
  Text5 = new QComboBox(Frame2);
  Text5->setEditable(true);
  Text5->setInsertPolicy(QComboBox::NoInsert);
  Text9 = new QPlainTextEdit(Frame2);
  Text9->setLineWrapMode(QPlainTextEdit::NoWrap);
  Label7 = new QLabel(UI_Text(749), Frame2);
  Label7->setAlignment(Qt::AlignCenter);
  Label7->setStyleSheet(QStringLiteral("color: red"));
  Label7->setWordWrap(true);
  const bool grid = Set_Coordinate_Captions(LabelLatitude, LabelLongitude);
  LabelZone->setVisible(grid);
  Text4->setVisible(grid);
  int row = 0;
  fields->addWidget(LabelZone, row, 0);
  fields->addWidget(Text4, row++, 1);
  // Latitude above longitude in the degree formats; northing under easting in a grid.
  if (CoordinateFormat != QLatin1String("UTM")) {
    fields->addWidget(LabelLatitude, row, 0);
    fields->addWidget(Text1, row++, 1);
    fields->addWidget(LabelLongitude, row, 0);
    fields->addWidget(Text2, row++, 1);
  } else {
    fields->addWidget(LabelLongitude, row, 0);
    fields->addWidget(Text2, row++, 1);
    fields->addWidget(LabelLatitude, row, 0);
    fields->addWidget(Text1, row++, 1);
  }
  fields->addWidget(new QLabel(UI_Text(756), Frame2), row, 0);
  fields->addWidget(Text3, row++, 1);
  fields->addWidget(new QLabel(UI_Text(30), Frame2), row, 0);
  fields->addWidget(Text6, row++, 1);
  fields->addWidget(new QLabel(UI_Text(600), Frame2), row, 0);
  fields->addWidget(Text7, row++, 1);
  fields->addWidget(new QLabel(UI_Text(755), Frame2), row, 0, Qt::AlignTop);
  // Both comment boxes share one grid cell, and showModel shows the one that fits the kind.
  fields->addWidget(Text5, row, 1);
  fields->addWidget(Text9, row++, 1);
  fields->addWidget(Label7, row++, 0, 1, 2);
  fields->setRowStretch(row, 1);
  setTabOrder(Text4, CoordinateFormat != QLatin1String("UTM") ? Text1 : Text2);

  Command2 = new QPushButton(UI_Text(22), this);
  Command2->setDefault(true);
  Command3 = new QPushButton(UI_Text(23), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command2);
  buttons->addWidget(Command3);

  auto* side = new QVBoxLayout;
  side->addWidget(Frame1);
  side->addWidget(Frame4);
  side->addWidget(Frame3);
  side->addLayout(defaults);
  side->addStretch();
  if (model.fieldsShown()) {
    top->addLayout(listBox, 0, 0, 2, 1);
    top->addWidget(Frame2, 0, 1);
    top->addLayout(side, 1, 1);
    top->addLayout(buttons, 2, 0, 1, 2);
    wanted = QSize(Twips_To_Pixels(8295), Twips_To_Pixels(5835));
  } else {
    // The fields are hidden but still created, because showModel and commitField use them in all
    // modes.
    Frame2->hide();
    top->addLayout(listBox, 0, 0);
    top->addLayout(side, 1, 0);
    top->addLayout(buttons, 2, 0);
    if (mode == 2) {
      for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame4),
                         static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command4)})
        w->hide();
      wanted = QSize(Twips_To_Pixels(4515), Twips_To_Pixels(3800));
    } else {
      wanted = QSize(Twips_To_Pixels(4515), Twips_To_Pixels(5835));
    }
  }
  if (model.hideTabs) {
    TabStrip1->hide();
    // The list takes over the height of the hidden tabs, plus a tenth.
    ListView1->setMinimumHeight(int((TabStrip1->sizeHint().height() + ListView1->sizeHint().height()) * 1.1));
  }
  // The window sizes of the modes, grown where the fonts need more room.
  resize(sizeHint().expandedTo(wanted));

  // Field edits take effect as each field is left.
  for (QLineEdit* e : {Text4, Text1, Text2, Text3, Text6, Text7}) connect(e, &QLineEdit::editingFinished, this, [this, e] { commitField(e); });
  connect(Text5->lineEdit(), &QLineEdit::editingFinished, this, [this] { commitField(Text5); });
  connect(Text5, &QComboBox::activated, this, [this] { commitField(Text5); });
  connect(Text9, &QPlainTextEdit::textChanged, this, [this] { model.Change_Comment_Lines(Text9->toPlainText()); });
  Text9->installEventFilter(this);
  // textEdited fires only for typing, so the setText calls elsewhere do not come back here. The
  // slider is blocked because its signal would round a typed 45.5 to 46 degrees.
  connect(Text8, &QLineEdit::textEdited, this, [this](const QString& t) {
    model.Angle_Typed(t);
    QSignalBlocker b(Slider1);
    Slider1->setValue(model.sliderValue);
    Draw_Icone();
  });
  connect(Slider1, &QSlider::valueChanged, this, [this](int v) {
    model.Slider_Moved(v);
    Text8->setText(model.angleText);
    Draw_Icone();
  });
  // tabBarClicked reports only clicks, so selecting a tab from code does not change
  // WaypointIconSet.
  connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
    model.Choose_Tab(index + 1);
    Fill_Icon_List();
    Select_Current_Icon();
  });
  connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Items carry the code followed by an A, such as 48A; Val reads the leading number and stops
    // at the letter.
    const int code = int(vb::Val(item->data(Qt::UserRole).toString()));
    model.Choose_Symbol(code);
    if (code != 99998) Draw_Icone();
  });
  Combo1->installEventFilter(this);
  Combo2->installEventFilter(this);
  connect(Combo1, &QComboBox::activated, this, [this](int index) {
    model.Choose_Kind(index);
    showModel();
  });
  connect(Combo2, &QComboBox::activated, this, [this] {
    float limit = 0;
    Select_Display_Class(2, limit, Combo2);
    model.Choose_Class_Limit(limit);
    showModel();
  });
  connect(Command5, &QPushButton::clicked, this, [this] {
    westilos styles(this);
    styles.exec();
    model.Style_Edited();
    showModel();
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    model.Waypoint_Default();
    showModel();
  });
  connect(Command4, &QPushButton::clicked, this, [this] {
    model.Set_As_Default();
    showModel();
  });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { reject(); });
}

void novoway::showKinds() {
  QSignalBlocker a(Combo1), b(Combo2);
  // Clamped because a style could hold a kind outside the four entries of the list.
  Combo1->setCurrentIndex(std::clamp(model.Current_Kind(), 0, 3));
  float limit = model.Current_Limit();
  Select_Display_Class(1, limit, Combo2);
  const QString grey = QStringLiteral("QComboBox { color: #C0C0C0; }");
  Combo1->setStyleSheet(model.kindGrey ? grey : QString());
  Combo2->setStyleSheet(model.classGrey ? grey : QString());
}

void novoway::showModel() {
  Text4->setText(model.zoneText);
  Text1->setText(model.latitudeText);
  Text2->setText(model.longitudeText);
  Text3->setText(model.nameText);
  Text6->setText(model.altitudeText);
  Text7->setText(model.dateText);
  {
    QSignalBlocker b(Text5);
    Text5->clear();
    Text5->addItems(model.suggestions);
    Text5->setEditText(model.commentLine);
  }
  {
    // textChanged is blocked because it would copy this text back into DialogComment. Equal text
    // is not set again, which would move the cursor to the start.
    QSignalBlocker b(Text9);
    if (Text9->toPlainText() != model.commentLines) Text9->setPlainText(model.commentLines);
  }
  if (model.fieldsShown()) {
    Text5->setVisible(!model.multiLineComment);
    Text9->setVisible(model.multiLineComment);
    Label7->setVisible(model.multiLineComment);
  }
  showKinds();
  Text8->setText(model.angleText);
  {
    QSignalBlocker b(Slider1);
    Slider1->setValue(model.sliderValue);
  }
  Command1->setIcon(QIcon(QPixmap::fromImage(render::Symbol_Picture(DefaultWaypointIcon, 16))));
  {
    QSignalBlocker b(TabStrip1);
    TabStrip1->setCurrentIndex(model.iconTab - 1);
  }
  Fill_Icon_List();
  if (DialogValue2 != 99998) {
    Draw_Icone();
    Select_Current_Icon();
  } else {
    // With this symbol code there is no single symbol or angle to draw, so the preview stays
    // white.
    Picture1->picture = QImage(Picture1->size(), QImage::Format_RGB32);
    Picture1->picture.fill(Qt::white);
  }
  if (model.mode() == 1) {
    // For a new waypoint the comment gets the focus with its text selected, so typing replaces the
    // suggestion.
    QWidget* box = model.multiLineComment ? static_cast<QWidget*>(Text9) : static_cast<QWidget*>(Text5);
    box->setFocus();
    if (model.multiLineComment) Text9->selectAll();
    else Text5->lineEdit()->selectAll();
  }
}

void novoway::Draw_Icone() {
  QImage image(Picture1->size(), QImage::Format_RGB32);
  ::Draw_Icone(image, DialogValue2, DialogText, DialogStyle);
  Picture1->picture = image;
  Picture1->update();
}

void novoway::Fill_Icon_List() {
  ListView1->clear();
  const std::vector<int> codes = model.hideTabs ? Codes_In_Use() : Tab_Codes(model.iconTab);
  for (int code : codes) {
    // A code beyond the table of names is listed by its number.
    const QString name = code >= 1 && size_t(code) < SymbolNames.size() ? SymbolNames[size_t(code)] : QString::number(code);
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(render::Symbol_Picture(code, 16))), name, ListView1);
    // Select_Current_Icon searches for this same key, so the two forms must change together.
    item->setData(Qt::UserRole, QString::number(code) + u'A');
  }
}

void novoway::Select_Current_Icon() {
  if (DialogValue2 > 273) return;
  const QString key = QString::number(DialogValue2) + u'A';
  ListView1->clearSelection();
  for (int i = 0; i < ListView1->count(); ++i) {
    QListWidgetItem* item = ListView1->item(i);
    if (item->data(Qt::UserRole).toString() == key) {
      ListView1->scrollToItem(item);
      item->setSelected(true);
      ListView1->setCurrentItem(item);
      return;
    }
  }
}

// Name, altitude and date are put back into their boxes because the model may have cleaned or
// refused them. The position boxes keep what was typed.
void novoway::commitField(QWidget* w) {
  if (!w) return;
  if (w == Text4 || w == Text1 || w == Text2) {
    model.Leave_Position(Text4->text(), Text1->text(), Text2->text());
  } else if (w == Text3) {
    model.Leave_Name(Text3->text());
    Text3->setText(model.nameText);
  } else if (w == Text6) {
    model.Leave_Altitude(Text6->text());
    Text6->setText(model.altitudeText);
  } else if (w == Text7) {
    model.Leave_Date(Text7->text());
    Text7->setText(model.dateText);
  } else if (w == Text5 || w == Text5->lineEdit()) {
    model.Leave_Comment_Line(Text5->currentText());
  }
}

void novoway::Command2_Click() {
  // The field with the focus may not have reported its edit yet, so it is stored before OK reads
  // the slots.
  commitField(focusWidget());
  if (!model.OK()) return;
  okPressed_ = true;
  accept();
}

// Escape, the Cancel button and the title bar all end up here. okPressed_ keeps a reject that
// follows a successful OK from overwriting the result with the cancel mark.
void novoway::reject() {
  if (!okPressed_) model.Cancel();
  QDialog::reject();
}

// For a visible dialog the base class calls reject(), and that is what runs Cancel.
void novoway::closeEvent(QCloseEvent* e) {
  // Closing by the title bar counts as Cancel: the openers would otherwise apply what the
  // fields last held as if OK had been pressed.
  QDialog::closeEvent(e);
}

bool novoway::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == Combo1 || watched == Combo2) && e->type() == QEvent::MouseButtonPress) {
    if (watched == Combo1) model.Open_Kind_List();
    else model.Open_Class_List();
    // Pressing the list drops the grey at once. The event is still passed on below, so the list
    // opens as usual.
    static_cast<QWidget*>(watched)->setStyleSheet(QString());
  }
  // Enter starts a new line in the multi-line comment, so OK stops being the default button.
  if (watched == Text9 && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
    Command2->setDefault(e->type() == QEvent::FocusOut);
  return QDialog::eventFilter(watched, e);
}

void Show_Waypoint_Dialog(const QString& caption) {
  Run_Waypoint_Dialog(Main_Window().Owner(), caption);
}

void Run_Waypoint_Dialog(QWidget* owner, const QString& caption) {
  novoway dialog(owner);
  if (!caption.isEmpty()) dialog.setWindowTitle(caption);
  if (const QScreen* s = dialog.screen()) {
    const QRect g = s->availableGeometry();
    // Centres the window across the screen's usable width and leaves its vertical place alone.
    dialog.move(g.x() + (g.width() - dialog.width()) / 2, dialog.y());
  }
  Current_Dialogs().Modal_Window(dialog);
}
