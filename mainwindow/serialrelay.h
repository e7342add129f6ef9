#pragma once
// Relay of the main serial port's events to the framer chosen by SerialReceiveMode.

// commEvent 2 = data received; any other event (line signals, break, errors) is ignored.
void MSComm1_OnComm(int commEvent);
