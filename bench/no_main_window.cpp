// The benchmarks run without a main window: a reader's or writer's progress goes nowhere.
// bench_startup puts the real window's link in its place when it assembles the program.
#include "tests/support/absent_window.h"

namespace {
AbsentWindow noMainWindow;
}  // namespace
