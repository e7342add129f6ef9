// English interface texts (generated once from the text list; kept exactly as stored, blanks included).
#include "lang/english_tables.h"

namespace english {

// Entries 1..273.
const char16_t* const kSymbolNames[273] = {
    u"Airport",  // 1
    u"Ball Park",  // 2
    u"Bank",  // 3
    u"Bar",  // 4
    u"Boat Ramp",  // 5
    u"Campground",  // 6
    u"Car",  // 7
    u"City (Large)",  // 8
    u"City (Medium)",  // 9
    u"City (Small)",  // 10
    u"Dam",  // 11
    u"Danger Area",  // 12
    u"Drinking Water",  // 13
    u"Fishing Area",  // 14
    u"Gas Station",  // 15
    u"Glider Area",  // 16
    u"Golf Course",  // 17
    u"Heliport",  // 18
    u"Hotel",  // 19
    u"Animals",  // 20
    u"Information",  // 21
    u"Man Overboard",  // 22
    u"Marina",  // 23
    u"Mine",  // 24
    u"Hospital",  // 25
    u"Parachute Area",  // 26
    u"Park",  // 27
    u"Parking Area",  // 28
    u"Picnic Area",  // 29
    u"Private Field",  // 30
    u"Residence",  // 31
    u"Restaurant",  // 32
    u"Restroom",  // 33
    u"Scenic Area",  // 34
    u"Bell",  // 35
    u"Seaplane Base",  // 36
    u"Shipwreck",  // 37
    u"Shopping Center",  // 38
    u"Short Tower",  // 39
    u"Police",  // 40
    u"Skiing Area",  // 41
    u"Soft Field",  // 42
    u"Swimming Area",  // 43
    u"Tall Tower",  // 44
    u"Telephone",  // 45
    u"Tracback Point",  // 46
    u"Ultralight Area",  // 47
    u"( Waypoint )",  // 48
    u"Boat",  // 49
    u"Exit",  // 50
    u"Flag",  // 51
    u"Duck",  // 52
    u"Buoy",  // 53
    u"Back Track",  // 54
    u"Beach",  // 55
    u"Bridge",  // 56
    u"Building",  // 57
    u"Car Repair",  // 58
    u"Cemetery",  // 59
    u"Church",  // 60
    u"Civil",  // 61
    u"Convenience",  // 62
    u"Crossing",  // 63
    u"Fast Food",  // 64
    u"Forest",  // 65
    u"Ghost Town",  // 66
    u"Levee",  // 67
    u"Military",  // 68
    u"Oil Field",  // 69
    u"Post Office",  // 70
    u"Rv Park",  // 71
    u"Scales",  // 72
    u"Summit",  // 73
    u"Toll Booth",  // 74
    u"Trail Head",  // 75
    u"Truck Stop",  // 76
    u"Tunnel",  // 77
    u"HighWay",  // 78
    u"Gate",  // 79
    u"Fall",  // 80
    u"Fence",  // 81
    u"Cattle Guard",  // 82
    u"Fitness Center",  // 83
    u"Movie Theater",  // 84
    u"Live Theater",  // 85
    u"Zoo",  // 86
    u"Horn",  // 87
    u"Bowling",  // 88
    u"Car Rental",  // 89
    u"City (Capitol)",  // 90
    u"Controlled Area",  // 91
    u"Stadium",  // 92
    u"Museum",  // 93
    u"Amusement Park",  // 94
    u"Skull",  // 95
    u"Department Store",  // 96
    u"Pharmacy",  // 97
    u"Pizza",  // 98
    u"Diver Down",  // 99
    u"Light",  // 100
    u"Pin",  // 101
    u"(Blank)",  // 102
    u"Pigsty",  // 103
    u"Tree",  // 104
    u"Bamboo",  // 105
    u"Banana Plant",  // 106
    u"Arrow-Down",  // 107
    u"Bifurcation",  // 108
    u"Cavern",  // 109
    u"River",  // 110
    u"Rock",  // 111
    u"Arrow-up",  // 112
    u"Trunk",  // 113
    u"Soccer Field",  // 114
    u"Sporting Court",  // 115
    u"Flag, Green",  // 116
    u"Trench",  // 117
    u"Ship (Yellow)",  // 118
    u"Green Sign",  // 119
    u"Swamp",  // 120
    u"Lake",  // 121
    u"Stop!",  // 122
    u"Fishing Area",  // 123
    u"Speed Hump",  // 124
    u"Stairway",  // 125
    u"Cactus",  // 126
    u"Ship (Red)",  // 127
    u"Letter (S)",  // 128
    u"Letter (D)",  // 129
    u"Letter (N)",  // 130
    u"Crossing",  // 131
    u"Cross",  // 132
    u"Flag, Red",  // 133
    u"Curve1",  // 134
    u"Curve2",  // 135
    u"Curve3",  // 136
    u"Curve4",  // 137
    u"Letter (W)",  // 138
    u"Letter (L)",  // 139
    u"Letter (R)",  // 140
    u"Radio Beacon",  // 141
    u"Road Sign",  // 142
    u"Geocache",  // 143
    u"Geocache Found",  // 144
    u"Traffic Light",  // 145
    u"Bus Station",  // 146
    u"Train Station",  // 147
    u"School",  // 148
    u"Mile Marker",  // 149
    u"Conservation Area",  // 150
    u"(Magellan WPT)",  // 151
    u"Box",  // 152
    u"Aerial",  // 153
    u"Auto Repair",  // 154
    u"Boat",  // 155
    u"Exit Ramp",  // 156
    u"Fixed Nav Aid",  // 157
    u"Floating Buoy",  // 158
    u"Garden",  // 159
    u"Fish Farm",  // 160
    u"Lighthouse",  // 161
    u"Truck Service",  // 162
    u"Resort",  // 163
    u"Scuba",  // 164
    u"Shooting",  // 165
    u"Sight Seeing",  // 166
    u"Sounding",  // 167
    u"Winery",  // 168
    u"Navaid, Amber",  // 169
    u"Navaid, Black",  // 170
    u"Navaid, Blue",  // 171
    u"Navaid, Green",  // 172
    u"Navaid, G;R",  // 173
    u"Navaid, G;W",  // 174
    u"Navaid, Orange",  // 175
    u"Navaid, Red",  // 176
    u"Navaid, R;G",  // 177
    u"Navaid, R;W",  // 178
    u"Navaid, Violet",  // 179
    u"Navaid, White",  // 180
    u"Navaid, W;G",  // 181
    u"Navaid, W;R",  // 182
    u"Buoy, White",  // 183
    u"Dot, White",  // 184
    u"Square, Red",  // 185
    u"Diamond, Red",  // 186
    u"Square, Green",  // 187
    u"Diamond, Green",  // 188
    u"Restricted Area",  // 189
    u"Navaid, Unlit",  // 190
    u"Dot, Small",  // 191
    u"Libraries",  // 192
    u"(Lowrance WPT)",  // 193
    u"Lowrance WPT1",  // 194
    u"Lowrance WPT2",  // 195
    u"Mark (1)",  // 196
    u"Mark (2)",  // 197
    u"Mark (3)",  // 198
    u"Cross(Red)",  // 199
    u"Store",  // 200
    u"Exclamation",  // 201
    u"Flag (EUA)",  // 202
    u"Flag (CAN)",  // 203
    u"Flag (BRA)",  // 204
    u"Man",  // 205
    u"Animals",  // 206
    u"Deer Tracks",  // 207
    u"Tree Stand",  // 208
    u"Bridge",  // 209
    u"Fence",  // 210
    u"Intersection",  // 211
    u"Non-Direct Beacon",  // 212
    u"VHF Omni-Range",  // 213
    u"Vor/Tacan",  // 214
    u"Vor-Dme",  // 215
    u"1st Approach Fix",  // 216
    u"Localizer Outer",  // 217
    u"Missed Appr. Pt",  // 218
    u"Tacan",  // 219
    u"CheckPoint",  // 220
    u"Flag, Blue",  // 221
    u"Flag, Green",  // 222
    u"Flag, Red",  // 223
    u"Pin, Blue",  // 224
    u"Pin, Green",  // 225
    u"Pin, Red",  // 226
    u"Box, Blue",  // 227
    u"Box, Green",  // 228
    u"Box, Pink",  // 229
    u"Ski Resort",  // 230
    u"Bicycle",  // 231
    u"Police Station",  // 232
    u"Wrecker",  // 233
    u"Ice Skating",  // 234
    u"Man Overboard",  // 235
    u"Restricted Area",  // 236
    u"Contact, Afro",  // 237
    u"Contact, Alien",  // 238
    u"Contact, Ball Cap",  // 239
    u"Contact, Big Ears",  // 240
    u"Contact, Biker",  // 241
    u"Contact, Bug",  // 242
    u"Contact, Cat",  // 243
    u"Contact, Dog",  // 244
    u"Cont., Dreadlocks",  // 245
    u"Contact, Female1",  // 246
    u"Contact, Female2",  // 247
    u"Contact, Female3",  // 248
    u"Contact, Goatee",  // 249
    u"Contact, Kung-Fu",  // 250
    u"Contact, Pirate",  // 251
    u"Contact, Ranger",  // 252
    u"Contact, Smiley",  // 253
    u"Contact, Spike",  // 254
    u"Contact, Sumo",  // 255
    u"Water Hydrant",  // 256
    u"Anchor Prohibited",  // 257
    u"Circle with X",  // 258
    u"Diamond, Blue",  // 259
    u"Beacon",  // 260
    u"Coast Guard",  // 261
    u"Reef",  // 262
    u"Weed Bed",  // 263
    u"Dropoff",  // 264
    u"Dock",  // 265
    u"Buzzer 1",  // 266
    u"Buzzer 2",  // 267
    u"Buzzer 3",  // 268
    u"Buzzer 4",  // 269
    u"Buzzer 5",  // 270
    u"Buzzer 6",  // 271
    u"Buzzer 7",  // 272
    u"Buzzer 8",  // 273
};

// Entries 1..75.
const char16_t* const kStyleNames[75] = {
    u"General",  // 1
    u"Lines",  // 2
    u"Polygons",  // 3
    u"RGB ",  // 4
    u"Custom Color",  // 5
    u"Thin line",  // 6
    u"Thick line",  // 7
    u"Double line",  // 8
    u"Dashed line",  // 9
    u"Dotted line",  // 10
    u"Dashed-Dotted line",  // 11
    u"Filled Dotted Line",  // 12
    u"Dotted Thick Line",  // 13
    u"Railway",  // 14
    u"Polygon",  // 15
    u"Polygon with border",  // 16
    u"Horizontal hatch",  // 17
    u"Hor. hatch with border",  // 18
    u"Vertical hatch",  // 19
    u"Vert. hatch with border",  // 20
    u"Down diagonal hatch",  // 21
    u"Down diag. hatch with border",  // 22
    u"Up diagonal hatch",  // 23
    u"Up diag. hatch with border",  // 24
    u"Cross hatch",  // 25
    u"Cross hatch with border",  // 26
    u"Diagonal cross hatch",  // 27
    u"Diag. cross hatch with border",  // 28
    u"Blue Major Highway",  // 29
    u"Red Major Highway",  // 30
    u"Principal Road",  // 31
    u"Arterial Road",  // 32
    u"Principal Street",  // 33
    u"Paved Street",  // 34
    u"Unpaved Road",  // 35
    u"4WD Trail",  // 36
    u"Hiking/Bike Trail",  // 37
    u"River/Canal",  // 38
    u"Big River",  // 39
    u"Intermittent River",  // 40
    u"Railway",  // 41
    u"Freight Railway",  // 42
    u"Touristic Railway",  // 43
    u"Ferry Boat Line",  // 44
    u"Countour Line (Main)",  // 45
    u"Countour Line (Secundary)",  // 46
    u"Countour Line (Detail)",  // 47
    u"Depth Contour Line (Main)",  // 48
    u"Depth Contour Line (Sec)",  // 49
    u"Depth Contour Line (Detail)",  // 50
    u"Forest Boundary",  // 51
    u"County Boundary",  // 52
    u"Interstate Boundary",  // 53
    u"International Boundary",  // 54
    u"Green Map Border",  // 55
    u"Hydrography I",  // 56
    u"Hydrography II",  // 57
    u"WetLand",  // 58
    u"Earth Surface",  // 59
    u"Metropolitan Area",  // 60
    u"Building Area",  // 61
    u"Military Area",  // 62
    u"Airport Area",  // 63
    u"Cemetery Area",  // 64
    u"National/State Park",  // 65
    u"Urban Park",  // 66
    u"Desert Area",  // 67
    u"Swamp Area",  // 68
    u"Glacier Area",  // 69
    u"Mountainous Area",  // 70
    u"Yellow Map Background",  // 71
    u"Principal Avenue",  // 72
    u"Access Road",  // 73
    u"All Weather Unpaved Road",  // 74
    u"Motorcycle Trail",  // 75
};

// Entries 1..64.
const char16_t* const kFileDialogTexts[64] = {
    u"All Files (*.*)",  // 1
    u"Opening File",  // 2
    u"Opening GPS Quillorant File",  // 3
    u"GPS Quillorant Files (*.qlr,*.gz)",  // 4
    u"GPS Quillorant File (*.qlr)",  // 5
    u"Compressed QLR File for Internet (*.gz)",  // 6
    u"GPS Quillorant #10 File (*.qlr)",  // 7
    u"Opening Text File",  // 8
    u"Text Format Files (*.txt)",  // 9
    u"GPS Quillorant Text Format (*.txt)",  // 10
    u"Waypoint+ Text Format (*.txt)",  // 11
    u"Opening DXF File",  // 12
    u"AutoCad DXF Files (*.dxf)",  // 13
    u"Opening MapInfo File",  // 14
    u"MapInfo Data Interchange (*.Mif/Mid)",  // 15
    u"Opening E00 File",  // 16
    u"Arc/Info export files (.e00)",  // 17
    u"Opening ShapeFile",  // 18
    u"ArcView Shapefiles (.shp)",  // 19
    u"Opening PCX5 File",  // 20
    u"PCX5 Files (*.grm,*.trk,*.wpt,*.rte)",  // 21
    u"Garmin PCX5 (*.grm)",  // 22
    u"Opening Lowrance File",  // 23
    u"Lowrance MMC Files (*.usr)",  // 24
    u"Opening Magellan File",  // 25
    u"Magellan MMC Files (*.*)",  // 26
    u"Opening OziExplorer File",  // 27
    u"OziExplorer Files (*.wpt,*.plt,*.evt,*.rte)",  // 28
    u"OziExplorer Files (*.wpt,*.plt,*.rte)",  // 29
    u"Opening Varnode File",  // 30
    u"Varnode Files (*.dbx)",  // 31
    u"Varnode Text File (*.dbx)",  // 32
    u"Opening WinAPRS File",  // 33
    u"WinAPRS Map File 1.0 (.map)",  // 34
    u"Microsoft Excel 2.1 Spreadsheet (*.xls)",  // 35
    u"DBaseIV Database (*.dbf)",  // 36
    u"Images (*.gif;*.jpg;*.bmp)",  // 37
    u"Compuserve Graphics Interchange (*.gif)",  // 38
    u"JPEG Compliant (*.jpeg;*.jpe;*.jpg)",  // 39
    u"Windows and OS/2 Bitmap (*.bmp)",  // 40
    u"Windows Metafiles (.wmf)",  // 41
    u"Windows Enhance Metafiles (.emf)",  // 42
    u"Windows Icon (*.ico)",  // 43
    u"Opening WPT+ Text File",  // 44
    u"Tagged Image File Format (*.tif;*.tiff)",  // 45
    u"ZSoft PaintBrush (*.pcx)",  // 46
    u"Portable Network Graphics (*.png)",  // 47
    u"Geocoded Tagged Image (*.tif,*.tfw)",  // 48
    u"Geocoded JPEG Image (*.jpg,*.jgw)",  // 49
    u"Geocoded GIF Image (*.gif,*.gfw)",  // 50
    u"Geocoded BMP Image (*.bmp,*.bpw)",  // 51
    u"Opening Geocoded Image",  // 52
    u"GPS Quillorant Map Format (*.map)",  // 53
    u"GPS Quillorant Map Project (*.pjc)",  // 54
    u"Opening Map File",  // 55
    u"Map Files (*pjc;*.map)",  // 56
    u"GPS Exchange File (*.gpx)",  // 57
    u"Opening GPS Exchange File",  // 58
    u"Magellan MMC Files (*.upt;*.log;*.rte)",  // 59
    u"Google Earth File (*.kml)",  // 60
    u"Opening Google Earth File",  // 61
    u"Binary Files (*bin,*dwl)",  // 62
    u"GPS Quillorant Files (*.qlr,*.qlz*,.gz)",  // 63
    u"Compressed QLR File (*.qlz)",  // 64
};

// Entries 1..31.
const char16_t* const kGridNames[31] = {
    u"Geographic",  // 1
    u"(UTM) Universal Trans. Mercator",  // 2
    u"UTM",  // 3
    u"( User Grid )",  // 4
    u"User Grid",  // 5
    u"New Zealand Map Grid",  // 6
    u"New Zealand",  // 7
    u"Swiss Grid (RT90)",  // 8
    u"Swiss Grid",  // 9
    u"Swedish Grid",  // 10
    u"Swedish Grid",  // 11
    u"British National Grid",  // 12
    u"British Grid",  // 13
    u"Irish National Grid",  // 14
    u"Irish Grid",  // 15
    u"German Grid",  // 16
    u"German Grid",  // 17
    u"Finnish Uniform Grid (KKJ)",  // 18
    u"Finnish Grid",  // 19
    u"(RTM) Regional Trans. Mercator",  // 20
    u"RTM Grid",  // 21
    u"(LTM) Local Trans. Mercator",  // 22
    u"LTM Grid",  // 23
    u"Grid of Colombia",  // 24
    u"Colombian",  // 25
    u"British Uniform Grid",  // 26
    u"British Uniform",  // 27
    u"Taiwan 67 Grid",  // 28
    u"Taiwan 67",  // 29
    u"Dutch Grid (RD)",  // 30
    u"Dutch Grid",  // 31
};

// Entries 1..12.
const char16_t* const kColumnNames[12] = {
    u"Index",  // 1
    u"Name",  // 2
    u"Comments",  // 3
    u"Icon",  // 4
    u"Altitude",  // 5
    u"Date",  // 6
    u"Angle",  // 7
    u"Zone",  // 8
    u"Display",  // 9
    u"Color",  // 10
    u"Style",  // 11
    u"Scale",  // 12
};

}  // namespace english
