#pragma once
// MLR receivers speak NMEA 0183 waypoint and route sentences ($GPWPL, $GPRTE) at 4800 baud.
// This is the sentence link (polled byte reads on the link clock, checksums) and the
// sentence fields: coordinates, names, symbols and the text filter. The transfers that use
// them run in the MLR dialog.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class SerialDevice;

// Exclusive-or of the bytes of a sentence body (between "$" and "*").
std::uint8_t Mlr_Checksum(const QByteArray& body);
// "$" + body as sent: "*", two upper-case hex digits, CR LF. Characters outside the ANSI
// code page go as blanks.
QByteArray Mlr_Sentence_Bytes(const QString& text);

// One byte within 0.1 s on the link clock, or -1 (nothing, or an abort).
int Read_Mlr_Byte(SerialDevice& port);
// One sentence body with a good checksum (an unchecked one without "*"), at most 255
// characters; empty after 30 s without a "$" or 60 s without the line end (noData is called
// then), or on an abort.
QString Receive_Mlr_Sentence(SerialDevice& port, const std::function<void()>& noData);
// Sends "$" + body with checksum and line end; the text becomes the whole sentence. Bytes
// received and not read are dropped first. Nothing is sent while the port is closed.
void Send_Mlr_Sentence(SerialDevice& port, QString& text);

// Program symbol <-> the receiver's symbol character (toReceiver true: symbol in, code out).
std::int16_t Map_Mlr_Symbol(bool toReceiver, std::int16_t code);
// Strict mode keeps codes 33..122; name mode keeps letters, digits and blanks, "-" as blank.
QString Filter_Mlr_Text(const QString& text, bool strict);

// "ddmm.mmm" and "dddmm.mmm" with their hemispheres for a WGS 84 position; a minute that
// rounds to 60.000 carries into the degrees.
struct MlrCoordinates {
  QString lat, ns, lon, ew;
};
MlrCoordinates Mlr_Coordinates(double lat, double lon);
// The position of fields 2..5 (degrees and minutes), WGS 84, clamped to the globe.
void Read_Mlr_Position(const QString& lat, const QString& ns, const QString& lon, const QString& ew, double& outLat,
                       double& outLon);
// A name or comment as the receiver takes it: trimmed, cut, upper case, accents replaced,
// name-mode filter.
QString Mlr_Text_Out(const QString& text, int width);
