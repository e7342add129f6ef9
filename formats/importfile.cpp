/*
 * Builds and runs the modal window that turns an ImportRequest into an ImportResult. The
 * constructor creates the controls, lays them out for the requested layout and preloads an answer;
 * from then on the handlers write choices straight into result, and closing has just a typed
 * origin left to read. Sample rows of an attribute table come in through sampleDbase or sampleMid,
 * which end in sampled, or in dropFields on failure. An emptied result.DialogFileName is the sign
 * between them and the constructor that there is no field panel to show. Cancelling is told by
 * 99999 in DialogValue2, not by the dialog's return code.
 */
#include "formats/importfile.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/variables.h"
#include "core/dialog_slots.h"
#include "formats/exchange/exchange_window.h"
#include "formats/gis/gis_common.h"
#include "formats/gis/xbase/bullet.h"
#include "lang/texts.h"
#include "core/main_window.h"
#include "platform/ansi.h"
#include "platform/vb.h"
#include "settings/coordinate_fields.h"
#include "settings/options_link.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHBoxLayout>
#include <QRadioButton>
#include <cmath>
#include <cstring>

using gis::Px;
using gis::Ui;

namespace {

// Bits of the grid mask in the order the list shows them, with their grid numbers.
constexpr int kGridOrder[16][2] = {{0, -1}, {1, 0},  {2, 1},  {10, 9}, {11, 10}, {12, 11}, {3, 2},   {4, 3},
                                   {5, 4},  {6, 5},  {7, 6},  {8, 7},  {9, 8},   {13, 12}, {14, 13}, {15, 14}};
// kSampleRows has to equal the 13 of the arrays in samples_, as rows are written there by index
// without a check. Fields beyond the first two limits are not listed and so cannot be chosen.
constexpr int kMaxDbaseFields = 21, kMaxMidColumns = 20, kSampleRows = 13;

// GridNames is read at entry 1 for the geographic grid and at 2 * grid + 3 for the others, so grid
// 0 takes entry 3 and grid 14 entry 31. A number past the end of the table is shown as digits.
QString gridName(int grid) {
  const int entry = grid < 0 ? 1 : 2 * grid + 3;
  return size_t(entry) < GridNames.size() ? GridNames[size_t(entry)] : QString::number(grid);
}

// The zone text of the grid's default origin, and the origin itself.
QString centralPoint(int grid, double* latitude = nullptr, double* longitude = nullptr) {
  // The text is taken from here by its fixed length of 8, not up to a NUL, so the buffer starts as
  // blanks and the unused ones are trimmed off at the end.
  char zone[9];
  std::memset(zone, ' ', 8);
  zone[8] = 0;
  double lon = 0, lat = 0;
  // The longitude comes before the latitude in this call, the reverse of this function's own
  // parameters.
  qlrlib::CentralPoint(std::int16_t(grid), &lon, &lat, zone);
  if (latitude) *latitude = lat;
  if (longitude) *longitude = lon;
  return QString::fromLatin1(zone, 8).trimmed();
}

// The waypoint chooser fills itself when it opens.
class WaypointCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onPopup;
  // The hook runs before the base class opens the list, so the popup is built from the entries
  // just filled in.
  void showPopup() override {
    if (onPopup) onPopup();
    QComboBox::showPopup();
  }
};

// The dialog slots the style windows use, kept around them for whoever set them.
struct SavedSlots {
  // The copies are taken when the object is made, so it must be declared before the style window
  // opens.
  QString text = DialogText, text2 = DialogText2, name = DialogName, comment = DialogComment;
  std::int32_t value = DialogValue, value2 = DialogValue2, value3 = DialogValue3, index = DialogIndex;
  std::int16_t style = DialogStyle;
  float single = DialogSingle, altitude = DialogAltitude;
  std::uint8_t mode = DialogMode;
  std::array<double, 2> real = DialogReal;
  // Restoring in the destructor covers the early returns of trackStyle and waypointStyle too.
  ~SavedSlots() {
    DialogText = text;
    DialogText2 = text2;
    DialogName = name;
    DialogComment = comment;
    DialogValue = value;
    DialogValue2 = value2;
    DialogValue3 = value3;
    DialogIndex = index;
    DialogStyle = style;
    DialogSingle = single;
    DialogAltitude = altitude;
    DialogMode = mode;
    DialogReal = real;
  }
};

}  // namespace

importfile::importfile(const ImportRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), request(request) {
  setObjectName(QStringLiteral("importfile"));
  // mode_ is the layout number; the constructor tests it again and again, so it is set before the
  // controls are made.
  mode_ = request.DialogValue3;
  result.DialogText = request.DialogText;
  result.DialogText2 = request.DialogText2;
  result.DialogFileName = request.DialogFileName;
  result.DialogValue = request.DialogValue;
  // The two structs use this slot differently: in the request it is the grid mask, in the result a
  // field row. It is therefore not copied like its neighbours.
  result.DialogSingle = 0;
  auto place = [](QWidget* w, int x, int y, int width, int height) { w->setGeometry(Px(x), Px(y), Px(width), Px(height)); };

  Frame4 = new QGroupBox(this);
  Frame4->setFlat(true);
  place(Frame4, 0, 0, 4425, 5000);
  Label1 = new QLabel(Frame4);
  place(Label1, 120, 120, 4200, 255);
  Label12 = new QLabel(Frame4);
  Label12->setTextFormat(Qt::PlainText);  // the file's own datum line among what it tells
  Label12->setWordWrap(true);
  place(Label12, 120, 400, 4200, 495);
  Combo1 = new QComboBox(Frame4);
  place(Combo1, 120, 960, 4200, 315);
  Frame5 = new QGroupBox(Frame4);
  place(Frame5, 3000, 1360, 1320, 620);
  // The two units side by side under the frame's title: stacked, they would not fit it.
  auto* units = new QHBoxLayout(Frame5);
  units->setContentsMargins(Px(60), 0, Px(60), Px(30));
  for (int i = 0; i < 2; ++i) {
    Option3[size_t(i)] = new QRadioButton(Frame5);
    units->addWidget(Option3[size_t(i)]);
    // clicked comes from the user alone, not from setChecked, so the constructor writes the unit
    // into result itself when it preselects a button.
    connect(Option3[size_t(i)], &QRadioButton::clicked, this, [this, i] { result.DialogText2 = Ui(i == 0 ? 60 : 62); });
  }
  Option2[1] = new QRadioButton(Frame4);
  Option2[0] = new QRadioButton(Frame4);
  connect(Option2[1], &QRadioButton::clicked, this, [this] { Predefined_Click(); });
  connect(Option2[0], &QRadioButton::clicked, this, [this] { Local_Click(); });

  Frame1 = new QGroupBox(Frame4);
  place(Frame1, 120, 2040, 4200, 2900);
  List2 = new QListWidget(Frame1);
  place(List2, 120, 300, 2700, 2450);
  Label11 = new QLabel(Frame1);
  place(Label11, 3000, 300, 1000, 255);
  Text3 = new QLineEdit(Frame1);
  Text3->setMaxLength(5);
  place(Text3, 3000, 600, 1000, 315);
  // textChanged also fires when the program sets the text. Whatever puts a zone in this box, such
  // as gridChosen, thereby updates result.DialogText, in upper case and without outer blanks.
  connect(Text3, &QLineEdit::textChanged, this, [this](const QString& t) { result.DialogText = t.trimmed().toUpper(); });
  connect(List2, &QListWidget::currentRowChanged, this, [this] { gridChosen(); });

  Frame3 = new QGroupBox(Frame4);
  place(Frame3, 120, 2040, 4200, 2900);
  Label6 = new QLabel(Frame3);
  Text4 = new QLineEdit(Frame3);
  Text4->setMaxLength(4);
  Label7 = new QLabel(Frame3);
  Text2 = new QLineEdit(Frame3);
  Label10 = new QLabel(Frame3);
  Text1 = new QLineEdit(Frame3);
  place(Label6, 120, 300, 1300, 255);
  place(Text4, 1500, 300, 800, 315);
  Check1 = new QCheckBox(Frame3);
  place(Check1, 120, 1500, 1300, 255);
  auto* chooser = new WaypointCombo(Frame3);
  Combo3 = chooser;
  // The waypoint list is filled at each opening, so it follows the waypoints and the state of
  // Check1 at that moment.
  chooser->onPopup = [this] { Fill_Waypoint_Combo(0, this, Combo3, Check1, Text4, Text1, Text2, DialogReal); };
  place(Combo3, 1500, 1500, 2500, 315);
  Label8 = new QLabel(QStringLiteral("(0,0)"), Frame3);
  place(Label8, 120, 1950, 800, 255);
  Label9 = new QLabel(Frame3);
  Label9->setWordWrap(true);
  place(Label9, 120, 2250, 3950, 600);
  for (QLineEdit* box : {Text4, Text1, Text2})
    connect(box, &QLineEdit::editingFinished, this, [this] { Origin_Left(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Fill_Waypoint_Combo(2, this, Combo3, Check1, Text4, Text1, Text2, DialogReal); });
  connect(Combo3, &QComboBox::activated, this, [this] {
    // The call leaves the chosen waypoint's position in the global DialogReal. It is copied into
    // result, and the global gets its former value back.
    const std::array<double, 2> kept = DialogReal;
    Fill_Waypoint_Combo(1, this, Combo3, Check1, Text4, Text1, Text2, DialogReal);
    result.DialogReal = DialogReal;
    DialogReal = kept;
  });

  Frame2 = new QGroupBox(this);
  place(Frame2, 4545, 120, 4275, 4880);
  for (int i = 0; i < 2; ++i) {
    Option1[size_t(i)] = new QRadioButton(Frame2);
    place(Option1[size_t(i)], 120, 300 + i * 360, 1700, 255);
    Label5[size_t(i)] = new QLabel(Frame2);
    Label5[size_t(i)]->setTextFormat(Qt::PlainText);  // a field of the file
    place(Label5[size_t(i)], 1900, 300 + i * 360, 2200, 255);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] {
      // Clicking a role moves the list to the field already held for it, which shows that field's
      // samples through fieldChosen. The range test passes over a row the list does not have.
      const int row = i == 0 ? result.DialogValue : result.DialogSingle;
      if (row >= 0 && row < List1->count()) List1->setCurrentRow(row);
    });
    Command2[size_t(i)] = new QPushButton(Frame2);
    place(Command2[size_t(i)], 120 + i * 1800, 1080, 1500, 375);
  }
  connect(Command2[0], &QPushButton::clicked, this, [this] { trackStyle(); });
  connect(Command2[1], &QPushButton::clicked, this, [this] { waypointStyle(); });
  Label4 = new QLabel(Frame2);
  Label4->setWordWrap(true);
  place(Label4, 120, 1560, 4000, 495);
  List1 = new QListWidget(Frame2);
  place(List1, 120, 2100, 1900, 2650);
  Label3 = new QLabel(Frame2);
  Label3->setTextFormat(Qt::PlainText);  // the file's own values
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(Label3, 2100, 2100, 2050, 2650);
  connect(List1, &QListWidget::currentRowChanged, this, [this](int row) { fieldChosen(row); });

  Command1 = new QPushButton(this);
  Command3 = new QPushButton(this);
  Command1->setDefault(true);
  place(Command1, 1080, 5100, 1095, 375);
  place(Command3, 2520, 5100, 1095, 375);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

  // Load. The unit choice first.
  const bool unit = !request.DialogText2.isEmpty();
  if (unit) {
    Frame5->show();
    place(Combo1, 120, 960, 2700, 315);
    place(Option2[1], 120, 1400, 2700, 255);
    place(Option2[0], 120, 1700, 2700, 255);
    // Any unit name other than text 60 counts as feet; there is no third case.
    const bool feet = AltitudeUnitName != Ui(60);
    Option3[feet ? 1 : 0]->setChecked(true);
    result.DialogText2 = Ui(feet ? 62 : 60);
  } else {
    Frame5->hide();
    place(Option2[1], 120, 1600, 2000, 255);
    place(Option2[0], 2200, 1600, 2000, 255);
  }
  int width = mode_ == 0 ? 8940 : 4425, height = 5700;
  if (mode_ == 3) {
    result.DialogValue2 = result.DialogValue = result.DialogSingle = 0;
    // With the file name gone, the sampling below is skipped and the field panel hidden, whatever
    // table the request named.
    result.DialogFileName.clear();
    height = 2565;
    for (QWidget* w : {static_cast<QWidget*>(Option2[0]), static_cast<QWidget*>(Option2[1]),
                       static_cast<QWidget*>(Option3[0]), static_cast<QWidget*>(Option3[1]),
                       static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame5)})
      w->hide();
    place(Command1, 1080, 1680, 1095, 375);
    place(Command3, 2520, 1680, 1095, 375);
  }
  // The mark is wiped once it has been read, or it would be taken for the path of a table further
  // down.
  if (mode_ == 2 && result.DialogFileName == QLatin1String("9999")) {
    Option2[0]->setEnabled(false);
    result.DialogFileName.clear();
  }
  // UTM puts the easting above the northing; other formats put the latitude above the longitude.
  // The boxes swap places, but Text2 stays the longitude or easting and Text1 the latitude or
  // northing.
  const bool utm = CoordinateFormat == QLatin1String("UTM");
  place(Label7, 120, utm ? 700 : 1100, 1300, 255);
  place(Text2, 1500, utm ? 700 : 1100, 2500, 315);
  place(Label10, 120, utm ? 1100 : 700, 1300, 255);
  place(Text1, 1500, utm ? 1100 : 700, 2500, 315);
  // Text2 is created before Text1, so the default tab order already suits UTM. The other layout
  // needs its own, or the tab key would jump to the lower box first.
  if (!utm) {
    setTabOrder(Text4, Text1);
    setTabOrder(Text1, Text2);
  }

  Label12->setText(request.DialogText);
  setWindowTitle(Ui(634));
  Label1->setText(mode_ == 3 ? Ui(643) : Ui(643) + u' ' + Ui(644));
  Frame5->setTitle(Ui(30));
  Option3[0]->setText(Ui(60));
  Option3[1]->setText(Ui(62));
  Frame5->resize(Frame5->size().expandedTo(Frame5->sizeHint()));
  Option2[1]->setText(Ui(640));
  Option2[0]->setText(Ui(639));
  Frame1->setTitle(Ui(635));
  Label11->setText(Ui(49));
  Frame3->setTitle(Ui(639));
  Label6->setText(Ui(49));
  Label9->setText(Ui(642));
  Frame2->setTitle(Ui(636));
  Option1[0]->setText(Ui(637));
  Option1[1]->setText(Ui(638));
  Command2[0]->setText(Ui(6));
  Command2[1]->setText(QStringLiteral("Waypoint"));
  Label4->setText(Ui(641));
  Command1->setText(Ui(22));
  Command3->setText(Ui(23));
  List2->clear();
  // setChecked does not emit clicked, so the handlers stay silent and the local grid's frame has
  // to be hidden by hand below.
  Option2[1]->setChecked(true);
  Option1[1]->setChecked(true);
  Frame3->hide();

  if (mode_ != 1) {
    // The list follows the order of kGridOrder, not that of the bits: a mask of 0x408 has bits 3
    // and 10 set and lists grid 9 before grid 2. The grid number travels as item data because the
    // row says nothing about it.
    for (const auto& [bit, number] : kGridOrder)
      if (request.DialogSingle & (1u << bit)) {
        auto* item = new QListWidgetItem(gridName(number), List2);
        item->setData(Qt::UserRole, number);
      }
    if (List2->count() > 0) {
      // List2 alone is silenced. Text3 still signals, so the first grid's zone reaches
      // result.DialogText here.
      QSignalBlocker quiet(List2);
      Text3->setText(centralPoint(List2->item(0)->data(Qt::UserRole).toInt()));
    }
  }
  {
    // The default false origin is the central point of the current grid under UTM, else that of
    // the geographic grid. It has to be in result before Local_Click below, which formats it into
    // the boxes.
    double lat = 0, lon = 0;
    centralPoint(utm ? CurrentGrid : -1, &lat, &lon);
    result.DialogReal = {lat, lon};
  }
  // Without a predefined grid the local one is all that is left, so it is selected and the other
  // button disabled. Layout 1 passes here too, as its list is not filled.
  if (mode_ != 3 && List2->count() == 0) {
    Option2[0]->setChecked(true);
    Local_Click();
    Option2[1]->setEnabled(false);
  }
  // A copy is kept because the samplers may empty result.DialogFileName. Comparing the two
  // afterwards tells a table that failed from one never asked for.
  const QString file = result.DialogFileName;
  if (!file.isEmpty()) {
    if (mode_ == 1 || mode_ == 2) {
      Frame4->hide();
      Frame2->move(Px(120), Px(120));
    }
    // DialogValue still holds the request's track flag here. It must be read before the sampling,
    // as sampled sets it to 0 to serve as a field row.
    if (result.DialogValue == 1) {
      Command2[1]->setEnabled(false);
      Option1[0]->hide();
      Label5[0]->hide();
      Option1[1]->setText(Ui(645));
    } else {
      Command2[0]->setEnabled(false);
    }
    const QString ending = file.right(3).toLower();
    if (ending == QLatin1String("dbf")) sampleDbase(file);
    else if (ending == QLatin1String("mid")) sampleMid(file);
    else result.DialogFileName.clear();
  }
  if (result.DialogFileName.isEmpty()) {
    Frame2->hide();
    // A table was named but could not be listed: the window shrinks to the coordinate panel, which
    // layouts 1 and 2 had hidden above.
    if (!file.isEmpty()) {
      width = 4425;
      Frame4->show();
    }
  }
  // Datum numbers without a name are left out, so a position in the box does not give the number;
  // that is kept as item data.
  for (std::int16_t d = 1; d < MaxDatumIndex; ++d) {
    const QString name = gis::Datum_Name(d);
    if (!name.isEmpty()) Combo1->addItem(name, int(d));
  }
  // Sorting moves the entries together with their data. The current datum is therefore looked up
  // by its number afterwards, not by its position.
  Combo1->model()->sort(0);
  Combo1->setCurrentIndex(Combo1->findData(int(CurrentDatum)));
  connect(Combo1, &QComboBox::activated, this, [this](int k) { result.DialogValue2 = Combo1->itemData(k).toInt(); });
  result.DialogValue2 = CurrentDatum;
  if (Option2[0]->isChecked()) {
    result.DialogText = QStringLiteral("USERGRID");
    Text1->setCursorPosition(Text1->text().size());
  }
  // Selecting the row runs gridChosen by signal only if the row changes; the direct call makes
  // sure that DialogValue3 and the zone are set in any case.
  if (mode_ != 1 && List2->count() > 0) {
    List2->setCurrentRow(0);
    gridChosen();
  }
  resize(Px(width), Px(height));
  setFixedSize(size());
}

// Lists the fields of a dBase table and keeps their values from the first records. A table that
// does not open and one without records both end in dropFields, and the table is closed again
// before the samples are shown.
void importfile::sampleDbase(const QString& path) {
  BulletEngine& engine = TableEngine();
  std::shared_ptr<BulletDatabase> table = engine.OpenDatabase(Get_Short_Path(path), QStringLiteral("dados"), TableReadMode);
  if (!table) {
    dropFields();
    return;
  }
  const std::int32_t records = table->RecordCount();
  if (records <= 0) {
    engine.CloseDatabase(QStringLiteral("dados"));
    dropFields();
    return;
  }
  const int fields = std::min<int>(table->FieldCount(), kMaxDbaseFields);
  samples_.assign(size_t(fields), {});
  for (int f = 1; f <= fields; ++f) List1->addItem(table->FieldInformation(f, 1).toString().trimmed());
  // Records and fields count from 1 in the table but from 0 in samples_: field 3 of record 13
  // lands in samples_[2][12].
  for (std::int32_t r = 1; r <= std::min(records, kSampleRows); ++r) {
    table->GotoRecord(r);
    for (int f = 1; f <= fields; ++f) {
      // An empty value becomes dashes, so it still takes up a visible line and the lines below
      // keep matching their records.
      const QString v = table->FieldValue(f).trimmed();
      samples_[size_t(f - 1)][size_t(r - 1)] = v.isEmpty() ? QStringLiteral("---") : v;
    }
  }
  engine.CloseDatabase(QStringLiteral("dados"));
  sampled();
}

// Lists the columns of a comma-separated .mid file by number and keeps their values from the first
// lines.
void importfile::sampleMid(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    dropFields();
    return;
  }
  // Room is made for the most columns allowed, since their number is known only once lines have
  // been read. The surplus is cut off after the loop.
  samples_.assign(size_t(kMaxMidColumns), {});
  int columns = 0;
  for (int row = 0; row < kSampleRows && !f.atEnd(); ++row) {
    // The limit of 1 MiB per call keeps a file without line ends from being loaded whole.
    QByteArray raw = f.readLine(1 << 20);
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    const QStringList parts = ansi::toUnicode(raw).split(u',');
    columns = std::min<int>(int(parts.size()), kMaxMidColumns);
    for (int c = 0; c < columns; ++c)
      if (!parts[c].isEmpty()) samples_[size_t(c)][size_t(row)] = parts[c];
  }
  samples_.resize(size_t(columns));
  for (int c = 1; c <= columns; ++c) List1->addItem(Ui(648) + QString::number(c));
  // This is the case of an empty file, as splitting even a blank line gives one part.
  if (columns == 0) {
    dropFields();
    return;
  }
  sampled();
}

// Shared ending of both samplers. It relies on List1 and samples_ having been filled in step, with
// list row i showing the field whose values are in samples_[i].
void importfile::sampled() {
  Label5[0]->setText(List1->count() > 0 ? List1->item(0)->text() : QString());
  result.DialogValue = 0;
  Label5[1]->setText(List1->count() > 1 ? List1->item(1)->text() : QString());
  result.DialogSingle = 1;
  QString lines;
  if (!samples_.empty())
    for (const QString& s : samples_.front()) lines += s + u'\n';
  Label3->setText(lines);
  if (List1->count() > 0) List1->setCurrentRow(0);
}

// Clearing the file name is what makes the constructor hide the field panel. The path handed to
// the samplers is the constructor's own copy and is not touched by this.
void importfile::dropFields() {
  result.DialogFileName.clear();
  List1->clear();
  samples_.clear();
}

void importfile::fieldChosen(int row) {
  // The row is -1 when the list has no current entry, and a row without samples has nothing to
  // show.
  if (row < 0 || size_t(row) >= samples_.size()) return;
  QString lines;
  for (const QString& s : samples_[size_t(row)]) lines += s + u'\n';
  Label3->setText(lines);
  // The checked role decides which field number the row goes to. For tracks the first button is
  // hidden and the second checked, so the choice goes to DialogSingle.
  if (Option1[0]->isChecked()) {
    result.DialogValue = row;
    Label5[0]->setText(List1->item(row)->text());
  } else {
    result.DialogSingle = row;
    Label5[1]->setText(List1->item(row)->text());
  }
}

void importfile::gridChosen() {
  QListWidgetItem* item = List2->currentItem();
  if (!item) return;
  result.DialogValue3 = std::int16_t(item->data(Qt::UserRole).toInt());
  // Setting the box passes the zone on to result.DialogText through its textChanged handler.
  Text3->setText(centralPoint(result.DialogValue3));
}

void importfile::Predefined_Click() {
  Frame3->hide();
  Frame1->show();
  // Replaces the USERGRID that Local_Click leaves, without which Local_Grid() would still answer
  // true.
  result.DialogText = Text3->text();
}

void importfile::Local_Click() {
  Frame1->hide();
  Frame3->show();
  // The answer tells whether the coordinate format has a zone; without one the zone box and its
  // caption are hidden.
  const bool grid = Set_Coordinate_Captions(Label10, Label7);
  Label6->setVisible(grid);
  Text4->setVisible(grid);
  QString mode = QStringLiteral("2"), zone, lon, lat;
  // DialogReal holds latitude then longitude, while this call takes the longitude first, hence the
  // indexes 1 and 0.
  Format_Coordinates(result.DialogReal[1], result.DialogReal[0], mode, zone, lon, lat);
  // setText clears a box's modified flag, so after these three lines originTyped reacts just to
  // what the user types.
  Text4->setText(zone);
  Text2->setText(lon);
  Text1->setText(lat);
  const bool waypoints = WaypointCount > 0;
  Check1->setVisible(waypoints);
  Combo3->setVisible(waypoints);
  if (waypoints) Fill_Waypoint_Combo(2, this, Combo3, Check1, Text4, Text1, Text2, DialogReal);
  result.DialogText = QStringLiteral("USERGRID");
}

// Untouched boxes are not parsed, so the origin held as numbers is not replaced by one read back
// from its formatted text.
void importfile::originTyped() {
  if (Option2[0]->isChecked() && (Text1->isModified() || Text2->isModified() || Text4->isModified())) Origin_Left();
}

void importfile::Origin_Left() {
  double lat = 0, lon = 0;
  // Input that does not parse or lies out of range leaves the former origin standing without a
  // message. A latitude of 90 is accepted, a longitude of 180 is not.
  if (Parse_Coordinates(Text4->text(), Text1->text(), Text2->text(), lat, lon) && std::fabs(lat) <= 90 && std::fabs(lon) < 180)
    result.DialogReal = {lat, lon};
}

void importfile::trackStyle() {
  SavedSlots keep;
  const DefaultTrackSlots out = Options_Link().Open_Default_Track(this, DefaultTrackSlots{});
  // A style of 9999 leaves both defaults alone, while -9999 in one slot leaves just that one
  // unchanged.
  if (out.style == 9999) return;
  if (out.colour != -9999) DefaultTrackColor = out.colour;
  if (out.style != -9999) DefaultTrackStyle = std::int16_t(out.style);
}

void importfile::waypointStyle() {
  SavedSlots keep;
  DefaultWaypointSlots in;
  in.icon = DefaultWaypointIcon;
  // The rotation is stored in tenths of a unit: 455 is offered as "45.5". Trim takes off the blank
  // that Str puts before a positive number.
  in.rotation = vb::Trim(vb::Str(DefaultWaypointRotation / 10.0));
  in.style = DefaultWaypointDisplay;
  const DefaultWaypointSlots out = Options_Link().Open_Default_Waypoint(this, in);
  if (out.icon == 99999) return;
  DefaultWaypointIcon = std::int16_t(out.icon);
  // Digits past the tenths are cut downwards, so "12.34" becomes 123. A value that does not fit 16
  // bits keeps the old rotation.
  const double tenths = std::floor(vb::Val(out.rotation) * 10);
  if (tenths >= -32768 && tenths <= 32767) DefaultWaypointRotation = std::int16_t(tenths);
  if (out.style != 9999) DefaultWaypointDisplay = out.style;
}

void importfile::Command1_Click() {
  // A false-origin box being left keeps its value.
  Command1->setFocus();
  originTyped();
  accept();
}

void importfile::Command3_Click() { reject(); }

// The Cancel button and the Escape key both arrive here, so the cancel mark is set in one place.
void importfile::reject() {
  result.DialogValue2 = 99999;
  QDialog::reject();
}

void importfile::closeEvent(QCloseEvent* e) {
  // Closed by its title bar the window answers as OK does.
  e->accept();
  // QDialog's own closeEvent is not called, as it would go through reject and mark the answer
  // cancelled.
  originTyped();
  QDialog::accept();
}

// The dialog's return code is not looked at; callers ask Cancelled(), which reads the mark left by
// reject. The result is copied out before the window is destroyed.
ImportResult Show_Import_Window(const ImportRequest& request) {
  importfile window(request, Main_Window().Owner());
  exchange::Show_Modal(window);
  return window.result;
}
