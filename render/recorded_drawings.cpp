/*
 * Adapts the core's RecordedDrawings interface to the metafile functions of the drawing layer,
 * through one object built on first use.
 */
#include "render/recorded_drawings.h"

#include "render/surface.h"

namespace render {

namespace {

class Metafiles final : public RecordedDrawings {
 public:
  // The render:: qualifier reaches the free function; without it the method would call itself.
  void Delete_Metafile(std::int32_t handle) override { render::Delete_Metafile(handle); }
};

}  // namespace

RecordedDrawings& Program_Recorded_Drawings() {
  static Metafiles metafiles;
  return metafiles;
}

}  // namespace render
