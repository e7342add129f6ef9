#include "core/windows.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {
WindowOpener*& opener() {
  static WindowOpener* o = nullptr;
  return o;
}
}  // namespace

WindowOpener* Install_Window_Opener(WindowOpener* o) { return std::exchange(opener(), o); }

WindowOpener* Installed_Window_Opener() { return opener(); }

void Show_Form(Form form, Show mode) {
  if (!opener()) throw std::logic_error(std::string("no window opener is installed to show ") + Form_Name(form));
  opener()->Show_Form(form, mode);
}

const char* Form_Name(Form form) {
  switch (form) {
#define QLR_FORM_NAME(name) \
  case Form::name:          \
    return #name;
    QLR_FORMS(QLR_FORM_NAME)
#undef QLR_FORM_NAME
  }
  return "?";
}
