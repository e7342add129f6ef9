#pragma once
// Points of interest both ways: the unit's list read into new waypoints, and the program's
// waypoints written as the unit's new list. Speed limit, radius and number travel inside
// the program as the waypoint comment tags <V=...>, <R=...> and <N=...>.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "tracker/protocol/link.h"

struct PoiFields {
  std::int16_t speedKnots = 0;  // 1..2999 or 0
  std::int16_t radiusMetres = 0;  // 1..4999 or 0
  std::uint16_t number = 0;
};

// The comment tags of a downloaded point.
QString Poi_Comment(std::int16_t knots, std::int16_t radiusMetres, std::uint16_t number, bool imperial);
// The fields the upload takes from a waypoint comment.
PoiFields Poi_Fields_From_Comment(const QString& comment, bool imperial);

// One 16-byte record.
QByteArray Poi_Record(double latitudeWgs84, double longitudeWgs84, std::int16_t symbol, const PoiFields& f);
// Sorts whole records by latitude, ascending (band by band above 1000 records).
void Sort_Poi_Records(std::vector<QByteArray>& records);

// The upload's list: waypoints in index order with a position; over the server without the
// live vehicle positions (names beginning "@"); at most 10000 records.
std::vector<QByteArray> Build_Poi_Upload_List(int linkKind, std::int16_t datum, bool imperial);

void Download_POIS(TrackerConsoleHost& console);
void Upload_POIS(TrackerConsoleHost& console);
