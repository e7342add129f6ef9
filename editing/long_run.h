#pragma once
// What a long editing command does around its work: the busy pointer, the redraw, Esc
// checkpoints, the main window switched off and the progress bar.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/long_operation.h"
#include "editing/editing_window.h"
#include "platform/app/events.h"
#include "render/map_view.h"

namespace editing_run {

inline void busy(bool on) {
  if (on) Long_Operation().Set_Busy(true);
  else render::Map_View().Restore_Pointer();
}
// A checkpoint of a long run: true when Esc asks to stop.
inline bool checkpoint() {
  Process_Pending_Events();
  return Long_Operation().Abort_Requested();
}
inline void longRun(bool on) { Long_Operation().Long_Run(on); }
inline void progress(double percent) { Long_Operation().Progress(percent); }
// Room for count entries of a 1-based list, with the slot after the last.
inline void ensureSize(std::vector<std::int32_t>& list, std::int32_t count) {
  if (list.size() < std::size_t(count) + 2) list.resize(std::size_t(count) + 2);
}

}  // namespace editing_run
