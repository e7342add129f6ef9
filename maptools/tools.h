#pragma once
// The choice of map tool: the drawing-tools toolbar and its Draw-menu twins, the pointer of
// each mode, the zoom-window mode and the abort of a drawing in progress.

#include <QString>
#include <cstdint>

#include "core/map_tools_state.h"

// A drawing-tools button by its key (also the professional bar's "bt_rotatemap" and
// "bt_clipmap"); the button's pressed state is already the new one.
void Toolbar4_ButtonClick(const QString& key);
// A Draw-menu entry (mnu_draw_...): sets its twin button from the entry's check, then clicks it.
void Draw_Menu_Click(const QString& entry);
// The Draw-menu entry names, in menu order.
const char* const* Draw_Menu_Entries(int& count);
// Releases every tool button but index (Toolbar4 7..21; count + 1 and + 2 are the image tools).
void Sync_Draw_Tool_Buttons(int index);
void MostraMouse();
void DelimitaPress();
void lupa_Click();
void Mouse_Caneta_AbortDraw();
// The outline code of a shape tool (5..12), -1 for any other tool.
int Shape_Code(Tool tool);
