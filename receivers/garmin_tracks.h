#pragma once
// The tracklog transfer of the Garmin window: A300 and A301 with D300-D304 points and
// D310-D312 headers, both ways.

class InterfaceGarmin;

void Garmin_Tracks(InterfaceGarmin& w);
