#include "app/display.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace {

// The value of a Qt option given as "-name value", "-name=value" or with two dashes.
std::string optionValue(const std::vector<std::string>& args, std::string_view wanted) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--") break;
    if (a.size() < 2 || a.front() != '-') continue;
    a.remove_prefix(a.compare(0, 2, "--") == 0 ? 2 : 1);
    const size_t equals = a.find('=');
    if (a.substr(0, equals) != wanted) continue;
    if (equals != std::string_view::npos) return std::string(a.substr(equals + 1));
    return i + 1 < args.size() ? args[i + 1] : std::string();
  }
  return {};
}

bool socketExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool reachable(std::string_view platform, const std::vector<std::string>& args,
               const std::function<std::string(const char*)>& env) {
  // "xcb:option=value": the options are the platform's own.
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") return !env("DISPLAY").empty() || !optionValue(args, "display").empty();
  if (platform.substr(0, 7) == "wayland") {
    if (!env("WAYLAND_DISPLAY").empty()) return true;
    const std::string runtime = env("XDG_RUNTIME_DIR");
    return !runtime.empty() && socketExists(runtime + "/wayland-0");
  }
  return true;  // offscreen, minimal, vnc, a framebuffer: no display server to find
}

QtMessageHandler g_previous = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (g_previous) g_previous(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(text));
    return;
  }
  std::fprintf(stderr, "%s\n%s", qPrintable(text), kNoDisplayMessage);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

bool Display_Missing(const std::vector<std::string>& args, const std::function<std::string(const char*)>& env) {
  std::string platforms = optionValue(args, "platform");
  if (platforms.empty()) platforms = env("QT_QPA_PLATFORM");
  if (platforms.empty()) platforms = "xcb;wayland";
  // A list separated by ';' is tried in order: one that can connect is enough.
  bool named = false;
  size_t start = 0;
  while (start <= platforms.size()) {
    const size_t end = std::min(platforms.find(';', start), platforms.size());
    const std::string_view one = std::string_view(platforms).substr(start, end - start);
    if (!one.empty()) {
      named = true;
      if (reachable(one, args, env)) return false;
    }
    start = end + 1;
  }
  // Only separators: Qt takes its default, which is one of the two servers.
  return named || (!reachable("xcb", args, env) && !reachable("wayland", args, env));
}

void Watch_For_No_Display() { g_previous = qInstallMessageHandler(onMessage); }

void End_Display_Watch() { qInstallMessageHandler(g_previous); }
