#pragma once
// Commands that change the order of points without moving any: turn the selected tracklogs
// and routes around, bring the selected tracklogs to the front of the drawing order or send
// them to the back, and put the route blocks into route-number order.

void Reverse_Tracks();
// toFront: the selected tracklogs go behind all others (drawn last); else in front of them.
void Reorder_Selected_Tracks(bool toFront);
// Route blocks in ascending number; every block moved is turned end for end (the route
// drawing relies on that turning when it unites routes).
void Sort_Route_Blocks();
