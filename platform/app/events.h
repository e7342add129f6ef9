#pragma once
// Lets pending events run inside a long operation. A call from inside another one (a timer
// or a port event that itself waits) only returns, so no handler runs inside itself.
void Process_Pending_Events();

// Paints what waits to be painted (a busy state shown, a dialog just closed) inside an
// operation that must not be interrupted: the user's keys and clicks wait for its end, as
// typed ahead, instead of running a command inside it against data half read or half saved.
void Paint_Pending();
