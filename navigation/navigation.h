#pragma once
// The navigation mode: start for the source in LiveSource, the timer step, and the stop of
// every source (with the modem hang-up of a tracker call).

#include <cstdint>

#include "receivers/live_navigation.h"

void Start_Navigation();
// A run started with the main window laid out for it, as a receiver or tracker hands over.
void Start_Laid_Out_Navigation();
void Stop_Navigation();
void Set_Navigation_Layout(bool visible);
void Run_Navigation_Tick();
// The start and the layout as a receiver window hands its link over.
LiveNavigation& Program_Live_Navigation();
// The first-tick set-up of a run.
void Init_Navigation_Console();
// The street of the loaded vector maps nearest the accepted position, within the address
// distance, into StreetName (its label) and StreetDetail (its map); false when none.
bool Find_Street_Name();
// Whether the current fix is due for the live track.
bool Track_Point_Due();
// Recentres when the position reaches an edge of the view.
void Follow_Live_Position();
// Sector 1..16 of the ship picture for a move (clockwise from west, 5 north).
int Heading_Sector(double dlat, double dlon);
// One sector step of ShipHeading towards k (the shorter way, clockwise when opposite).
void Turn_Ship_Towards(int k);
void Send_Modem_Hang_Up();
void Hang_Off_Modem();
// Forgets the interval clocks (autosave, live KML, time register): a new run starts them.
void Reset_Navigation_Clocks();
