#pragma once
// The console's waits: seconds on the link clock with pending events running, so that a
// unit's acknowledgement arrives meanwhile (and tests move a clock of their own).

void Console_Wait_Seconds(double seconds);
