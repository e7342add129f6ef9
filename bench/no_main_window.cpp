// The benchmarks run without a main window: every interface the program's parts call is
// installed as a test without the window has it (a reader's or writer's progress goes nowhere,
// the map, the tools and the dialogs answer as no window would), and the file formats are the
// program's own. bench_startup puts the real ones in their
// place when it assembles the program.
#include "tests/support/absent_map.h"
#include "tests/support/absent_map_tools.h"
#include "tests/support/absent_store.h"
#include "tests/support/absent_window.h"
#include "tests/support/fake_dispatch_link.h"
#include "tests/support/fake_editing_window.h"
#include "tests/support/fake_options_link.h"
#include "tests/support/installed_formats.h"
#include "tests/support/scripted_navigation.h"
#include "tests/support/scripted_remote_console.h"

namespace {
AbsentWindow noMainWindow;
AbsentMap noMap;
AbsentMapTools noMapTools;
FakeEditingWindow noEditingWindow;
ScriptedNavigation noNavigationWindow;
ScriptedRemoteConsole noRemoteConsole;
AbsentStore noStoreWindow;
FakeDispatchLink noDispatchWindow;
FakeOptionsLink noOptionsWindow;
InstalledFormats programFormats;
}  // namespace
