// The main window's menus: their tree, names, captions from the text table and shortcuts.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "lang/texts.h"
#include "mainwindow/mainform.h"

namespace {

enum Kind { M, I, C, Sep };  // submenu, item, checkable item, separator
// Caption marks: the text, "..." appended, "&" in front.
enum Mark { None, Dots, Amp };

// One row per entry, read twice: Build_Menus takes kind, name, parent and shortcut,
// Set_Menu_Captions takes name, text and mark. The last two fields have defaults, so a plain row
// stops after the text number, while a row with a shortcut but no mark has to write None.
struct MenuRow {
  Kind kind;
  // Key of the entry in entries_, its object name and, for items, the word handed to Dispatch on a
  // click, so a rename must be followed wherever the name is used. It must be unique: a second row
  // of the same name would take over the first one's place in the map.
  const char* name;
  const char* parent;  // "" = menu bar, "-" = pop-up only
  // Numbers may repeat, as the name and not the text identifies an entry: 11 captions both
  // vwaypoint, with "&", and toolswpt, without.
  int text;            // UIText number; 0 = keeps its own caption; -3 = StyleNames 3
  Mark mark = None;
  // Null for none. The table uses each key sequence once; Qt finds a sequence shared by two active
  // actions ambiguous and triggers neither.
  const char* shortcut = nullptr;
};

// Order matters twice: entries appear in a menu in row order, and a submenu's row must come before
// the rows that name it as parent. An item whose parent is not built yet is never created, and
// such a submenu would be created but hang nowhere. So mnufile comes first, then imprimir_main,
// then imprimir under that.
const MenuRow kMenus[] = {
    {M, "mnufile", "", 130},
    {I, "newfile", "mnufile", 131, None, "Ctrl+N"},
    {I, "openfile", "mnufile", 132, Dots, "Ctrl+O"},
    {I, "mergefile", "mnufile", 133, Dots, "Ctrl+M"},
    {I, "savefile", "mnufile", 134, None, "Ctrl+S"},
    {I, "mnusaveas", "mnufile", 135, Dots},
    {Sep, "", "mnufile", 0},
    {I, "mnu_convertfiles", "mnufile", 1102, Dots},
    {Sep, "", "mnufile", 0},
    {I, "mnu_recycle_bin", "mnufile", 1379, Dots},
    {Sep, "", "mnufile", 0},
    {M, "imprimir_main", "mnufile", 136},
    {I, "imprimir", "imprimir_main", 137, Dots, "Ctrl+P"},
    {I, "imprime_data", "imprimir_main", 138, Dots},
    {I, "mnu_printpreview", "mnufile", 139, Dots},
    {Sep, "s1", "mnufile", 0},
    {I, "file1", "mnufile", 0},
    {I, "file2", "mnufile", 0},
    {I, "file3", "mnufile", 0},
    {Sep, "", "mnufile", 0},
    {I, "Sairdoprograma", "mnufile", 140, None, "Ctrl+Q"},

    {M, "mnuedit", "", 141},
    {I, "mnuundo", "mnuedit", 142, None, "Ctrl+Z"},
    {I, "del", "mnuedit", 143, None, "Del"},
    {Sep, "", "mnuedit", 0},
    {I, "mnucut", "mnuedit", 144, None, "Ctrl+X"},
    {I, "mnucopy", "mnuedit", 145, None, "Ctrl+C"},
    {I, "mnupaste", "mnuedit", 146, None, "Ctrl+V"},
    {I, "mnupasteimage", "mnuedit", 147, None, "Ctrl+Ins"},
    {Sep, "", "mnuedit", 0},
    {I, "selecionatudo", "mnuedit", 148, None, "Ctrl+A"},
    {Sep, "", "mnuedit", 0},
    {I, "mnufind", "mnuedit", 149, Dots, "Ctrl+F"},
    {I, "mnureplace", "mnuedit", 150, Dots, "Ctrl+H"},

    {M, "mnuview", "", 151},
    {I, "navzoom", "mnuview", 152, None, "Ctrl+F2"},
    {I, "zi", "mnuview", 153, None, "F2"},
    {I, "zo", "mnuview", 154, None, "F3"},
    {I, "gview", "mnuview", 155, None, "F4"},
    {I, "lupa", "mnuview", 156, None, "F5"},
    {Sep, "", "mnuview", 0},
    {C, "vwaypoint", "mnuview", 11, Amp},
    {C, "vtrack", "mnuview", 4, Amp},
    {C, "mnutrackcolor", "mnuview", 157},
    {C, "vroute", "mnuview", 8, Amp},
    {C, "vicon", "mnuview", 158},
    {C, "mnutrklabels", "mnuview", 500},
    {C, "grade", "mnuview", 159},
    {C, "mnuscala", "mnuview", 160},
    {Sep, "", "mnuview", 0},
    {I, "mnu_altitude_profile", "mnuview", 162, Dots, "Ctrl+F1"},
    {I, "mnureport", "mnuview", 163, Dots},
    {Sep, "", "mnuview", 0},
    {I, "mnuselectmap", "mnuview", 1171, Dots},
    {C, "mnugrayscalemap", "mnuview", 1113, None, "Ctrl+J"},
    {Sep, "", "mnuview", 0},
    {I, "mnu_googlemaps", "mnuview", 1328, None, "Shift+F7"},
    {I, "mnugoogle", "mnuview", 1182, Dots, "Shift+F8"},
    {I, "mnu_expandzone1", "mnuview", 1058},
    {Sep, "", "mnuview", 0},
    {M, "mnutoolbars", "mnuview", 165},
    {C, "vtoolbar", "mnutoolbars", 166},
    {C, "vtoolbar1", "mnutoolbars", 167},
    {C, "vtoolbar3", "mnutoolbars", 168},
    {C, "vtoolbar2", "mnutoolbars", 169},
    {Sep, "", "mnutoolbars", 0},
    {C, "mnu3dbuttons", "mnutoolbars", 1165},
    {C, "vstatusbar", "mnuview", 170},
    {I, "mnuview_quit", "mnuview", 164},

    {M, "mnudraw", "", 123},
    {C, "mnu_draw_snap", "mnudraw", 190},
    {C, "mnu_draw_snap1", "mnudraw", 1441, None, "Ctrl+I"},
    {C, "mnu_draw_open_window", "mnudraw", 263},
    {C, "mnu_draw_rotate", "mnudraw", 1443},
    {Sep, "", "mnudraw", 0},
    {C, "mnu_draw_drag", "mnudraw", 264, None, "Shift+F1"},
    {I, "mnu_draw_bringtofront", "mnudraw", 266, None, "Shift+F2"},
    {I, "mnu_draw_sendtoback", "mnudraw", 267, None, "Shift+F3"},
    {Sep, "", "mnudraw", 0},
    {C, "mnu_draw_pencil", "mnudraw", 191, None, "F6"},
    {C, "mnu_draw_line", "mnudraw", 271, None, "Shift+F6"},
    {C, "mnu_draw_handfree", "mnudraw", 270, None, "Shift+F5"},
    {C, "mnu_draw_routes", "mnudraw", 269, None, "Shift+F4"},
    {Sep, "", "mnudraw", 0},
    {M, "mnu_draw_polygons", "mnudraw", -3},
    {C, "mnu_draw_ret", "mnu_draw_polygons", 272},
    {C, "mnu_draw_roundret", "mnu_draw_polygons", 273},
    {C, "mnu_draw_circle", "mnu_draw_polygons", 1442},
    {C, "mnu_draw_elipse", "mnu_draw_polygons", 274},
    {C, "mnu_draw_triang", "mnu_draw_polygons", 275},
    {C, "mnu_draw_pent", "mnu_draw_polygons", 276},
    {C, "mnu_draw_hex", "mnu_draw_polygons", 277},
    {C, "mnu_draw_oct", "mnu_draw_polygons", 278},

    {M, "mnutools", "", 171},
    {M, "toolswpt", "mnutools", 11},
    {I, "mnuselectwpt", "toolswpt", 172, Dots},
    {I, "eliminawpt", "toolswpt", 174, Dots},
    {I, "changeway", "toolswpt", 173, Dots},
    {M, "mnu_convtext_wpt", "toolswpt", 801, Dots},
    {I, "mnu_uppercase_wpt", "mnu_convtext_wpt", 804},
    {I, "mnu_lowercase_wpt", "mnu_convtext_wpt", 803},
    {I, "mnu_propercase_wpt", "mnu_convtext_wpt", 805},
    {M, "toolstracks", "mnutools", 176},
    {M, "mnutrkunion", "toolstracks", 177},
    {I, "mnutrkunion_unite", "mnutrkunion", 178, None, "Ctrl+U"},
    {I, "mnutrkunion_config", "mnutrkunion", 179, Dots},
    {I, "mnufragment", "toolstracks", 180, None, "Ctrl+B"},
    {I, "mnuselecttrk", "toolstracks", 181, Dots},
    {I, "eliminatrk", "toolstracks", 182, Dots},
    {I, "mnutrackstyle", "toolstracks", 183, Dots},
    {M, "mnu_convtext_trk", "toolstracks", 802, Dots},
    {I, "mnu_uppercase_trk", "mnu_convtext_trk", 804},
    {I, "mnu_lowercase_trk", "mnu_convtext_trk", 803},
    {I, "mnu_propercase_trk", "mnu_convtext_trk", 805},
    {I, "trackreducer", "toolstracks", 184, Dots},
    {I, "mnureverter", "toolstracks", 185, None, "Ctrl+D"},
    {I, "mnuspeed", "toolstracks", 186, Dots},
    {I, "mnu_homogenize", "toolstracks", 1178},
    {I, "mnuapplyaltitude", "toolstracks", 187, Dots},
    {I, "mnucreateprofile", "toolstracks", 188, Dots},
    {I, "invercao", "mnutools", 189},
    {I, "mnu_datefilter", "mnutools", 1460, Dots},
    {Sep, "", "mnutools", 0},
    {M, "area", "mnutools", 192},
    {I, "mnuarea_cart", "area", 193, Dots},
    {I, "mnuarea_top", "area", 194, Dots},
    {M, "mnulength", "mnutools", 195},
    {I, "mnulength_cart", "mnulength", 196, Dots},
    {I, "mnulength_top", "mnulength", 197, Dots},
    {I, "mnuhlength_cart", "mnulength", 198, Dots},
    {I, "mnuhlength_top", "mnulength", 199, Dots},
    {M, "mnu_calc_utm", "mnutools", 1035},
    {I, "mnutopo_conv", "mnu_calc_utm", 200, Dots},
    {I, "mnu_convergence", "mnu_calc_utm", 1033, Dots},
    {I, "mnu_scale_factor", "mnu_calc_utm", 1034, Dots},
    {I, "mnulength1", "mnutools", 201, Dots},
    {I, "mnumedia", "mnutools", 202, Dots},
    {I, "mnurotate", "mnutools", 203, Dots},
    {Sep, "", "mnutools", 0},
    {I, "mnuexcel", "mnutools", 204, Dots, "Ctrl+Y"},
    {M, "mnu_accents", "mnutools", 205},
    {I, "mnu_accents1(0)", "mnu_accents", 0},
    {I, "mnu_accents1(1)", "mnu_accents", 4},
    {I, "mnu_accents1(2)", "mnu_accents", 8},
    {Sep, "", "mnutools", 0},
    {I, "mapimage", "mnutools", 206, Dots, "F7"},
    {I, "mnu_propmap", "mnutools", 207, Dots},
    {M, "mnuautoload", "mnutools", 208},
    {I, "mnuautoload1", "mnuautoload", 250, Dots},
    {C, "mnuautoload2", "mnuautoload", 251},
    {I, "mnuautoload3", "mnuautoload", 252},
    {I, "mnuclipping", "mnutools", 209, Dots},
    {I, "gpsmacro", "mnutools", 262, Dots},
    {Sep, "", "mnutools", 0},
    {I, "opcao", "mnutools", 210, Dots},

    {M, "mnuinter", "", 1308},
    {I, "mnucomunica", "mnuinter", 212, Dots, "F8"},
    {I, "mnumagellan", "mnuinter", 214, Dots, "F11"},
    {I, "mnulowrance", "mnuinter", 213, Dots},
    {I, "mnumlr", "mnuinter", 215, Dots},
    {I, "mnubrunton", "mnuinter", 216, Dots},
    {I, "mnunmea", "mnuinter", 217, Dots, "F12"},
    {Sep, "", "mnuinter", 0},
    {M, "mnuTracking", "mnuinter", 1309},
    {I, "mnu_gprsconsole", "mnuTracking", 1305, Dots, "F9"},
    {I, "mnurastreo", "mnuTracking", 1306, Dots},
    {I, "mnu_dtmf", "mnuTracking", 1307, Dots},
    {I, "mnu_cable", "mnuTracking", 1304, Dots, "Shift+F9"},
    {Sep, "", "mnuinter", 0},
    {I, "simula", "mnuinter", 219, Dots},

    {M, "mnumap", "", 1106},
    {I, "mnuregmapcat", "mnumap", 1107, Dots},
    {I, "mnudeleteproject", "mnumap", 1108, Dots},
    {I, "mnueditproject", "mnumap", 1109, Dots},
    {I, "mnulockproject", "mnumap", 1168, Dots},
    {Sep, "", "mnumap", 0},
    {I, "mnuloadsinglemap", "mnumap", 1110, Dots},
    {I, "mnuremovesinglemaps", "mnumap", 1111, Dots},
    {Sep, "", "mnumap", 0},
    {I, "mnumapprop", "mnumap", 1112, Dots},
    {C, "mnusnapmap", "mnumap", 190},
    {I, "mnumapoptimize", "mnumap", 1121},

    {M, "mnunavtools", "", 220},
    {I, "navmarkwpt", "mnunavtools", 227},
    {C, "navmode", "mnunavtools", 228, None, "Ctrl+F5"},
    {I, "navconfig", "mnunavtools", 261, Dots, "Ctrl+F6"},
    {C, "navabort", "mnunavtools", 229, None, "Ctrl+F7"},
    {I, "navexit", "mnunavtools", 230, None, "Ctrl+F8"},

    {M, "mnuhelp", "", 231},
    {I, "helpcontents", "mnuhelp", 232, Dots, "F1"},
    {I, "mnuhomepage", "mnuhelp", 234, Dots},
    {I, "mnu_webupgrade", "mnuhelp", 1322, Dots},
    {Sep, "", "mnuhelp", 0},
    {M, "mnulanguage", "mnuhelp", 1001},
    {Sep, "", "mnuhelp", 0},
    {I, "aboutgps", "mnuhelp", 235, Dots},

    {M, "imgoptions", "-", 236},
    {I, "imgpropriedades", "imgoptions", 237, Dots},
    {I, "imgremove", "imgoptions", 238},
    {I, "mnu_rotateimg", "imgoptions", 1043, Dots},
    {I, "imgfront", "imgoptions", 239},
    {I, "imgback", "imgoptions", 240},
    {I, "imgsave", "imgoptions", 241, Dots},
    {I, "imgreplace", "imgoptions", 242, Dots},
    {I, "mnu_imgrestore", "imgoptions", 1060},
    {C, "mnu_imagemixed", "imgoptions", 1335},
    {Sep, "s28", "imgoptions", 0},
    {I, "mnu_expandzone2", "imgoptions", 1058},
    {I, "mnu_imggoogle", "imgoptions", 1182, Dots},
    {I, "imgquit", "imgoptions", 243},
};

// Joins text and mark: openfile, 132 with Dots, becomes text 132 followed by "...", and vtrack, 4
// with Amp, becomes "&" plus text 4, which makes its first letter the access key. Rows with text 0
// do not get here, as Set_Menu_Captions skips them.
QString captionOf(const MenuRow& r) {
  // -3 is no UIText number but picks StyleNames[3], the caption of mnu_draw_polygons. With three
  // names or fewer in the list the caption comes out empty instead of reading past the end.
  QString text = r.text == -3 ? (StyleNames.size() > 3 ? StyleNames[3] : QString()) : UI_Text(r.text);
  if (r.mark == Dots) text += QStringLiteral("...");
  if (r.mark == Amp) text.prepend(QLatin1Char('&'));
  return text;
}

}  // namespace

// Creates the tree in one pass over kMenus, then the language entries, then the starting state of
// single entries. The later steps look entries up with [] and use the pointer at once, so they
// need the loop finished and their names present in the table; a misspelt one would give a null
// pointer. Until Set_Menu_Captions runs, an item shows its internal name and a submenu has no
// title.
void MainForm::Build_Menus() {
  for (const MenuRow& r : kMenus) {
    const QString name = QString::fromLatin1(r.name);
    const QString parentName = QString::fromLatin1(r.parent);
    // Null for "" and "-", which are never menu names, and for a parent not reached yet. count
    // comes first because [] alone would add an empty entry to menus_.
    QMenu* parent = menus_.count(parentName) ? menus_[parentName] : nullptr;
    QAction* entry = nullptr;
    if (r.kind == M) {
      // The window owns the menu, because addMenu does not take ownership. This also keeps
      // imgoptions alive, whose parent "-" attaches it to nothing, so that MenuOf can find it in
      // menus_.
      auto* menu = new QMenu(this);
      menu->setObjectName(name);
      if (parentName.isEmpty())
        menuBar()->addMenu(menu);
      else if (parent)
        parent->addMenu(menu);
      menus_[name] = menu;
      // A submenu is registered by its menu action, so caption, visibility and enabling work on it
      // through Menu as they do on an item.
      entry = menu->menuAction();
      // Opening a top-level menu first closes the search toolbar's lists.
      if (parentName.isEmpty()) connect(menu, &QMenu::aboutToShow, this, [this] { Close_Search_Combos(); });
    } else if (r.kind == Sep) {
      if (parent) entry = parent->addSeparator();
    } else if (parent) {
      entry = parent->addAction(name);
      if (r.kind == C) {
        entry->setCheckable(true);
        // Handlers own their check marks, as the commands invert them themselves.
        connect(entry, &QAction::triggered, this, [this, entry, name](bool) {
          // Qt flips a checkable action before it emits triggered, so this flips it back and
          // Dispatch sees the state from before the click: an unchecked grade is checked by Qt,
          // unchecked here and left for the command to invert. setChecked does not emit triggered,
          // so the handler is not entered again.
          entry->setChecked(!entry->isChecked());
          Dispatch(name);
        });
      } else {
        connect(entry, &QAction::triggered, this, [this, name] { Dispatch(name); });
      }
      if (r.shortcut) entry->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
    }
    // Registering needs a name: most separators have none, while s1 does and is hidden below by
    // it.
    if (entry && !name.isEmpty()) {
      entry->setObjectName(name);
      entries_[name] = entry;
    }
  }
  // Language entries 1..8, only the first shown until the language list is known.
  mnulang.assign(9, nullptr);
  // These entries are not in kMenus, so Set_Menu_Captions leaves them alone, and they start
  // without a caption. mnulang has nine slots to let the index equal the entry's number; slot 0
  // stays null. Each is also in entries_ under its numbered name, such as "mnulang(3)".
  for (int i = 1; i <= 8; ++i) {
    QAction* a = menus_["mnulanguage"]->addAction(QString());
    a->setCheckable(true);
    a->setVisible(i == 1);
    a->setObjectName(QStringLiteral("mnulang(%1)").arg(i));
    connect(a, &QAction::triggered, this, [this, a, i](bool) {
      a->setChecked(!a->isChecked());
      Dispatch(QStringLiteral("mnulang(%1)").arg(i));
    });
    mnulang[i] = a;
    entries_[a->objectName()] = a;
  }
  // This row has text 0, so Set_Menu_Captions skips it and the fixed caption stays the same in
  // every language. Its neighbours take texts 4 and 8.
  entries_["mnu_accents1(0)"]->setText(QStringLiteral("Waypoints"));
  // "Expand Zone" shows only in the View menu popped up on the map.
  for (const char* hidden : {"s1", "file1", "file2", "file3", "navzoom", "mnuview_quit", "mnu_expandzone1", "mnurastreo",
                             "mnu_dtmf"})
    entries_[hidden]->setVisible(false);
  // The catalog entries wait for a catalog.
  for (const char* catalog : {"mnuautoload2", "mnuautoload3"}) entries_[catalog]->setEnabled(false);
  // Hiding the menu action takes the whole menu off the menu bar; its entries still exist and can
  // be found by Menu.
  menus_["mnunavtools"]->menuAction()->setVisible(false);
  // Sets the check marks alone: setChecked does not run the commands, which hang on triggered.
  for (const char* checked : {"vtoolbar", "vtoolbar1", "vtoolbar2", "vtoolbar3", "vstatusbar"})
    entries_[checked]->setChecked(true);
}

// Can be called again when the texts change, since it replaces captions and leaves checks,
// shortcuts and visibility as they are. Before Build_Menus it does nothing, because Menu finds no
// entry.
void MainForm::Set_Menu_Captions() {
  for (const MenuRow& r : kMenus) {
    if (r.kind == Sep || r.text == 0) continue;
    if (QAction* a = Menu(QString::fromLatin1(r.name))) a->setText(captionOf(r));
  }
}

// Covers items, submenus by their menu action, named separators and the language entries. An
// unknown name gives null, and find adds nothing to the map, where [] would.
QAction* MainForm::Menu(const QString& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second;
}

// Gives the QMenu itself where Menu gives its action, for instance imgoptions to pop up. The name
// of a plain item gives null here.
QMenu* MainForm::MenuOf(const QString& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}
