#pragma once
// Lets pending events run inside a long operation. A call from inside another one (a timer
// or a port event that itself waits) only returns, so no handler runs inside itself.
void Process_Pending_Events();
