#pragma once
// Garmin units that show themselves as a drive: their GPX files read into the data and the
// data written as qlr_wpts.gpx, qlr_tracks.gpx and qlr_routes.gpx into their save folder.

#include <QString>
#include <cstdint>

class InterfaceGarmin;

// Reads path (a GPX file for fileKind 0; FIT files are only listed): the kinds met.
// Routes read come before the routes in memory, which follow renumbered.
std::uint8_t Garmin_MassStorage_FileOpen(const QString& path, int fileKind, std::int16_t kind);
// The reader of the units' other file kind, which holds nothing the program takes: it reads
// nothing, changes nothing and answers 0 (no data kind met).
std::uint8_t Read_Other_Device_File(std::int32_t& lastTrack, std::uint8_t mask);
// Kinds: 0 waypoints, 1 tracks, 2 routes, 3 all.
void Receive_Mass_Storage_Data(InterfaceGarmin& w, std::int16_t kind);
void Send_Mass_Storage_Data(InterfaceGarmin& w, std::int16_t kind);
// Sends or receives by the window's direction.
void Run_Mass_Storage_Transfer(InterfaceGarmin& w, bool send, std::int16_t kind);
