/*
 * Forwards requests to show a form to the installed WindowOpener, and turns Form values into names
 * for the error raised when there is none.
 */
#include "core/windows.h"

#include "platform/installed.h"

#include <stdexcept>
#include <string>

std::int16_t ProfileWindowOpen = 0;

WindowOpener* Install_Window_Opener(WindowOpener* o) { return Installed<WindowOpener>::Install(o); }

WindowOpener* Installed_Window_Opener() { return Installed<WindowOpener>::Get(); }

void Show_Form(Form form, Show mode) {
  WindowOpener* const opener = Installed<WindowOpener>::Get();
  if (!opener) throw std::logic_error(std::string("no window opener is installed to show ") + Form_Name(form));
  opener->Show_Form(form, mode);
}

const char* Form_Name(Form form) {
  switch (form) {
#define QLR_FORM_NAME(name) \
  case Form::name:          \
    return #name;
    // Expands to one case per listed form, so X(find) returns "find"; a new entry in QLR_FORMS
    // needs no change here.
    QLR_FORMS(QLR_FORM_NAME)
#undef QLR_FORM_NAME
  }
  return "?";
}
