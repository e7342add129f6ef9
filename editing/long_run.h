#pragma once
// What a long editing command does around its work: the busy pointer, the redraw, Esc
// checkpoints, the main window switched off and the progress bar, each through its hook.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editing/editing_hooks.h"
#include "editing/tracklog_commands.h"

namespace editing_run {

inline void redraw() {
  if (Editing_Hooks().redraw) Editing_Hooks().redraw();
}
inline void busy(bool on) {
  if (on && Editing_Hooks().setBusyCursor) Editing_Hooks().setBusyCursor(true);
  if (!on && Editing_Hooks().mostraMouse) Editing_Hooks().mostraMouse();
}
// A checkpoint of a long run: true when Esc asks to stop.
inline bool checkpoint() {
  if (Tracklog_Hooks().pendingEvents) Tracklog_Hooks().pendingEvents();
  return Tracklog_Hooks().abortRequested && Tracklog_Hooks().abortRequested();
}
inline void longRun(bool on) {
  if (Tracklog_Hooks().longRun) Tracklog_Hooks().longRun(on);
}
inline void progress(double percent) {
  if (Tracklog_Hooks().progress) Tracklog_Hooks().progress(percent);
}
// Room for count entries of a 1-based list, with the slot after the last.
inline void ensureSize(std::vector<std::int32_t>& list, std::int32_t count) {
  if (list.size() < std::size_t(count) + 2) list.resize(std::size_t(count) + 2);
}

}  // namespace editing_run
