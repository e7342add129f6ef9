#pragma once
// Printed data lists: waypoints and tracklog and route points as TAB-separated text lines
// on the current printer, running on from page to page.

#include <QString>
#include <cstdint>

// Kind 1 prints waypoints inicio..final; kind 2 the track and route points inicio..final,
// widened to whole tracklogs and routes. Neither starts nor ends the print job. False when
// the printer failed (the job is then to be thrown away).
bool Imprime_Dados(std::uint8_t tipo_dado, std::int32_t Inicio, std::int32_t final);

// The command "Print List of Data...": asks what to print and prints it in one job.
void Print_List_Of_Data();

// The text of one waypoint line up to column 160 and its symbol group (empty without a
// position).
QString Waypoint_List_Line(std::int32_t i, QString& symbolGroup);
// The fields of one track or route point after its counter (three TABs without a position).
QString Point_List_Fields(std::int32_t i);
// The date text of a list line.
QString List_Date_Text(std::int32_t gpsSeconds);
