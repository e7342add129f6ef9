// The User Grid tab: the four parameters of the user's transverse Mercator grid, typed
// or taken from a waypoint that becomes its origin.

#include "settings/options.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/library.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "settings/options_internal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

using optionsdlg::Format_Digits;
using optionsdlg::T;

namespace {

// The coordinate texts of one degree format: CoordinateFormat is that format for the
// call only.
class FormatFor {
 public:
  // The coordinate routines take the format from the global, so it is swapped in for one scope;
  // the member keeps the old text before the body overwrites it.
  explicit FormatFor(const QString& format) : kept_(CoordinateFormat) { CoordinateFormat = format; }
  // Runs on every way out, including the early nullopt in Read_Longitude.
  ~FormatFor() { CoordinateFormat = kept_; }
  FormatFor(const FormatFor&) = delete;
  FormatFor& operator=(const FormatFor&) = delete;

 private:
  QString kept_;
};

QString Longitude_Text(double longitude, const QString& format) {
  const FormatFor scope(format);
  QString mode = QStringLiteral("2"), zone, first, second;
  Format_Coordinates(longitude, 0, mode, zone, first, second);
  return first;
}

// nullopt when the text cannot be read in the format.
std::optional<double> Read_Longitude(const QString& text, const QString& format) {
  const FormatFor scope(format);
  double lat = 0, lon = 0;
  if (!Parse_Coordinates(QString(), QStringLiteral("0"), text, lat, lon)) return std::nullopt;
  return lon;
}

// Waypoint i of the data (1-based), when the arrays hold it.
bool Held(std::int32_t i, size_t size) { return i >= 1 && i <= WaypointCount && size_t(i) < size; }
// The arrays are indexed from 1 like the waypoints; a number out of range gives an empty text.
QString Waypoint_Text(const std::vector<QString>& texts, std::int32_t i) {
  return Held(i, texts.size()) ? texts[size_t(i)] : QString();
}
double Waypoint_Degrees(const std::vector<double>& degrees, std::int32_t i) {
  return Held(i, degrees.size()) ? degrees[size_t(i)] : 0.0;
}

}  // namespace

QWidget* options::Build_User_Grid() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox(T(482), page);
  Text4 = {new QLineEdit(frame), new QLineEdit(frame), new QLineEdit(frame), new QLineEdit(frame)};
  Combo8 = new DropDownCombo(frame);
  Combo8->setMaxVisibleItems(20);
  // The width follows the minimum length of 24 characters, not the longest waypoint name.
  Combo8->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Combo8->setMinimumContentsLength(24);
  Check8 = new QCheckBox(frame);
  Check8->setToolTip(T(878));
  auto* fl = new QFormLayout(frame);
  for (int i = 0; i < 4; ++i) fl->addRow(T(484 + i), Text4[size_t(i)]);
  auto* waypoint = new QHBoxLayout;
  waypoint->addWidget(Combo8, 1);
  waypoint->addWidget(Check8);
  fl->addRow(T(488), waypoint);
  auto* top = new QVBoxLayout(page);
  top->addWidget(frame);
  top->addStretch();

  // A setText from the program can raise the flag as well, which is why Refresh_User_Grid_Fields
  // may lower it again after filling the fields.
  for (QLineEdit* t : Text4)
    connect(t, &QLineEdit::textChanged, this, [this] { UserGridEdited = true; });
  connect(Combo8, &DropDownCombo::dropDown, this, [this] { Combo8_DropDown(); });
  connect(Combo8, &QComboBox::activated, this, [this] { Combo8_Click(); });
  // Only the prompt and the selection change here; the rows follow at the next drop-down, when the
  // mode differs from waypointComboMode_.
  connect(Check8, &QCheckBox::toggled, this, [this] { Fill_Waypoint_Combo(false); });
  return page;
}

// The longitude in the format pending on the Coordinates tab (decimal degrees for a
// grid or no choice).
QString options::Origin_Text(double longitude) const {
  QString format = PendingCoordinateFormat;
  if (format.isEmpty() || format == QLatin1String("UTM")) format = QStringLiteral("dd.ddddd");
  return Longitude_Text(longitude, format);
}

void options::Refresh_User_Grid_Fields() {
  Text4[0]->setText(Origin_Text(UserGridOrigin));
  Text4[1]->setText(Format_Digits(UserGridFalseEasting, QStringLiteral("00000000")));
  Text4[2]->setText(Format_Digits(UserGridFalseNorthing, QStringLiteral("0000000")));
  Text4[3]->setText(Format_Digits(UserGridScale, QStringLiteral("0.000000")));
  Fill_Waypoint_Combo(false);
  // The setText calls above may have raised the flag. It stays up only while the pending grid is
  // 1, the user grid.
  if (PendingGrid != 1) UserGridEdited = false;
}

// The waypoint list: filled when it is dropped down and the names-or-comments choice
// changed since the last filling; otherwise only its prompt is set.
void options::Fill_Waypoint_Combo(bool fill) {
  const int mode = Check8->isChecked() ? 1 : 0;
  if (fill && mode != waypointComboMode_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::int32_t count = WaypointCount;
    std::vector<std::pair<QString, std::int32_t>> rows;
    // A negative count would turn into a huge size_t.
    rows.reserve(size_t(std::max(count, 0)));
    for (std::int32_t i = 1; i <= count; ++i)
      rows.emplace_back(mode ? Waypoint_Text(WaypointComment, i).left(30) : Waypoint_Text(WaypointName, i).left(255), i);
    // Equal texts keep waypoint order: two named "Camp" at 4 and 9 stay in that order. The number
    // travels with the text, since a sorted row no longer tells which waypoint it is.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
      return QString::compare(x.first, y.first, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker block(Combo8);
    Combo8->clear();
    for (const auto& r : rows) Combo8->addItem(r.first, r.second);
    // The first addItem made row 0 current; -1 brings the prompt back.
    Combo8->setCurrentIndex(-1);
    waypointComboMode_ = mode;
    QApplication::restoreOverrideCursor();
  }
  if (!fill) {
    const QSignalBlocker block(Combo8);
    Combo8->setCurrentIndex(-1);
  }
  Combo8->setPlaceholderText(mode ? T(878) : T(296));
}

void options::Combo8_DropDown() { Fill_Waypoint_Combo(true); }

void options::Combo8_Click() {
  const int row = Combo8->currentIndex();
  if (row < 0) return;
  // The data is the waypoint's number; it is checked against the count again because the list may
  // be older than the present waypoints.
  const std::int32_t n = Combo8->itemData(row).toInt();
  if (n < 1 || n > WaypointCount) return;
  double lat = Waypoint_Degrees(WaypointLat, n);
  double lon = Waypoint_Degrees(WaypointLon, n);
  // Written before GaussKruger, which gets both variables by address and turns lat into the
  // northing.
  Text4[0]->setText(Origin_Text(lon));
  Text4[1]->setText(Format_Digits(0, QStringLiteral("00000000")));
  // The northing below is computed with UserGridScale, so a scale typed but not stored is
  // overwritten to keep the four fields in step.
  Text4[3]->setText(Format_Digits(UserGridScale, QStringLiteral("0.000000")));
  // The waypoint's own meridian as centre: its projected northing, negated, puts it at
  // easting 0 and northing 0.
  qlrlib::GaussKruger(&lat, &lon, lon, UserGridScale);
  Text4[2]->setText(Format_Digits(-lat, QStringLiteral("0000000")));
}

// The checks come before the first assignment, so a refused entry leaves the stored grid as it
// was. On success the user grid becomes the current grid.
bool options::User_Grid_Step() {
  // An empty field counts as 0; for the scale that fails the range test below, so an empty scale
  // is refused.
  for (QLineEdit* t : Text4)
    if (t->text().isEmpty()) t->setText(QStringLiteral("0"));
  const double scale = optionsdlg::Locale_Number(Text4[3]->text());
  if (scale < 0.8 || scale > 1.2) {
    Show_Message(8, QString());
    return false;
  }
  QString format = CoordinateFormat;
  // The grid name is no degree format, so the origin is then read as decimal degrees.
  if (format == QLatin1String("UTM")) format = QStringLiteral("dd.ddddd");
  const std::optional<double> origin = Read_Longitude(Text4[0]->text(), format);
  // Exactly -180 and 180 pass; the optional is tested first because an unreadable text holds no
  // number.
  if (!origin || *origin < -180 || *origin > 180) {
    Show_Message(7, QString());
    return false;
  }
  const double east = optionsdlg::Locale_Number(Text4[1]->text());
  const double north = optionsdlg::Locale_Number(Text4[2]->text());
  UserGridOrigin = *origin;
  UserGridFalseEasting = east;
  UserGridFalseNorthing = north;
  UserGridScale = scale;
  qlrlib::LoadUserGridVars(0, UserGridOrigin);
  qlrlib::LoadUserGridVars(2, UserGridFalseEasting);
  qlrlib::LoadUserGridVars(3, UserGridFalseNorthing);
  qlrlib::LoadUserGridVars(4, UserGridScale);
  // Asked for after the parameters are handed over, as in Load_Settings, so that it belongs to the
  // new grid.
  UserGridOriginY = qlrlib::GetOriginY();
  CurrentGrid = 1;
  qlrlib::LoadSystemVars(10, 1);
  return true;
}
