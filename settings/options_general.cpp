// The General tab: behaviour switches, colours and fonts, the receiver's port, the
// defaults of new waypoints and tracklogs, the settings windows and the reset.

#include "settings/options.h"

#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/main_window.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "settings/hovertip_dialog.h"
#include "settings/options_link.h"
#include "settings/options_internal.h"
#include "settings/store.h"
#include "settings/store_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

using optionsdlg::T;

namespace {

// Ties a box to a flag: a change of state writes -1 or 0 to the variable at once, with no wait for
// OK. The box starts unchecked whatever the variable holds; Load_General brings the two together.
// The variable is kept by address, so it must outlive the box.
QCheckBox* Flag_Box(QWidget* parent, const QString& caption, std::int16_t* variable) {
  auto* box = new QCheckBox(caption, parent);
  QObject::connect(box, &QCheckBox::toggled, parent, [variable](bool on) { *variable = on ? -1 : 0; });
  return box;
}

// Red sits in the lowest byte: Rgb(255, 0, 0) is 255 and Rgb(0, 0, 255) is 16711680. The stored
// colour settings use the same order, so they can be compared directly.
constexpr std::uint32_t Rgb(int r, int g, int b) { return std::uint32_t(r | (g << 8) | (b << 16)); }

// The colours on which map text and the grid are drawn light.
bool Is_Dark(std::int32_t colour) {
  // An exact list and not a measure of brightness: Rgb(15, 15, 15) counts as dark, Rgb(16, 16, 16)
  // does not. A shade that should count has to be entered here.
  static const std::uint32_t kDark[] = {
      Rgb(0, 0, 0),       Rgb(64, 0, 0),      Rgb(128, 0, 0),     Rgb(0, 64, 0),
      Rgb(128, 64, 0),    Rgb(0, 128, 0),     Rgb(15, 15, 15),    Rgb(31, 31, 31),
      Rgb(47, 47, 47),    Rgb(63, 63, 63),    Rgb(0, 0, 64),      Rgb(64, 0, 64),
      Rgb(128, 0, 64),    Rgb(0, 64, 64),     Rgb(128, 64, 64),   Rgb(0, 128, 64),
      Rgb(79, 79, 79),    Rgb(95, 95, 95),    Rgb(111, 111, 111), Rgb(127, 127, 127),
      Rgb(0, 0, 128),     Rgb(64, 0, 128),    Rgb(128, 0, 128),   Rgb(0, 64, 128),
      Rgb(0, 0, 160),     Rgb(0, 0, 255),     Rgb(128, 0, 255)};
  for (std::uint32_t c : kDark)
    if (std::uint32_t(colour) == c) return true;
  return false;
}

// The classic 16 colours by palette number.
std::uint32_t Palette_Colour(int n) {
  static const std::uint32_t kPalette[16] = {
      Rgb(0, 0, 0),     Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128),
      Rgb(128, 0, 0),   Rgb(128, 0, 128), Rgb(128, 128, 0), Rgb(192, 192, 192),
      Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(0, 255, 0),   Rgb(0, 255, 255),
      Rgb(255, 0, 0),   Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255)};
  // A number outside 0 to 15 gives black instead of reading past the table.
  return n >= 0 && n < 16 ? kPalette[n] : 0;
}

}  // namespace

// The track colours drawn on a new background: entries 0..10 of the table get their
// standard palette numbers, those equal to the background move off it.
void Background_Track_Colours(std::uint8_t* table, std::int32_t background, bool dark) {
  // The caller's table must have room for at least 11 entries. What they held before is
  // overwritten, also where it did not clash with the background.
  static const std::uint8_t kStandard[11] = {6, 9, 12, 10, 2, 13, 1, 4, 14, 11, 5};
  for (int i = 0; i < 11; ++i) {
    table[i] = kStandard[i];
    // On pure blue, passed as dark, entry 1 (palette 9) becomes 13; on pure red, passed as light,
    // entry 2 (palette 12) becomes 3.
    if (Palette_Colour(table[i]) == std::uint32_t(background)) table[i] = dark ? 13 : 3;
  }
  // Navy on black and yellow on white are different colours and pass the test above, yet have
  // little contrast. Entry 6 (palette 1) and entry 8 (palette 14) are therefore changed by hand,
  // after the loop that would otherwise reset them.
  if (std::uint32_t(background) == Rgb(0, 0, 0))
    table[6] = 5;
  else if (std::uint32_t(background) == Rgb(255, 255, 255))
    table[8] = 5;
}

// Builds the page and connects it; the boxes get their states later from Load_General. Most
// handlers write straight to the program variables, so a change holds as soon as it is made. The
// returned page has no parent until the caller gives it one.
QWidget* options::Build_General() {
  auto* page = new QWidget;
  auto* behaviour = new QGroupBox(T(441), page);
  Check1 = Flag_Box(behaviour, T(456), &AskTrackUnion);
  Check2 = Flag_Box(behaviour, T(457), &AskBeforeDelete);
  Check3 = Flag_Box(behaviour, T(458), &WideMapLines);
  // Not a Flag_Box, because the choice goes to the stored settings and leaves the running
  // WheelZoom alone.
  Check5 = new QCheckBox(T(1059), behaviour);
  Check14 = Flag_Box(behaviour, T(1172), &AlwaysNameTracks);
  Check16 = Flag_Box(behaviour, T(800), &SaveNativeByDefault);
  Check15 = Flag_Box(behaviour, T(1099), &GeographicAtStart);
  Check17 = Flag_Box(behaviour, T(1186), &RemoveTags);
  Check18 = Flag_Box(behaviour, T(1339), &EarthAeroMode);
  Check19 = Flag_Box(behaviour, T(1336) + QStringLiteral(" (") + T(11) + QStringLiteral(")"),
                     &WaypointTextScales);
  Check20 = Flag_Box(behaviour, T(1373), &RecycleBinBackup);
  auto* bl = new QVBoxLayout(behaviour);
  bl->setSpacing(1);
  for (QCheckBox* b : {Check1, Check2, Check3, Check5, Check14, Check16, Check15, Check17,
                       Check18, Check19, Check20})
    bl->addWidget(b);
  bl->addStretch();
  connect(Check5, &QCheckBox::toggled, this, [this](bool on) {
    // Putting the running value in while loading writes nothing.
    if (Check5->property("Tag").toString() == QLatin1String("1")) return;
    SaveSetting(settings::kApplication, QStringLiteral("Startup"), QStringLiteral("MouseWheel"),
                on ? QStringLiteral("-1") : QStringLiteral("0"));
    // Both sides are brought to -1 or 0 first, so a WheelZoom of 1 matches a ticked box. The
    // message appears when the stored choice differs from the running state, not when the user
    // goes back to it.
    if ((on ? -1 : 0) != (WheelZoom != 0 ? -1 : 0)) Show_Message(28, QString());
  });

  auto* colours = new QGroupBox(T(442), page);
  Command7 = new QPushButton(T(471), colours);
  Command4 = new QPushButton(T(474), colours);
  auto* cl = new QVBoxLayout(colours);
  cl->addWidget(Command7);
  cl->addWidget(Command4);
  connect(Command7, &QPushButton::clicked, this, [this] { Grid_Colour(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Background_Colour(); });

  auto* fonts = new QGroupBox(T(443), page);
  Command6 = new QPushButton(T(471), fonts);
  Command14 = new QPushButton(T(810), fonts);
  auto* fl = new QVBoxLayout(fonts);
  fl->addWidget(Command6);
  fl->addWidget(Command14);
  connect(Command6, &QPushButton::clicked, this, [this] { Grid_Font(); });
  connect(Command14, &QPushButton::clicked, this, [this] { Label_Font(); });

  auto* port = new QGroupBox(T(444), page);
  Combo9 = new QComboBox(port);
  // GpsPort is one byte: the list ends at 255.
  for (int i = 1; i <= 255; ++i) Combo9->addItem(QString::number(i));
  Check6 = new QPushButton(port);
  Check6->setCheckable(true);
  Check6->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  Check6->setToolTip(T(460));
  auto* pl = new QHBoxLayout(port);
  pl->addWidget(Combo9, 1);
  pl->addWidget(Check6);
  connect(Combo9, &QComboBox::activated, this, [](int row) {
    // Rows count from 0 and ports from 1: row 0 is port 1, row 254 is port 255.
    if (row >= 0) GpsPort = std::uint8_t(row + 1);
  });
  // The port list is disabled while detection is on, since the port is then not the user's to
  // pick.
  connect(Check6, &QPushButton::toggled, this, [this](bool on) {
    GpsPortAutoDetect = on ? -1 : 0;
    Combo9->setEnabled(!on);
  });

  auto* user = new QGroupBox(T(445), page);
  Command3 = new QPushButton(T(472), user);
  Command9 = new QPushButton(T(473), user);
  auto* ul = new QVBoxLayout(user);
  ul->addWidget(Command3);
  ul->addWidget(Command9);
  connect(Command3, &QPushButton::clicked, this, [this] { Default_Waypoint(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Default_Track(); });

  const QString configure = T(261) + QStringLiteral("...");
  // The button comes in by reference so that the member pointer itself is set. The lambda refers
  // to locals of this function and must not be kept beyond it.
  auto makeConfigure = [&](int frameCaption, QPushButton*& button) {
    auto* frame = new QGroupBox(T(frameCaption), page);
    button = new QPushButton(configure, frame);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(button);
    return frame;
  };
  QGroupBox* tips = makeConfigure(455, Command13);
  QGroupBox* modem = makeConfigure(1080, Command18);
  QGroupBox* navigation = makeConfigure(654, Command19);
  QGroupBox* reset = makeConfigure(483, Command11);
  // Replaces the shared caption that makeConfigure gave this button.
  Command11->setText(T(384));
  connect(Command13, &QPushButton::clicked, this, [this] {
    Show_Hover_Tip_Settings(nullptr);
    Form_Activate();
  });
  connect(Command18, &QPushButton::clicked, this, [this] {
    Options_Link().Open_Modem_Settings(nullptr);
    Form_Activate();
  });
  connect(Command19, &QPushButton::clicked, this, [this] {
    Options_Link().Open_Navigation_Settings(this);
    Form_Activate();
  });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });

  auto* grid = new QGridLayout(page);
  grid->addWidget(behaviour, 0, 0, 4, 1);
  grid->addWidget(colours, 0, 1);
  grid->addWidget(fonts, 0, 2);
  grid->addWidget(port, 1, 1);
  grid->addWidget(user, 1, 2, 2, 1);
  grid->addWidget(tips, 2, 1);
  grid->addWidget(modem, 3, 1);
  grid->addWidget(navigation, 3, 2);
  grid->addWidget(reset, 4, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(5, 1);
  return page;
}

// Copies the program variables into the boxes. setChecked fires toggled when the state changes, so
// the Flag_Box handlers write the value back: a flag of 1 becomes -1, with the same meaning.
// Check12 sits on the Datum tab, so both pages must be built before this runs.
void options::Load_General() {
  for (auto [box, value] : {std::pair{Check1, AskTrackUnion}, {Check2, AskBeforeDelete},
                            {Check3, WideMapLines}}) {
    box->setChecked(value != 0);
  }
  Check6->setChecked(GpsPortAutoDetect != 0);
  Check14->setChecked(AlwaysNameTracks != 0);
  Check16->setChecked(SaveNativeByDefault != 0);
  Check18->setChecked(EarthAeroMode != 0);
  Check19->setChecked(WaypointTextScales != 0);
  Check20->setChecked(RecycleBinBackup != 0);
  // The mark has to surround setChecked, whose handler runs before the call returns. If it stayed
  // at "1", later clicks by the user would not be saved.
  Check5->setProperty("Tag", QStringLiteral("1"));
  Check5->setChecked(WheelZoom != 0);
  Check5->setProperty("Tag", QString());
  Check15->setChecked(GeographicAtStart != 0);
  Check17->setChecked(RemoveTags != 0);
  // Set directly because toggled does not fire if Check6 already had the right state.
  Combo9->setEnabled(GpsPortAutoDetect == 0);
  // A change of state here refills the datum lists through the box's handler; an unchanged one
  // does not.
  Check12->setChecked(GpsDatumListOnly != 0);
}

void options::Grid_Colour() {
  ColourDialogRequest request;
  request.title = T(431);
  request.colour = std::uint32_t(GridColor);
  request.fullOpen = true;
  const auto chosen = Current_Dialogs().Colour_Dialog(request);
  if (!chosen) return;
  GridColor = std::int32_t(*chosen);
}

// Changes the map background and then whatever would disappear against it: waypoint texts, the
// grid and the track colours. Cancelling the dialog changes nothing. DarkBackground must be worked
// out first, because the later steps choose their replacement colours by it.
void options::Background_Colour() {
  ColourDialogRequest request;
  request.title = T(430);
  request.colour = std::uint32_t(MapBackColor);
  request.fullOpen = true;
  const auto chosen = Current_Dialogs().Colour_Dialog(request);
  if (!chosen) return;
  MapBackColor = std::int32_t(*chosen);
  DarkBackground = Is_Dark(MapBackColor) ? 1 : 0;
  qlrlib::LoadSystemVars(7, DarkBackground);
  // Text drawn in the background colour would vanish; an opaque text box of another
  // colour keeps it readable.
  const std::int32_t text = DarkBackground ? std::int32_t(Rgb(255, 255, 255)) : 0;
  // Styles are numbered from 1. The second test stops the loop at the end of the array if the
  // count runs ahead of it.
  for (std::int16_t s = 1; s <= WaypointStyleCount && size_t(s) < WaypointStyles.size(); ++s) {
    WaypointStyle& style = WaypointStyles[size_t(s)];
    if (style.TextColour != MapBackColor) continue;
    if (style.DisplayMode == 3 && style.BoxOpaque != 0 && style.BoxColour != MapBackColor) continue;
    // The replacement cannot equal the background: black is in the list of Is_Dark and so gets
    // white, while white is not in it and gets black. The grid colour below relies on the same
    // rule.
    style.TextColour = text;
  }
  if (GridColor == MapBackColor) GridColor = std::int32_t(DarkBackground ? Rgb(255, 255, 255) : 0);
  Background_Track_Colours(TrackColourTable.data(), MapBackColor, DarkBackground != 0);
  Main_Window().Set_Back_Colour(MapBackColor);
}

void options::Grid_Font() {
  FontDialogRequest request;
  request.initial.face = GridFontName;
  request.initial.pointSize = GridFontSize;
  const auto chosen = Current_Dialogs().Font_Dialog(request);
  if (!chosen) return;
  // A size that does not fit the setting leaves face and size as they were.
  const double size = std::nearbyint(chosen->pointSize);
  // Written as a negated range so that a size that is not a number is refused too.
  if (!(size >= 0 && size <= 255)) return;
  GridFontName = chosen->face;
  // Sizes that round to less than 6 become 8: 5.4 gives 8, 9.6 gives 10.
  GridFontSize = size < 6 ? 8 : std::uint8_t(size);
  GridFontName = settings::Screen_Font(GridFontName);
}

// LabelFontSize is in pixels while the dialog works in points, so the size is converted both ways
// with the window's resolution. At 96 dpi, 12 pixels are shown as 9 points, and 9 points come back
// as 12 pixels.
void options::Label_Font() {
  // The fallback keeps a resolution of zero out of the division below.
  const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  FontDialogRequest request;
  request.effects = true;
  request.initial.face = LabelFontName;
  request.initial.pointSize = std::fabs(LabelFontSize / (dpi / 72.0));
  request.initial.colour = std::uint32_t(LabelColor);
  request.initial.italic = LabelItalic != 0;
  request.initial.bold = LabelBold != 0;
  const auto chosen = Current_Dialogs().Font_Dialog(request);
  if (!chosen) return;
  LabelColor = std::int32_t(chosen->colour);
  LabelFontName = chosen->face;
  const double pixels = std::nearbyint(chosen->pointSize * dpi / 72.0);
  // Outside 2 to 100 pixels the size falls back to 12: at 96 dpi, 80 points would be 107 pixels
  // and so become 12.
  LabelFontSize = pixels < 2 || pixels > 100 ? 12 : std::int32_t(pixels);
  LabelItalic = chosen->italic ? -1 : 0;
  LabelBold = chosen->bold ? -1 : 0;
  LabelFontName = settings::Screen_Font(LabelFontName);
  // Called once the label variables have their final values, including the face name from
  // Screen_Font.
  settings::Store_Link().Set_Map_Label_Font();
  DataModified = -1;
}

// The rotation is kept in tenths and edited in whole units, so 455 is offered as 45.5. An icon of
// 99999 means the window was cancelled, and then nothing is stored.
void options::Default_Waypoint() {
  DefaultWaypointSlots in;
  in.icon = DefaultWaypointIcon;
  in.rotation = optionsdlg::Number_Text(DefaultWaypointRotation / 10.0);
  in.style = DefaultWaypointDisplay;
  const DefaultWaypointSlots out = Options_Link().Open_Default_Waypoint(this, in);
  Form_Activate();
  if (out.icon == 99999) return;
  DefaultWaypointIcon = std::int16_t(out.icon);
  double rotation = 0;
  try {
    // Text that is not a number counts as rotation 0, and the other choices are still taken over.
    rotation = optionsdlg::Locale_Number(out.rotation);
  } catch (const optionsdlg::StepError&) {
    rotation = 0;
  }
  // Digits beyond the tenth are cut downwards: 45.57 gives 455. A result that does not fit 16 bits
  // leaves the old rotation in place.
  rotation = std::floor(rotation * 10);
  if (rotation >= -32768 && rotation <= 32767) DefaultWaypointRotation = std::int16_t(rotation);
  if (out.style != 9999) DefaultWaypointDisplay = out.style;
}

// A style of 9999 means cancelled. The value -9999 leaves just the colour or just the style as it
// was, so one can change without the other.
void options::Default_Track() {
  const DefaultTrackSlots out = Options_Link().Open_Default_Track(this, DefaultTrackSlots{});
  Form_Activate();
  if (out.style == 9999) return;
  if (out.colour != -9999) DefaultTrackColor = out.colour;
  if (out.style != -9999) DefaultTrackStyle = std::int16_t(out.style);
}
