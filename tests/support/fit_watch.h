#pragma once
// Hears the map view fitted to the data: the view extents changed since the last look, to
// what a fit to the data gives from the extents seen then (a zoom or a pan leaves others).

#include <array>

#include "core/extents.h"
#include "core/variables.h"

class FitWatch {
 public:
  // Takes the extents as they are now as seen.
  void Mark() { seen_ = now(); }

  // True once for each change to the fitted extents.
  bool Fitted() {
    const Extents view = now();
    if (view == seen_) return false;
    set(seen_);
    Fit_View_To_Data();
    const Extents fit = now();
    set(view);
    seen_ = view;
    return fit == view;
  }

 private:
  using Extents = std::array<float, 4>;
  static Extents now() { return {ViewLatMin, ViewLatMax, ViewLonMin, ViewLonMax}; }
  static void set(const Extents& e) { ViewLatMin = e[0], ViewLatMax = e[1], ViewLonMin = e[2], ViewLonMax = e[3]; }
  Extents seen_ = now();
};
