#pragma once
// Zoom steps, the general view, the wheel about the pointer, the map's keys and the
// waypoint marked at the live position.

#include <QString>
#include <cstdint>

void ZoomIn();
void ZoomOut();
void zi_Click();
void zo_Click();
void gview_Click();
// rotation > 0: turned away from the user (zoom in).
void Wheel_Turned(std::int16_t rotation);
// Virtual-key codes: 27 Esc, 33/34 page keys, 37..40 arrows, 46 Delete, 87 W, 107/109 pad +/-.
void Form_KeyDown(std::int16_t keyCode, std::int16_t shift);
void CreateWpt();
// The name of the waypoint marked after n waypoints: WAY1..WAY1000, WP1001..WP10000, W10001..
QString Live_Waypoint_Name(std::int32_t n);
