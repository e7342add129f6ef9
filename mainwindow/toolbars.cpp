/*
 * Builds the four toolbars from constant tables and later changes their buttons by position. A
 * position is the 1-based row in the table, separators and spacers counted, so the tables, the
 * literal positions in the functions below and the ChoiceButton values have to change together.
 * Create_Toolbar_Buttons fills the bars first; texts, pictures, style and choices are then applied
 * to what it made. Apply_Toolbar_Choices takes its tips from the menu entries, so it belongs after
 * Set_Toolbar_Texts. The last two functions follow run-time state through MainFormRef and do
 * nothing while it is null.
 */
#include "mainwindow/toolbars.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>

#include "mainwindow/mainform.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"


namespace {

using S = ButtonStyle;

// A row's place in its table is the button's position: "globo" is the ninth row of kToolbar1 and
// so button 9. Inserting a row shifts the positions of those behind it.
struct ButtonRow {
  const char* key;
  S style;
  int picture;
  int tip;            // UIText number, 0 = none
  bool dots = false;  // tip gets "..."
};

// One drop-down entry, hung on the button at position. Rows with the same position number their
// entries 1, 2, 3 in table order, and the choice settings store that number.
struct EntryRow {
  int position;
  const char* key;
  int text;
  bool dots;
};

// Main toolbar.
const ButtonRow kToolbar1[] = {
    {"", S::Separator, 0, 0},
    {"novoarquivo", S::Button, 1, 131}, {"abrirarquivo", S::Button, 2, 132},
    {"mergearquivo", S::Button, 3, 133}, {"gravararquivo", S::Button, 4, 134},
    {"print", S::Button, 5, 136}, {"printpreview", S::Button, 6, 139},
    {"", S::Separator, 0, 0},
    {"globo", S::Button, 7, 155}, {"delimita", S::Check, 8, 244}, {"zoomin", S::Button, 9, 153},
    {"zoomout", S::Button, 10, 154}, {"lupatotal", S::Check, 11, 245},
    {"", S::Separator, 0, 0},
    {"truegrid", S::Check, 12, 246},
    {"", S::Separator, 0, 0},
    {"olho", S::Button, 13, 247, true}, {"trackcolor", S::Check, 14, 287},
    {"", S::Separator, 0, 0},
    {"profile", S::Button, 15, 162}, {"speed", S::Button, 16, 186}, {"len", S::Button, 17, 195},
    {"", S::Separator, 0, 0},
    {"bt_fragment", S::Button, 18, 180}, {"bt_reversetrk", S::Button, 19, 185},
    {"invert", S::Button, 20, 189}, {"selectwpt", S::Button, 21, 172},
    {"selecttrk", S::Button, 22, 181}, {"changewpt", S::Button, 23, 173},
    {"changetrack", S::Button, 24, 183}, {"samewpt", S::Button, 25, 174},
    {"sametrk", S::Button, 26, 182}, {"reduztrack", S::Button, 27, 184},
    {"", S::Separator, 0, 0},
    {"insertmap", S::Button, 28, 206}, {"imageproperty", S::Button, 29, 207},
    {"comprime", S::Check, 30, 248}, {"bt_mapmix", S::Check, 31, 1335}, {"map", S::Check, 32, 249},
    {"", S::Separator, 0, 0},
    {"bt_gprs", S::Button, 33, 1305},
    {"", S::Separator, 0, 0},
    {"googlemaps", S::Button, 34, 1328}, {"google", S::Button, 35, 1182},
    {"internet", S::DropDown, 36, 1081},
    {"", S::Separator, 0, 0},
    {"help", S::Button, 37, 253},
};
// Position 45 is the "internet" row, counted with the separators before it.
const EntryRow kToolbar1Entries[] = {{45, "bt_conf_internet", 1084, true}};

// Search toolbar.
const ButtonRow kToolbar2[] = {
    {"", S::Separator, 0, 0},
    {"Scale", S::Button, 38, 160},
    {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0},
    {"", S::Separator, 0, 0},
    {"ChangeMap", S::Button, 38, 1171},
    {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0},
    {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0},
    {"GrayScale", S::Check, 39, 1113},
    {"", S::Separator, 0, 0},
    {"FindData", S::DropDown, 38, 258},
    {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0},
    {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0}, {"", S::Spacer, 0, 0},
    {"", S::Separator, 0, 0},
    {"ShowCoord", S::Check, 38, 259},
};
// Position 17 is "FindData", counted with the spacers before it.
const EntryRow kToolbar2Entries[] = {
    {17, "WptName", 255, false}, {17, "WptComment", 256, false}, {17, "TrkName", 258, false}};

// Professional toolbar.
const ButtonRow kToolbar3[] = {
    {"", S::Separator, 0, 0},
    {"deleta", S::Button, 40, 143}, {"bt_cut", S::Button, 41, 144}, {"bt_copy", S::Button, 42, 145},
    {"bt_paste", S::Button, 43, 146}, {"bt_undo", S::Button, 44, 142},
    {"", S::Separator, 0, 0},
    {"bt_area", S::DropDown, 45, 193}, {"bt_length", S::DropDown, 47, 196},
    {"bt_deltah", S::Button, 51, 260}, {"bt_media", S::Button, 52, 202},
    {"bt_rotate", S::Button, 53, 203},
    {"", S::Separator, 0, 0},
    {"bt_excel", S::Button, 54, 204},
    {"", S::Separator, 0, 0},
    {"bt_reserved1", S::Button, 55, 175},
    {"", S::Separator, 0, 0},
    {"bt_union", S::DropDown, 56, 177}, {"bt_apply", S::Button, 67, 187},
    {"bt_fragment1", S::Button, 68, 188}, {"gpsmacro", S::Button, 57, 262, true},
    {"", S::Separator, 0, 0},
    {"bt_insertmap", S::Button, 28, 206}, {"bt_mapproperty", S::Button, 29, 207},
    {"bt_modifymap", S::Check, 30, 248}, {"bt_rotatemap", S::Check, 69, 1046},
    {"bt_clipmap", S::Check, 70, 1048}, {"bt_mapmix", S::Check, 31, 1335},
    {"bt_showmap", S::Check, 32, 249},
    {"", S::Separator, 0, 0},
    {"bt_gprs", S::Button, 33, 1305},
    {"", S::Separator, 0, 0},
    {"bt_garmin", S::DropDown, 58, 212},
    {"", S::Separator, 0, 0},
    {"bt_options", S::Button, 65, 261},
};
// Positions 8, 9 and 33 are the choice drop-downs. Their 2, 4 and 7 entries must agree with the
// counts in kChoices, and their order with the stored settings.
const EntryRow kToolbar3Entries[] = {
    {8, "bt_area", 193, false},       {8, "bt_area_top", 194, false},
    {9, "bt_length", 196, false},     {9, "bt_length_top", 197, false},
    {9, "bt_hlength", 198, false},    {9, "bt_hlength_top", 199, false},
    {18, "bt_union_config", 261, true},
    {33, "bt_garmin", 212, true},     {33, "bt_lowrance", 213, true},
    {33, "bt_magellan", 214, true},   {33, "bt_mlr", 215, true},
    {33, "bt_brunton", 216, true},    {33, "bt_nmea", 217, true},
    {33, "bt_tracking", 212, true},   // text made below
};

// Drawing-tools toolbar.
const ButtonRow kToolbar4[] = {
    {"", S::Separator, 0, 0},
    {"bt_snap", S::Check, 71, 190}, {"bt_snap1", S::Check, 72, 1441},
    {"bt_janela", S::Check, 73, 263}, {"bt_rotate", S::Check, 74, 1443},
    {"bt_seta", S::Button, 76, 265}, {"bt_drag", S::Check, 75, 264},
    {"bt_bringtofront", S::Button, 77, 266}, {"bt_sendtoback", S::Button, 78, 267},
    {"bt_pencil", S::Check, 79, 268}, {"bt_rota", S::Check, 80, 269},
    {"bt_free", S::Check, 81, 270}, {"bt_line", S::Check, 82, 271},
    {"bt_rect", S::Check, 83, 272}, {"bt_roundrect", S::Check, 84, 273},
    {"bt_circle", S::Check, 85, 1442}, {"bt_ellipse", S::Check, 86, 274},
    {"bt_triangle", S::Check, 87, 275}, {"bt_pentag", S::Check, 88, 276},
    {"bt_hexag", S::Check, 89, 277}, {"bt_octag", S::Check, 90, 278},
};

template <size_t N>
void addRows(KeyedToolBar* bar, const ButtonRow (&rows)[N]) {
  for (const auto& r : rows) bar->addButton(QString::fromLatin1(r.key), r.style, r.picture);
}

template <size_t N>
void addEntries(KeyedToolBar* bar, const EntryRow (&rows)[N]) {
  for (const auto& e : rows) bar->addMenuEntry(e.position, QString::fromLatin1(e.key));
}

template <size_t N>
void setTips(KeyedToolBar* bar, const ButtonRow (&rows)[N]) {
  // Separators and spacers are counted although tip 0 gives them no text; leaving them out would
  // put the later tips on the wrong buttons.
  int position = 0;
  for (const auto& r : rows) {
    ++position;
    if (r.tip) bar->setTip(position, UI_Text(r.tip) + (r.dots ? QStringLiteral("...") : QString()));
  }
}

// The entry number is found again by counting rows per position, in the order addEntries added
// them: "bt_hlength" is the third row of position 9 and so entry 3. seventh replaces the table
// text of "bt_tracking" whole, dots included.
template <size_t N>
void setEntryTexts(KeyedToolBar* bar, const EntryRow (&rows)[N], const QString& seventh = {}) {
  std::map<int, int> counter;
  for (const auto& e : rows) {
    const int entry = ++counter[e.position];
    QString text = UI_Text(e.text) + (e.dots ? QStringLiteral("...") : QString());
    if (QLatin1String(e.key) == QLatin1String("bt_tracking")) text = seventh;
    bar->setEntryText(e.position, entry, text);
  }
}

// Image list: resource numbers by index.
int resourceOf(int index) {
  // Each range has its own offset: 1 gives 1000, 37 gives 1036, 38 gives 1100, 65 gives 1155 and
  // 71 gives 1200. An index outside them gives 0, which means no picture.
  if (index >= 1 && index <= 37) return 999 + index;
  if (index >= 38 && index <= 64) return 1062 + index;
  if (index >= 65 && index <= 70) return 1090 + index;
  if (index >= 71 && index <= 90) return 1129 + index;
  if (index == 91) return 1180;
  if (index == 92) return 2073;
  return 0;
}

// The choice drop-downs: picture base, entry keys.
struct Choice {
  int position;
  // Entry n shows picture pictureBase + n, so the base is one below the first picture: Area has 44
  // and shows 45 or 46.
  int pictureBase;
  int entries;
};
const Choice kChoices[] = {{int(ChoiceButton::Area), 44, 2}, {int(ChoiceButton::Length), 46, 4}, {int(ChoiceButton::Interface), 57, 7}};

}  // namespace

// Hands out the address of the global setting, so the caller can correct it in place. Casting an
// arbitrary position is well defined because ChoiceButton has a fixed underlying type; a position
// that matches no case ends at the null return.
std::uint8_t* Toolbar_Choice(int position) {
  switch (ChoiceButton(position)) {
    case ChoiceButton::Area: return &LastAreaChoice;
    case ChoiceButton::Length: return &LastLengthChoice;
    case ChoiceButton::Interface: return &LastInterface;
  }
  return nullptr;
}

int Picture_Resource(int index) { return resourceOf(index); }

// An index without a resource gives a null icon, and no picture is asked for.
QIcon Toolbar_Picture(int index) {
  const int resource = resourceOf(index);
  return resource ? Resource_Picture(resource) : QIcon();
}

// On each bar the buttons go in before the menu entries, since an entry finds its button by
// position.
void Create_Toolbar_Buttons(MainForm& form) {
  addRows(form.Toolbar1, kToolbar1);
  addEntries(form.Toolbar1, kToolbar1Entries);
  addRows(form.Toolbar2, kToolbar2);
  addEntries(form.Toolbar2, kToolbar2Entries);
  addRows(form.Toolbar3, kToolbar3);
  addEntries(form.Toolbar3, kToolbar3Entries);
  addRows(form.Toolbar4, kToolbar4);
  // Until the status routine sets it from the list mode, the search button reads as created.
  form.Toolbar2->setTip(17, UI_Text(258));
  // Image tools wait for an image; some buttons are never shown.
  for (int i : {36, 37, 38, 39}) form.Toolbar1->setButtonEnabled(i, false);
  // 24 to 29 run from "bt_mapproperty" to "bt_showmap"; "bt_insertmap" at 23 stays enabled.
  for (int i = 24; i <= 29; ++i) form.Toolbar3->setButtonEnabled(i, false);
  // "bt_reserved1" and the separator behind it, hidden together so that no double separator shows.
  for (int i : {16, 17}) form.Toolbar3->setButtonVisible(i, false);
  form.Toolbar4->setButtonVisible(1, false);
}

void Load_Toolbar_Images(MainForm& form) {
  form.Dock_Toolbar4(Toolbar4Align);
  // Pictures follow the tables; give every button its own again (choices may have moved).
  for (KeyedToolBar* bar : {form.Toolbar1, form.Toolbar2, form.Toolbar3, form.Toolbar4})
    for (int i = 1; i <= bar->count(); ++i) bar->setPicture(i, bar->button(i).picture);
}

void Set_Toolbar_Texts(MainForm& form) {
  // The seventh interface entry has no text number of its own: it borrows text 212 with the
  // maker's name swapped. A translation without that name passes through unchanged. The dots are
  // added here because setEntryTexts uses this string as it stands.
  QString seventh = UI_Text(212);
  seventh.replace(QStringLiteral("Garmin"), QStringLiteral("Quillorant"));
  seventh += QStringLiteral("...");
  setTips(form.Toolbar1, kToolbar1);
  setTips(form.Toolbar2, kToolbar2);
  // This also puts the table tips back on the choice drop-downs at 8, 9 and 33, so
  // Apply_Toolbar_Choices has to run again before they show the text of the chosen entry.
  setTips(form.Toolbar3, kToolbar3);
  setTips(form.Toolbar4, kToolbar4);
  form.Toolbar2->setTip(17, UI_Text(258));
  setEntryTexts(form.Toolbar1, kToolbar1Entries);
  setEntryTexts(form.Toolbar2, kToolbar2Entries);
  setEntryTexts(form.Toolbar3, kToolbar3Entries, seventh);
  if (form.Frame3) form.Frame3->setTitle(UI_Text(49));
  if (form.Combo1) form.Combo1->setToolTip(UI_Text(254));
  if (form.Combo2) form.Combo2->setToolTip(UI_Text(1106));
  if (form.Combo3) form.Combo3->setToolTip(UI_Text(160));
}

void Apply_Toolbar_Choices(MainForm& form) {
  // 22 is "len"; 35 to 42 run from "insertmap" to the separator after "bt_gprs". Toolbar3 has rows
  // with the same pictures and tips for that second group.
  for (int i : {22, 35, 36, 37, 38, 39, 40, 41, 42}) form.Toolbar1->setButtonVisible(i, false);
  for (const Choice& c : kChoices) {
    // kChoices lists just the positions Toolbar_Choice knows, so the pointer is not null here.
    // Through the reference a corrected value goes back into the global setting.
    uint8_t& setting = *Toolbar_Choice(c.position);
    // A setting of 0 or past the last entry, such as 5 for Length, becomes 1, which keeps the
    // picture and the menu index below in range.
    if (setting == 0 || setting > c.entries) setting = 1;
    // Length with setting 3 shows 46 + 3 = 49. The seventh interface entry would come to 64 by the
    // same sum, but its picture is 92.
    form.Toolbar3->setPicture(c.position, c.position == int(ChoiceButton::Interface) && setting == 7 ? 92 : c.pictureBase + setting);
    const QMenu* menu = form.Toolbar3->button(c.position).menu;
    if (!menu) continue;
    // value() returns null for an index outside the list, so a menu with fewer entries leaves key
    // and tip as they were.
    const QAction* entry = menu->actions().value(setting - 1);
    if (!entry) continue;
    form.Toolbar3->setKey(c.position, entry->data().toString());
    form.Toolbar3->setTip(c.position, entry->text());
  }
}

void Set_Toolbar_Style(MainForm& form) {
  for (KeyedToolBar* bar : {form.Toolbar1, form.Toolbar2, form.Toolbar3, form.Toolbar4})
    bar->setFlat(Buttons3D == 0);
}

// Switches the image tools as one group. Modify mode and calibration are reset in both directions,
// so neither carries over from one image to the next. Without a main window it returns before it
// touches the globals.
void Enable_Image_Tools(int16_t enabled) {
  MainForm* form = MainFormRef;
  if (!form) return;
  const bool on = enabled != 0;
  if (QAction* a = form->Menu(QStringLiteral("mnu_propmap"))) a->setVisible(on);
  ShowMapImages = on ? -1 : 0;
  ImageModifyMode = 0;
  ImageCalibration.fill(0);
  form->Toolbar3->setButtonEnabled(29, on);
  // "bt_showmap" is pressed or released along with being enabled, to match ShowMapImages.
  form->Toolbar3->setValue(29, on);
  for (int i = 24; i <= 28; ++i) form->Toolbar3->setButtonEnabled(i, on);
  // "bt_modifymap" comes up, in step with the ImageModifyMode of 0 set above.
  form->Toolbar3->setValue(25, false);
}

void Set_Gprs_Button_Image(int16_t open) {
  MainForm* form = MainFormRef;
  if (!form) return;
  // Position 31 is "bt_gprs". 33 is the picture of its table row, 91 the one shown while open is
  // nonzero.
  form->Toolbar3->setPicture(31, open ? 91 : 33);
  form->Toolbar3->update();
}
