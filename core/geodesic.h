#pragma once
// Distances, azimuths and the geodesic problems. Positions are longitude, latitude pairs
// in degrees of the current datum; distances in metres; azimuths in degrees clockwise
// from north, 0 up to 360. The ellipsoid is SemiMajorAxis / InverseFlattening.

#include <cstdint>

// Great-circle distance on the sphere of radius SemiMajorAxis; 0 for coincident points.
double Sphere_Distance(double lon1, double lat1, double lon2, double lat2);

// Length of the segment: on the ellipsoid for nearby positions in a geographic display,
// otherwise in the current grid, in UTM pieces across zones, on the sphere outside UTM.
void Point_Distance(double lon1, double lat1, double lon2, double lat2, double& distance);

// Azimuth from position 1 to position 2; gridFlag 1 when the planar grid measure was used.
double Distance_And_Azimuth(double lon1, double lat1, double lon2, double lat2,
                            std::uint8_t& gridFlag, double& distance);

// Replaces the position by the one at the distance and azimuth (grid bearing in a grid
// display); false when the computation failed (a destination exactly on a pole).
bool Point_At_Distance(double& longitude, double& latitude, double distance, double azimuth);

// Vincenty's inverse problem: forward azimuth, and the distance. The iteration stops
// after 21 evaluations, so nearly antipodal pairs give the last evaluation's values.
double Solve_Geodesic_Inverse(double lon1, double lat1, double lon2, double lat2,
                              double& distance);

// Vincenty's direct problem: the position is replaced by the destination. False, with the
// position unchanged, when the destination lies exactly on a pole.
bool Solve_Geodesic_Direct(double& longitude, double& latitude, double distance, double azimuth);
