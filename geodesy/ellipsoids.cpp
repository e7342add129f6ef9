/*
 * Defines the ellipsoid table that datum records and system variable 1 refer to by row number.
 * Each row gives a name, the semi-major axis in metres and the inverse flattening, from which the
 * shift derives f and e2.
 */
#include "geodesy/internal.h"

namespace qlrgeo {

// Row order is part of the data, so inserting or moving a row would redirect existing numbers.
// Rows 0 and 23 share a name but differ in the digits of 1/f. The last two rows stay zero until
// LoadUserDatumVars fills them.
Ellipsoid g_ellipsoids[kEllipsoidCount] = {
    {"WGS 84", 6378137.0, 298.2572236},
    {"Airy 1830", 6377563.396, 299.3249646},
    {"Modified Airy", 6377340.189, 299.3249646},
    {"Australian National", 6378160.0, 298.25},
    {"Bessel 1841 (Namibia)", 6377483.865, 299.1528128},
    {"Bessel 1841", 6377397.155, 299.1528128},
    {"Clarke 1866", 6378206.4, 294.9786982},
    {"Clarke 1880", 6378249.145, 293.465},
    {"Everest (India 1830)", 6377276.345, 300.8017},
    {"Everest (Sabah Sarawak)", 6377298.556, 300.8017},
    {"Everest (India 1956)", 6377301.243, 300.8017},
    {"Everest (Malaysia 1969)", 6377295.664, 300.8017},
    {"Everest (Malay. and Sing.)", 6377304.063, 300.8017},
    {"Everest (Pakistan)", 6377309.613, 300.8017},
    {"Modified Fischer 1960", 6378155.0, 298.3},
    {"Helmert 1906", 6378200.0, 298.3},
    {"Hough 1960", 6378270.0, 297.0},
    {"Indonesian 1974", 6378160.0, 298.247},
    {"International 1924", 6378388.0, 297.0},
    {"Krassovsky 1940", 6378245.0, 298.3},
    {"GRS 80", 6378137.0, 298.257222101},
    {"South American 1969", 6378160.0, 298.25},
    {"WGS 72", 6378135.0, 298.26},
    {"WGS 84", 6378137.0, 298.257223563},
    {"French NTF", 6378025.0, 303.20855706},
    {"Israeli", 6377973.0, 293.466001939},
    {"Danish 1934", 6377104.0, 300.0},
    {"(User Ellipsoid)", 0.0, 0.0},
    {"(Temporary Ellipsoid)", 0.0, 0.0},
};

}  // namespace qlrgeo
