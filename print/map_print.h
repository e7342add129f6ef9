#pragma once
// Printing the map view on one page with the map's own layer routines, and the pieces the
// preview page shares with it.

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace render {
class Surface;
}

// A failure of a printout or a page: its number (482 a printer error, 32755 a cancelled
// set-up, 0 an abort by the user) and what to tell the user.
struct PrintFailure : std::runtime_error {
  PrintFailure(int n, const QString& text) : std::runtime_error(text.toStdString()), number(n), description(text) {}
  int number;
  QString description;
};

// What the printout tells its watchers: the name of each layer before it is drawn
// ("vector maps", "wider lines on", "map images", "pen width 2", "tracks", "routes",
// "wider lines off", "track labels", "waypoints", "scale bar", "grid") and "redraw" for
// the map redraw after a failure. A watcher may throw PrintFailure to stop the page.
struct PrintWatch {
  std::function<void(const QString& step)> step;
};
// Tells watch (when there is one) the step.
void Print_Step(const PrintWatch* watch, const QString& step);

// Prints the map view: askSetup shows the printer set-up first; redrawOnFailure redraws
// the map when the printout fails or is cancelled; watch (a test's) is told each step.
// True when the page was sent.
bool Imprime(std::int16_t askSetup, std::int16_t redrawOnFailure, const PrintWatch* watch = nullptr);

// The printed waypoint layer on the current drawing surface.
void Imprime_Waypoints();

// The surface's user scale from the view edges: (west, north)-(east, south), in grid
// metres in GridMode.
void Set_Page_Scale(render::Surface& s, bool turned = false);
// ViewWidthMetres for the view edges (grid eastings in GridMode, else along the middle
// latitude).
void Set_Page_Ground_Width();
// Library system variables; nothing without the library.
void Print_Library_Var(std::int16_t number, std::int32_t value);

