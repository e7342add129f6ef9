#pragma once
// The replies of a tracker followed live over the main serial port: reports of a modem data
// call (acknowledged every third), the digits of a voice call, and the answer to the cable's
// position poll, decoded into the live state.

#include <cstdint>

#include "tracker/protocol/records.h"

void Receive_Tracker_Data();
// Polls a unit on the cable: "AT+GETPOS", answered through Receive_Tracker_Data.
void Send_Get_Position_AT_Command();
