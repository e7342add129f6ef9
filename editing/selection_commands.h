#pragma once
// Commands on the selection as a whole: invert it, change the selected waypoints at once,
// select waypoints by symbol or tracklogs by style and colour, restyle the tracklogs of the
// selected points, and fit the view to the selection.

void Invert_Selection();
void Change_Selected_Waypoints();
void Select_Waypoints_By_Symbol();
void Select_Tracks_By_Style();
void Change_Track_Style();
void Mostra_Marcados();
