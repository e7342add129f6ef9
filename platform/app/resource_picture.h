#pragma once
// The program's own picture set (SVGs built into the program), by resource number or by
// name, for every window's buttons. Any layer above the platform may use it.

#include <QIcon>
#include <QString>

// A picture resource by its number (the status bar's pictures among them); null when the
// set has none of that number.
QIcon Resource_Picture(int resource);
// A picture of our own set that has a name rather than a resource number (pictures a window
// draws at design time); null when the set has none of that name.
QIcon Named_Picture(const QString& name);
// The two padlocks (1 closed, 2 open); null for any other index.
QIcon Lock_Picture(int index);
