#pragma once
// The NMEA 0183 sentences of a receiver feeding real-time navigation: GGA, RMC, GLL, GSV,
// GSA and the Garmin PGRME and PGRMZ. Each line writes the fix being decoded of the live
// state and raises LiveFixNew. Positions are taken as they come (the receiver must use the
// program's datum).

#include <QByteArray>

// Consumes the pending reply of the serial link (a line without "$", checksum attached).
void Parse_NMEA_Sentence();
// The same for one line as the framer leaves it.
void Parse_NMEA_Line(const QByteArray& line);

// The leading decimal number of a field ("45*3E" reads 45, "" reads 0).
double Nmea_Number(const QByteArray& field);
