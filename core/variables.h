#pragma once
// The program-wide settings variables: read from the settings file at start by
// Load_Settings (settings/store.h), written back by Save_Settings when the main window unloads. Every one is
// zero or empty until Load_Settings runs. 16-bit flags hold -1 (true) or 0; byte flags
// hold 1 or 0; window sizes are in twips; colours are RGB with red in the low byte.

#include "platform/trash.h"  // RecycleBinBackup lives with the atomic writer that reads it

#include <QString>
#include <cstdint>

// View switches and options ("Startup").
extern QString DefaultFontName;               // "font_default1" ("Default")
extern std::int16_t ShowWaypointLabels;       // "icone"
extern std::int16_t ShowGrid;                 // "gradi"
extern std::int16_t ShowWaypoints;            // "vw"
extern std::int16_t ShowTracks;               // "vt"
extern std::int16_t ShowRoutes;               // "vr"
extern std::int16_t ShowTrackLabels;          // "Labeling"
extern std::int16_t SaveNativeByDefault;      // "saveqlr"
extern std::int16_t WaypointTextScales;       // "wptvariabletext"
// RecycleBinBackup                            // "recyclebinbackup" (platform/trash.h)
extern std::int16_t DrawRotate;               // "rotpoly"
extern std::int16_t DrawSnap;                 // "snap1"
extern std::int16_t AskTrackUnion;            // "atu"
extern std::int16_t AskBeforeDelete;          // "awd"
extern std::int16_t WideMapLines;             // "wli"
extern std::int16_t AlwaysNameTracks;         // "actn"
extern std::int16_t DrawOpenWindow;           // "awn"
extern std::int16_t ShowScaleBar;             // "scala"
extern std::int16_t TrueGridOption;           // "utm_enable"
extern std::int32_t HoverTipFlags;            // "Vtip"
extern std::int16_t GpsPortAutoDetect;        // "auto_detect"
extern std::int16_t Buttons3D;                // "Buttons3D"
extern std::int16_t ShowRasterWhileDragging;  // "see_raster_dragging"
extern std::int16_t ShowMetafileWhileDragging;  // "see_mefafile_dragging"
extern std::int16_t SaveImagesInText;         // "save_images_txt"

// Properties of new tracks and waypoints ("Default").
extern std::int16_t DefaultTrackStyle;        // "ttipo_def", 1..32
extern std::int32_t DefaultTrackColor;        // "tcor_def"
extern std::int16_t DefaultTrackLock;         // "tlock_def"
extern std::int16_t DefaultWaypointIcon;      // "wptdef_ico"
extern std::int16_t DefaultWaypointRotation;  // "wptdef_wrot"
extern std::int16_t DefaultWaypointDisplay;   // "wptdef_dspl", index into WaypointStyles
extern std::int16_t WaypointIconSet;          // "type_icon"
extern QString FilterTimeFrom;                // "FilterHour1"
extern QString FilterTimeTo;                  // "FilterHour2"

// Wheel, printing, navigation ("Startup").
extern std::int16_t WheelZoom;                // "MouseWheel" (written by the options dialog)
extern std::uint8_t PrinterLineWidth;         // "wlin", library system variable 9
extern std::uint8_t PrintCorrectionX;         // "scale_h", 50 = none
extern std::uint8_t PrintCorrectionY;         // "scale_v", 50 = none
extern std::int16_t PrintInScale;             // "print_scale"
extern std::int16_t GpsDatumListOnly;         // "gps_datum_list"
extern std::int16_t NavAutoLoad;              // "auto_load"
extern QString AutoSaveFile;                  // "autosave_file"
extern std::int32_t AutoSaveInterval;         // "autosave_time", 0 = off
extern std::int16_t NavSimulationSpeed;       // "nav_simulation_speed"
extern std::int16_t NavTrackPointLimit;       // "nav_numtp"
extern std::uint8_t PanelItems;               // "panel_mode"
extern std::int16_t NavAddressDistance;       // "AddressDistance"

// Map labels ("Default").
extern QString LabelFontName;                 // "LabelFont"
extern std::int32_t LabelFontSize;            // "LabelSize", 2..100
extern std::int32_t LabelColor;               // "LabelColor"
extern std::int16_t LabelItalic;              // "LabelItalic"
extern std::int16_t LabelBold;                // "LabelBold"

// Serial link, modem and tracker server ("Startup").
extern QString GpsBaudRate;                   // "baud_rate", six characters, blank-padded
extern QString ModemBaudRate;                 // "baud_rate_modem", six characters
extern std::int16_t ModemPhonebook;           // "phonebook_modem"
extern std::int16_t ModemCloseWindow;         // "ModemCloseWindow"
extern std::int16_t ModemAutoDetect;          // "auto_detect_modem"
extern QString ModemInitSentence;             // "ModemInitSentence"
extern std::int16_t ModemSettings;            // "ModemSettings", bits
extern std::int32_t GprsPort;                 // "GprsPort", TCP listening port
extern std::int16_t GprsScreenRefresh;        // "GprsScreen", seconds
extern std::int16_t GprsBroadcastRate;        // "GprsBroadcastRate", seconds
extern std::int16_t GprsHideWindow;           // "GprsHideWindow"
extern std::int16_t GprsIpOnStartup;          // "GprsIpOnStartup"
extern std::int16_t GenericRelays;            // "GenericRelays"
// The one-byte key of the trackers' password scramble; it must be the units' own value.
extern std::uint8_t TrackerPasswordKey;       // "TrackerPasswordKey"
// The web address shown in place of every tracker status while the simulation runs.
extern QString MakerWebAddress;               // "MakerWebAddress"
// Traffic totals kept across runs; 64-bit so that a server running for months never
// overflows them (the stored text is the same decimal form).
extern std::int64_t GprsBytesReceived;        // "GprsBytesReceived"
extern std::int64_t GprsBytesSent;            // "GprsBytesSent"
extern std::int16_t GprsDeleteVehicles;       // "GprsDeleteVehicles"
// The two analogue-input calibrations; the tracker code knows them as AdcParameters[0..1].
extern QString AdcParameters[2];
extern QString& GprsAdc1Scale;                // "GprsADC1" = AdcParameters[0]
extern QString& GprsAdc2Scale;                // "GprsADC2" = AdcParameters[1]
extern std::int32_t TrackerDownloadCount;     // "downNumber"
extern std::int16_t InternetMapSource;        // "internet_maps"

// Coordinates, units, datum and grid ("Startup").
extern std::int16_t GeographicAtStart;        // "DEGStart"
extern QString CoordinateFormat;              // "deg": "dd.ddddd", "dd mm'", "dd mm'ss''" or "UTM"
extern QString AreaUnitName;                  // "sarea"
extern float AreaUnitFactor;                  // "karea", square metres per unit
extern QString LengthUnitName;                // "slength"
extern QString AltitudeUnitName;              // "salti"
extern float LengthUnitFactor;                // "klength", metres per unit
extern std::uint8_t GpsPort;                  // "porta", 0 = none
extern std::uint8_t ModemPort;                // "Porta_Modem"
extern std::int16_t UtcOffsetMinutes;         // "UTCDiff": UTC = local time + value
extern std::int16_t CurrentDatum;             // "ndatum", library system variable 0
extern std::int16_t CurrentGrid;              // "sub_deg", library system variable 10

// User datum and user grid ("Default").
extern double UserDatumSemiMajorAxis;         // "semiaxi"
extern double UserDatumInverseFlattening;     // "flattening"
extern float UserDatumDx;                     // "deltax"
extern float UserDatumDy;                     // "deltay"
extern float UserDatumDz;                     // "deltaz"
extern double UserGridScale;                  // "grid_scale"
extern double UserGridFalseEasting;           // "grid_east"
extern double UserGridFalseNorthing;          // "grid_northing"
extern double UserGridOrigin;                 // "grid_origin", degrees

// Windows and tools ("Default").
extern std::int32_t ProfileWidth;             // "profile_width"
extern std::int32_t ProfileHeight;            // "profile_height"
extern std::int16_t ProfileTextAngle;         // "profile_angle"
extern std::int32_t ProfileColor;             // "profile_cor", 0 = the track's own colour
extern std::int32_t ProfileTextColor;         // "profile_font_cor"
extern float ProfileWaypointDistance;         // "profile_wpt_dist"
extern std::int32_t WebMapWidth;              // "GM_width"
extern std::int32_t WebMapHeight;             // "GM_height"
extern std::int16_t WebMapMaximized;          // "GM_maximized"
extern std::int16_t WebMapType;               // "GM_maptype"
extern QString WebMapAddress;                 // "GM_Address"
extern QString WebMapKey;                     // "GM_Key": kept in the secret store, not the file
extern QString WebMapVersion;                 // "GM_Version"
extern QString WebMapCity;                    // "GM_City"
extern QString WebMapState;                   // "GM_State"
extern QString WebMapCountry;                 // "GM_Country"
extern std::int32_t FmiWindowWidth;           // "fmi_width"
extern std::int32_t FmiWindowHeight;          // "fmi_height"
extern std::uint8_t BearingFormat;            // "bearing_format"
extern std::uint8_t ProfileMaximized;         // "profile_maximized"
extern float TrackUnionMaxDistance;           // "trackunion_max_dist"
extern std::uint8_t TrackUnionFlags;          // "TrackUnion_Type"
extern std::int32_t TableWidth;               // "table_width"
extern std::int32_t TableHeight;              // "table_height"
extern std::int16_t TableMaximized;           // "table_maximized"
extern std::int32_t TableAddressDistance;     // "table_addressdist"
extern std::int32_t TableColumnMasks[5];      // "table_view0".."table_view4", pages 0..4
extern std::uint8_t Import256ColorsAs;        // "images256"
extern std::uint8_t ImportTrueColorAs;        // "images16m"

// Real-time navigation ("Startup").
extern std::uint8_t NavTrackMode;             // "nav_track"
extern std::int32_t NavInterval;              // "nav_interval"
extern std::uint8_t NavHeadingMode;           // "nav_rumo"
// The values of NavHeadingMode: how the map turns under the live position.
enum class HeadingMode : std::uint8_t { NorthUp = 0, SouthUp = 1, Auto = 2 };
inline HeadingMode Nav_Heading_Mode() { return HeadingMode(NavHeadingMode); }
extern std::int16_t NavBarometric;            // "nav_barometric"
extern std::int16_t NavArrangeWindows;        // "org_rtn_windows"
extern std::int16_t NavMarineSpeed;           // "nav_marinespeed"
extern std::int16_t NavShipType;              // "nav_shiptype"
extern std::int16_t NavArrangeEarth;          // "org_rtn_google"

// Folders and last choices.
extern QString OpenFolder;                    // "path_default"
extern QString SaveFolder;                    // "path_save_default"
extern QString DefaultImageFolder;            // "path_graphic_default"
extern std::int16_t OpenFilterIndex;          // "LastFileTypeToOpen"
extern std::int16_t SaveFilterIndex;          // "LastFileTypeToSave"
extern QString CurrentCatalogFile;            // "catalog_file" ("Startup")
extern std::uint8_t LastAreaChoice;           // "last_area"
extern std::uint8_t LastLengthChoice;         // "last_length"
extern std::uint8_t LastInterface;            // "last_interface"
extern std::int16_t Toolbar4Align;            // "T4_Align": 1 top, 2 bottom, 3 left, 4 right
extern std::uint8_t FindElementCount;         // "FindNumElements"
extern std::uint8_t FindOptions;              // "FindSetting"
extern std::uint8_t MapGrayScale;             // "grayscale" ("Startup"), 1 or 0
extern std::int16_t MapSnap;                  // "mapsnap" ("Startup")

// Vector maps and the last view ("Maps").
extern std::int16_t MapProjectCount;          // "000NumProjects"
extern std::int32_t MapDefaultColor;          // "000ColorDefault"
extern std::uint8_t MapLockParameters;        // "000LockParameters", 1 or 0
extern std::int16_t RemoveTags;               // "removetags" ("Startup")
extern std::int16_t EarthRefresh;             // "GoogleRefresh" ("Default")
extern std::int16_t EarthTilt;                // "GoogleTilt"
extern std::int16_t EarthHeading;             // "GoogleHeading"
extern std::int16_t EarthLockZoom;            // "GoogleLockZoom"
extern std::int16_t EarthAeroMode;            // "GoogleAeroMode"
extern std::int16_t CurrentMapProject;        // "000CurrentIndex"
extern std::uint8_t MapZoomToShow;            // "000ZoomToShow", only while MapLockParameters
extern std::uint8_t MapZoomToHide;            // "000ZoomToHide", only while MapLockParameters
extern float ViewLatMin;                      // "000MinLat"
extern float ViewLonMin;                      // "000MinLon"
extern float ViewLatMax;                      // "000MaxLat"
extern float ViewLonMax;                      // "000MaxLon"

// Main window ("Default"), recent files and name list ("Startup").
extern std::int32_t MainWindowWidth;          // "mainwindow_width"
extern std::int32_t MainWindowHeight;         // "mainwindow_height"
extern std::int16_t MainWindowMaximized;      // "mainwindow_maximized"
extern std::uint8_t NameListMode;             // "check1": 0 waypoint names, 1 comments, 2 track names

// Derived by the load from the library, never stored.
extern std::int16_t MaxDatumIndex;
extern std::int16_t MaxEllipsoidIndex;
extern std::int16_t MaxGridIndex;
extern std::int16_t CurrentEllipsoid;
extern double SemiMajorAxis;                  // of the current datum's ellipsoid, metres
extern double InverseFlattening;
extern float ZoneExtrapolation;
extern double UserGridOriginY;                // degrees
extern std::int16_t ImperialUnits;            // the length unit is ft, yd, mi or nmi

// Look of the map, set by the load without a key (a new project sets them back).
extern std::int32_t MapBackColor;
extern std::int32_t GridColor;
extern QString GridFontName;
extern std::uint8_t GridFontSize;
extern std::uint8_t DarkBackground;           // 1 or 0, library system variable 7

// Set by the options dialog's reset: the exit deletes "Default" and "Startup".
extern std::int16_t ResetSettingsOnExit;

