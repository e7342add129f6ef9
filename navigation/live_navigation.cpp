/*
 * Gives the receiver code one shared object whose Start begins navigation and sets its window
 * layout.
 */
#include "receivers/live_navigation.h"

#include "navigation/navigation.h"

namespace {

class ReceiverNavigation final : public LiveNavigation {
 public:
  void Start() override { Start_Laid_Out_Navigation(); }
};

}  // namespace

LiveNavigation& Program_Live_Navigation() {
  static ReceiverNavigation navigation;
  return navigation;
}
