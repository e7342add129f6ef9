#pragma once
// Joins the serial link and the Garmin receivers to the commands and the other windows.
void Install_Receivers();
