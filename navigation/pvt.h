#pragma once
// LiveSource 1: the Garmin Position, Velocity and Time record (D800, packet id 51) and the
// simulation, which invents a fix at every tick from the selected points or a circle.

#include <QByteArray>
#include <cstdint>

// With SimulationMode one simulation step, else the pending reply when it is a PVT packet.
void Decode_PVT_Position();
// One packet of the current Garmin USB device, decoded as the serial framer's would be.
void Fetch_USB_PVT();
// The 64 data bytes of one PVT record into the fix being decoded; false (nothing changed)
// for a shorter record. marker is the device's fix-type marker ('2': values one too high).
bool Decode_PVT_Record(const QByteArray& data, char marker);
void Simulation_Step();
