#pragma once
// Cut, copy and paste of the selection through the program's own clipboard block (the
// library moves its bytes), with a picture of the map beside it for other programs.

#include "editing/clipboard_block.h"

// The selection as a block: whole tracks and routes of the selected points, the selected
// waypoints in selection order with the whole style table. The selection is left as it was.
ClipboardContents Selected_Contents();

// Copy (cut false) or cut (true): the map picture and the block on the clipboard.
void Copy_Data(bool cut);

// Appends what a block holds: tracks after the tracks, routes from 2500001 in front of the
// old ones, waypoints with their styles merged; one undoable step; the pasted items end
// up selected. False (nothing changed) for a block with nothing in it.
bool Apply_Clipboard_Contents(const ClipboardContents& contents);

// Reads the block from the clipboard, pastes it and shows it; a missing, foreign or
// damaged block changes nothing.
void Paste_Data();
