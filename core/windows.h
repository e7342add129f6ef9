#pragma once
// The subsystems' windows, opened from any folder: the main window installs the one opener
// at start-up, and Show_Form without it throws rather than doing nothing.

#include <cstdint>

enum class Show { Modal, Modeless, ModalNoOwner };

// Each window by the name the program calls it.
#define QLR_FORMS(X) \
  X(relatorio)         /* the report window over ReportText */ \
  X(planilha)          /* the data table */ \
  X(options)           /* the program options */ \
  X(convfiles)         /* the conversion of many files at once */ \
  X(profile)           /* the altitude profile */ \
  X(reduzir)           /* the tracklog reducer */ \
  X(macro)             /* selects the waypoints far from the routes */ \
  X(trackunion)        /* the options of the tracklog union */ \
  X(repetidos)         /* the options of the repeated-waypoint tool */ \
  X(repetidas)         /* the options of the repeated-tracklog selection */ \
  X(find)              /* find and replace */ \
  X(datefilter)        /* selects the data inside or outside a date range */ \
  X(topographic)       /* the topographic plane's origin and altitude */ \
  X(rotate)            /* turns the selection or one map image */ \
  X(InterfaceGarmin)   /* the Garmin receiver window, modeless */ \
  X(InterfaceLowrance) /* says this build has no Lowrance/Eagle link */ \
  X(InterfaceMagellan) /* says this build has no Magellan link */ \
  X(InterfaceMlr)      /* the MLR receiver over its own serial port */ \
  X(InterfaceBrunton)  /* the Brunton/Silva receiver over its own serial port */ \
  X(InterfaceNmea)     /* starts navigation on an NMEA receiver */ \
  X(navigation)        /* the navigation settings */ \
  X(tracker2)          /* the tracker console, over ConsoleLinkKind's link */ \
  X(tracker2_gprs)     /* the tracker server window */ \
  X(GoogleForm)        /* the web map */ \
  X(ConfInternet)      /* the chooser of the internet map source */ \
  X(map)               /* calibrates one reference point of a map image */ \
  X(bmapcreate)        /* a new vector map project, or the current one's name and folder */ \
  X(bmapprop)          /* the vector map's name and zoom levels */ \
  X(Clipform)          /* the rectangular clipping of the data */ \
  X(ConfProject)       /* the project list "Maps" */ \
  X(printpreview)      /* the print preview */

enum class Form {
#define QLR_FORM_ENUM(name) name,
  QLR_FORMS(QLR_FORM_ENUM)
#undef QLR_FORM_ENUM
};

class WindowOpener {
 public:
  virtual ~WindowOpener() = default;
  virtual void Show_Form(Form form, Show mode) = 0;
};

// The opener stays the caller's; gives the one installed before, so that a test can put it back.
WindowOpener* Install_Window_Opener(WindowOpener* opener);
WindowOpener* Installed_Window_Opener();

// Throws when no opener is installed.
void Show_Form(Form form, Show mode);

// -1 while the altitude profile's window is loaded; the profile keeps it, and the editing
// and navigation commands read it.
extern std::int16_t ProfileWindowOpen;
// The form's name as the program calls it, for messages and the tests' records.
const char* Form_Name(Form form);
