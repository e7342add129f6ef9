#pragma once
// The subsystems' windows, opened from any folder: the main window installs the one opener
// at start-up, and Show_Form without it throws rather than doing nothing.

enum class Show { Modal, Modeless, ModalNoOwner };

#define QLR_FORMS(X) \
  X(relatorio) \
  X(planilha) \
  X(options) \
  X(convfiles) \
  X(profile) \
  X(reduzir) \
  X(macro) \
  X(trackunion) \
  X(repetidos) \
  X(repetidas) \
  X(find) \
  X(datefilter) \
  X(topographic) \
  X(rotate) \
  X(InterfaceGarmin) \
  X(InterfaceLowrance) \
  X(InterfaceMagellan) \
  X(InterfaceMlr) \
  X(InterfaceBrunton) \
  X(InterfaceNmea) \
  X(navigation) \
  X(tracker2) \
  X(tracker2_gprs) \
  X(GoogleForm) \
  X(ConfInternet) \
  X(map) \
  X(bmapcreate) \
  X(bmapprop) \
  X(Clipform) \
  X(ConfProject) \
  X(printpreview)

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
// The form's name as the program calls it, for messages and the tests' records.
const char* Form_Name(Form form);
