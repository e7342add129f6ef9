#pragma once
// Installs the track and waypoint tool windows behind the names the commands open.
void Install_Tool_Windows();
