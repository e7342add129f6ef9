#pragma once
// The command registry of the main window: every toolbar key and menu entry name reaches
// its routine here, after the tests its row names (idle, not drawing, a project, a
// selection). The main window's keys come by its commandChosen signal.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "mainwindow/command_source.h"
#include "mainwindow/popup_menu.h"

class MainForm;
class QMenu;

// Runs the command of a key: a menu entry name or the key of a button of the toolbar the
// source names. A key without a row does nothing.
void Run_Command(const QString& key, CommandSource source = CommandSource::Menu);
// Joins a new main window to the commands, once, as it is made: its bars, menus and search
// lists, and every key it chooses run by Run_Command.
void Install_Commands(MainForm& form);

// The keys that have a row, by source (0 menus, 1 to 3 the toolbars).
std::vector<QString> Command_Keys(uint8_t source);

// File commands.
int16_t NovoArquivo(bool open);
void MostraFiles();
// Save question of the file commands: 0 when nothing is asked, 6 or 7 to go on, 2 to stop
// (the map is redrawn). A Yes whose save fails or is cancelled stops the command.
int16_t Save_Question(bool withImages);

// Public menu handlers.
void mnugoogle_Click();
void mnu_gprsconsole_Click();
void mnumapoptimize_Click();
void Select_All();

// Search toolbar.
void Show_Name_List();
void Mostra_CaixaMapas();
void Combo2_Click();
void Combo1_DblClick();
void Show_View_Dropdown(uint8_t position);
void Toolbar2_Click(const QString& key);
void Connect_Search_Lists(MainForm& form);

// Web addresses of the maker and of the viewers' makers.
extern QString HomePageAddress;
extern QString UpgradePageAddress;
extern QString EarthViewerSite;
extern QString GuideReaderSite;
