// Linked into every test program: each test process keeps its settings in a folder of its
// own below the suite's. ctest runs the test cases side by side, and the settings store reads
// the file again when another program changed it, so a port that one case maps to its
// pseudo-terminal would otherwise reach a case running beside it. A child that a test starts
// keeps its parent's folder, where the parent wrote what the child is to read.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateSettings {
 public:
  PrivateSettings() {
    const char* shared = std::getenv("QLR_CONFIG_DIR");
    if (!shared || !*shared || std::getenv("QLR_TEST_PRIVATE_SETTINGS")) return;
    folder_ = std::filesystem::path(shared) / ("process-" + std::to_string(::getpid()));
    std::error_code e;
    std::filesystem::remove_all(folder_, e);  // a folder of an earlier process of this id
    if (!std::filesystem::create_directories(folder_, e)) {
      folder_.clear();
      return;
    }
    setenv("QLR_CONFIG_DIR", folder_.c_str(), 1);
    setenv("QLR_TEST_PRIVATE_SETTINGS", "1", 1);
  }
  ~PrivateSettings() {
    std::error_code e;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, e);
  }

 private:
  std::filesystem::path folder_;
};

const PrivateSettings kPrivateSettings;

}  // namespace
