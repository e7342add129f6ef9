#pragma once
// Positions and documents handed to programs outside: internet map services through the
// address templates of section "INTERNET", the globe viewer through a KML file, the
// reference guide and the download page.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// The address of the chosen internet map source filled for the position (degrees of the
// current datum); empty when there is no source. InternetMapSource takes the first
// source's id while it is 0.
QString Internet_Map_Address(double latitude, double longitude);
// The template filled for the position: placeholders, datum and shift tags, "§" as "|".
QString Fill_Map_Template(const QString& address, double latitude, double longitude);
// Opens the filled address in the web browser: http and https only, fully percent-encoded.
void Open_Internet_Map(double latitude, double longitude);

bool Open_Google_Earth();
// The reference guide: in the first folder that holds a "ref_guide_" document (PDF or
// HTML), the one of the language ("en", "pt") when there is one, else the first; empty
// when there is none.
QStringList Reference_Guide_Folders();
QString Find_Reference_Guide(const QStringList& folders, const QString& language);
// The guide's language: Portuguese when the program runs in Portuguese, else English.
QString Reference_Guide_Language();
// Opens it; when there is none, says so and gives false.
bool Open_Reference_Guide();

// The download page's address at a moment (the check value is a public constant the
// download service expects, not a secret).
QString Upgrade_Page_Address(const QDateTime& now);
void OpenUpgradePage();
extern std::uint32_t UpgradeCheckConstant;
