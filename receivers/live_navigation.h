#pragma once
// What a receiver window asks of real-time navigation above it when it hands its link over:
// to start, with the main window laid out for it. Navigation implements it and the assembly
// installs it; Live_Navigation() throws when nothing is installed.

class LiveNavigation {
 public:
  virtual ~LiveNavigation() = default;
  virtual void Start() = 0;
};

// Gives the one installed before, so that a test can put it back.
LiveNavigation* Install_Live_Navigation(LiveNavigation* navigation);
LiveNavigation* Installed_Live_Navigation();
LiveNavigation& Live_Navigation();
