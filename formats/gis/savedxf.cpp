/*
 * Builds the export options window and turns its controls into an ExportOptions. The constructor
 * creates the controls, fills in their texts and then opens in one of two modes: layers, colours
 * and text height, or the kind of data for shapefile and MIF. The handlers copy what the user
 * picks into plain members and show a matching hint, and OK builds the answer from those members,
 * not from the controls. The result stays empty unless OK accepted it.
 */
#include "formats/gis/savedxf.h"

#include "core/data.h"
#include "core/variables.h"
#include "formats/exchange/exchange_window.h"
#include "formats/gis/gis_common.h"
#include "lang/texts.h"
#include "core/main_window.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

using gis::Px;
using gis::Ui;

namespace {

// QComboBox has no signal for its list opening, so showPopup is overridden to run the hook first.
class HeightCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onPopup;
  void showPopup() override {
    if (onPopup) onPopup();
    QComboBox::showPopup();
  }
};

// The grids of the list in their order, with their entries of GridNames.
constexpr int kGridList[15][2] = {{0, 3},   {1, 5},   {9, 21},  {10, 23}, {11, 24}, {2, 7},   {3, 9},  {4, 11},
                                  {5, 13},  {6, 15},  {7, 17},  {8, 19},  {12, 27}, {13, 29}, {14, 31}};

// The cast turns a negative entry into a huge index, so one comparison covers both ends and gives
// an empty name.
QString gridName(int entry) { return size_t(entry) < GridNames.size() ? GridNames[size_t(entry)] : QString(); }

}  // namespace

// The first step reached wins, so the rows must stay in falling order. An extent of 260000 m gives
// 2600, which misses 2850 but reaches 1900, so 2000 is proposed.
float Proposed_Text_Height(double northSouthMetres) {
  static constexpr double steps[15][2] = {{47500, 50000}, {23750, 25000}, {9500, 10000}, {4750, 5000}, {2850, 3000},
                                          {1900, 2000},   {950, 1000},    {475, 500},    {237, 300},   {95, 100},
                                          {70, 75},       {48, 50},       {23, 25},      {9, 10},      {4, 5}};
  const double hundredth = northSouthMetres / 100;
  for (const auto& [least, height] : steps)
    if (hundredth >= least) return float(height);
  return 1;
}

QString Text_Height_Field(float height) {
  QLocale locale;
  // A group separator would use up one of the five characters.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(double(height), 'g', 7).left(5).rightJustified(5, u'0');
}

// The order of the steps matters: the controls must exist before their texts are set, and the
// texts before the labels are measured. The mode comes last because its handlers write to labels
// and members set up earlier.
savedxf::savedxf(const ExportRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mask_(request.gridMask) {
  setObjectName(QStringLiteral("savedxf"));
  // Laid out rather than placed: the designed twips are the least sizes, and a caption or a
  // comment longer than the designed room widens or heightens its box instead of being cut.
  auto frame = [this](int w, int h) {
    auto* f = new QGroupBox(this);
    f->setMinimumSize(Px(w), Px(h));
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
    l->setSpacing(Px(105));
    return f;
  };
  // The cast relies on frame() having given the box a QVBoxLayout.
  auto add = [](QGroupBox* f, QWidget* w) { static_cast<QVBoxLayout*>(f->layout())->addWidget(w); };
  Frame3 = frame(2175, 1935);
  Frame1 = frame(2175, 855);
  Frame4 = frame(2175, 975);
  Frame5 = frame(2175, 1935);
  Frame2 = frame(4455, 1815);
  for (int i = 0; i < 3; ++i) {
    // The parent box makes these buttons exclusive among themselves, apart from the Option2 group
    // in Frame5.
    Option1[size_t(i)] = new QRadioButton(Frame3);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { option1Click(i); });
  }
  // In the designed order from the top: geographic, local, rectangular.
  for (int i : {0, 2, 1}) add(Frame3, Option1[size_t(i)]);
  Combo2 = new QComboBox(Frame3);
  Combo2->setMinimumWidth(Px(1935));
  add(Frame3, Combo2);
  static_cast<QVBoxLayout*>(Frame3->layout())->addStretch(1);
  // activated comes only from the user's choice, so preenche_grid has to set grid_ itself for the
  // first entry.
  connect(Combo2, &QComboBox::activated, this, [this](int k) { grid_ = std::int16_t(Combo2->itemData(k).toInt()); });
  Check1 = new QCheckBox(Frame1);
  add(Frame1, Check1);
  connect(Check1, &QCheckBox::clicked, this, [this] { check1Click(); });
  Check2 = new QCheckBox(Frame1);
  add(Frame1, Check2);
  connect(Check2, &QCheckBox::clicked, this, [this] { check2Click(); });
  auto* heights = new HeightCombo(Frame4);
  Combo1 = heights;
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumWidth(Px(1095));
  static_cast<QVBoxLayout*>(Frame4->layout())->addWidget(Combo1, 0, Qt::AlignHCenter);
  heights->onPopup = [this] { Label3->setText(Ui(845)); };
  // editTextChanged also fires when the program sets the text, which is how the proposed height
  // reaches height_ without any typing.
  connect(Combo1, &QComboBox::editTextChanged, this, [this] { heightEdited(); });
  connect(Combo1, &QComboBox::activated, this, [this] { heightEdited(); });
  Combo1->installEventFilter(this);
  // The keys may arrive at the combo box or at its inner editor, so both are watched.
  Combo1->lineEdit()->installEventFilter(this);
  for (int i = 0; i < 3; ++i) {
    Option2[size_t(i)] = new QRadioButton(Frame5);
    Option2[size_t(i)]->setMinimumHeight(Px(375));
    // The kinds start disabled and are enabled below only when the data hold something of that
    // kind.
    Option2[size_t(i)]->setEnabled(false);
    add(Frame5, Option2[size_t(i)]);
    connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { choice_ = i; });
  }
  static_cast<QVBoxLayout*>(Frame5->layout())->addStretch(1);
  Option2[0]->setText(QStringLiteral("Waypoints"));
  Label2 = new QLabel(Frame2);
  Label3 = new QLabel(Frame2);
  Label1 = new QLabel(Frame2);
  for (QLabel* l : {Label2, Label3, Label1}) {
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // The fixed width lets the wrapped height be measured below before the window is shown.
    l->setFixedWidth(Px(4215));
    l->setMinimumHeight(Px(495));
    add(Frame2, l);
  }
  Label2->setStyleSheet(QStringLiteral("color: red"));
  Label3->setStyleSheet(QStringLiteral("color: red"));
  Command1 = new QPushButton(this);
  Command1->setMinimumSize(Px(1095), Px(375));
  Command1->setDefault(true);
  Command2 = new QPushButton(this);
  Command2->setMinimumSize(Px(1095), Px(375));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  // Frame5 stands where Frame1 and Frame4 stand; each mode shows its own.
  auto* right = new QVBoxLayout;
  right->setSpacing(Px(105));
  for (QGroupBox* f : {Frame1, Frame4, Frame5}) right->addWidget(f);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->setSpacing(Px(105));
  top->addWidget(Frame3);
  top->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(Px(345));
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout(this);
  // The window follows its layout's size, so it shrinks around the frames a mode hides and the
  // user cannot resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  column->setContentsMargins(Px(120), Px(120), Px(120), Px(90));
  column->setSpacing(Px(105));
  column->addLayout(top);
  column->addWidget(Frame2);
  column->addLayout(buttons);

  // Load.
  Frame3->setTitle(Ui(435));
  Option1[0]->setText(gridName(1));
  Option1[2]->setText(Ui(831));
  Option1[1]->setText(Ui(830));
  Frame1->setTitle(Ui(828));
  Check1->setText(Ui(829));
  Check2->setText(Ui(442));
  Frame4->setTitle(Ui(832));
  Frame5->setTitle(Ui(834));
  Option2[1]->setText(Ui(835));
  Option2[2]->setText(Ui(836));
  Frame2->setTitle(Ui(781));
  Label1->setText(Ui(827));
  Command1->setText(Ui(22));
  Command2->setText(Ui(23));
  Label2->setText(Ui(833) + u'\n' + gis::Datum_Name(request.datum));
  // Each comment line is as tall as the longest text it shows, so none runs into the next.
  auto fit = [](QLabel* l, const QStringList& texts) {
    int h = Px(495);
    for (const QString& t : texts)
      h = std::max(h, l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1 << 16), Qt::AlignCenter | Qt::TextWordWrap, t).height());
    l->setMinimumHeight(h);
  };
  QStringList hints;
  // Label3 changes while the window is open, so it is measured for the whole range of hints at
  // once and the window does not jump.
  for (int n = 837; n <= 846; ++n) hints << Ui(n);
  fit(Label1, {Label1->text()});
  fit(Label2, {Label2->text()});
  fit(Label3, hints);

  // Geographic is always possible. The middle offer adds local coordinates, and any other offer
  // leaves all three open.
  if (request.offer == CoordinateOffer::Geographic) {
    Option1[1]->setEnabled(false);
    Option1[2]->setEnabled(false);
  } else if (request.offer == CoordinateOffer::GeographicOrLocal) {
    Option1[1]->setEnabled(false);
  }
  Option1[0]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand. Without it coordinate_
  // would stay -1 and the grid list would stay enabled.
  option1Click(0);
  if (Option1[1]->isEnabled()) preenche_grid();

  if (request.kind != ExportKind::Shapefile && request.kind != ExportKind::Mif) {
    setWindowTitle(Ui(824));
    Frame5->hide();
    mode_ = 0;
    // As with the coordinates, each box is checked and its handler then called, so that choice_
    // and colours_ match what is shown.
    Check1->setChecked(true);
    check1Click();
    Check2->setChecked(true);
    check2Click();
    Fill_Text_Heights();
    // This must follow Fill_Text_Heights, whose clearing and first entry also change the edit text
    // and with it height_.
    Combo1->setEditText(vb::Str(double(Proposed_Text_Height(request.northSouthMetres)), 7));
  } else {
    setWindowTitle(Ui(request.kind == ExportKind::Shapefile ? 825 : 826));
    mode_ = 1;
    Frame1->hide();
    Frame4->hide();
    if (WaypointCount > 0) Option2[0]->setEnabled(true);
    if (PointCount > 0) {
      // Route points stand after those of the tracks, so the owner of the last point tells whether
      // there are routes. The arrays count from 1.
      if (PointOwner[size_t(PointCount)] >= RouteOwnerBase) Option2[1]->setEnabled(true);
      for (std::int32_t t = 1; t <= TrackCount; ++t) {
        if (Option2[1]->isEnabled() && Option2[2]->isEnabled()) break;
        // Styles below 17 are lines and the others filled areas, the same border Write_Shapefile
        // uses to select tracks.
        Option2[TrackStyle[size_t(t)] < 17 ? 1 : 2]->setEnabled(true);
      }
    }
    // The first kind that has data is preselected. With none, choice_ stays -1 and OK returns
    // options without a kind.
    for (int i = 0; i < 3; ++i)
      if (Option2[size_t(i)]->isEnabled()) {
        Option2[size_t(i)]->setChecked(true);
        choice_ = i;
        break;
      }
    if (request.kind == ExportKind::Mif) {
      Label3->setText(Ui(837));
      Label2->clear();
      Label1->clear();
    }
  }
}

void savedxf::preenche_grid() {
  const auto mask = std::uint32_t(mask_);
  // Bit n of the mask stands for grid n: a mask of 5 offers grids 0 and 2. The order shown is that
  // of kGridList, not of the numbers, so the number travels as item data.
  for (const auto& [grid, entry] : kGridList)
    if (mask & (1u << grid)) Combo2->addItem(gridName(entry), grid);
  if (Combo2->count() > 0) {
    Combo2->setCurrentIndex(0);
    grid_ = std::int16_t(Combo2->itemData(0).toInt());
  }
}

void savedxf::Fill_Text_Heights() {
  Combo1->clear();
  for (const char* h : {"5", "10", "25", "50", "75", "100", "300", "500", "1000", "2000", "3000", "5000", "10000", "25000", "50000"})
    Combo1->addItem(QString::fromLatin1(h));
}

void savedxf::option1Click(int i) {
  coordinate_ = i;
  Combo2->setEnabled(i == 1);
  Label3->setText(Ui(i == 0 ? 838 : i == 1 ? 839 : 840));
}

void savedxf::check1Click() {
  // In this mode choice_ holds the layers flag; in the other it is the index of the data kind.
  choice_ = Check1->isChecked() ? 1 : 0;
  Label3->setText(Ui(Check1->isChecked() ? 841 : 842));
}

void savedxf::check2Click() {
  colours_ = Check2->isChecked() ? 1 : 0;
  Label3->setText(Ui(Check2->isChecked() ? 843 : 844));
}

// A minus sign is dropped, so the height cannot be negative.
void savedxf::heightEdited() { height_ = float(std::fabs(vb::Val(Combo1->currentText()))); }

void savedxf::Command1_Click() {
  ExportOptions options;
  options.coordinates = coordinate_ == 1   ? ExportCoordinates::Grid
                        : coordinate_ == 2 ? ExportCoordinates::Local
                                           : ExportCoordinates::Geographic;
  options.grid = grid_;
  if (mode_ == 0) {
    // A height over the limit keeps the window open and shows a hint. height_ is lowered but the
    // text is not, so a second OK goes through with 95000 unless the text was edited in between.
    // The limit also keeps the whole part within the five characters of the field.
    if (height_ > 95000) {
      height_ = 95000;
      Label3->setText(Ui(846));
      return;
    }
    options.layers = choice_ == 1;
    options.colours = colours_ != 0;
    options.textHeight = vb::Val(Text_Height_Field(height_));
  } else if (choice_ >= 0) {
    options.data = ExportData(choice_);
  }
  result = options;
  done_ = true;
  accept();
}

void savedxf::Command2_Click() { reject(); }

// Cancel comes here, and so does Escape through QDialog, so both leave no answer.
void savedxf::reject() {
  result.reset();
  done_ = true;
  QDialog::reject();
}

void savedxf::closeEvent(QCloseEvent* e) {
  // done_ keeps a close event that follows OK from wiping the accepted result.
  if (!done_) result.reset();
  QDialog::closeEvent(e);
}

bool savedxf::eventFilter(QObject* watched, QEvent* e) {
  // Enter in the height list moves on to OK rather than pressing it.
  if ((watched == Combo1 || watched == Combo1->lineEdit()) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is consumed here, so a second Enter is needed to accept the window.
      Command1->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

std::optional<ExportOptions> Show_Export_Options_Window(const ExportRequest& request) {
  savedxf window(request, Main_Window().Owner());
  exchange::Show_Modal(window);
  // The answer is copied out before the window is destroyed.
  return window.result;
}
