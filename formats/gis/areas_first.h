#pragma once
// Filled areas drawn under the lines: every track of an area style (17 and above) moves in
// front of the line tracks, each group keeping its order; the tracks are renumbered in
// their new order. Route points stay where they are.

// True when something moved (the point selection is then emptied).
bool Areas_Before_Lines();
