/*
 * Walks the arguments from left to right before Qt sees them and stops at the first one that
 * decides the outcome. Options are cut down to their bare name and looked up in two tables of Qt
 * names, which tell whether the next argument belongs to the option. The arguments are only read,
 * so Qt and the data file handling still find them as given.
 */
#include "app/command_line.h"

#include "qlr_version.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage: qlr [OPTION]... [FILE]\n"
    "GPS data manager: waypoints, routes and tracklogs on a map.\n"
    "\n"
    "FILE is a data file, opened without the open dialog when the window first shows; the\n"
    "rest of the command line is taken as one path, so a name with blanks needs no quotes.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "      --         end of the options: what follows is the file, even if it begins with -\n"
    "\n"
    "Qt's own options (-platform, -style, -display, ...) are passed on to Qt.\n"
    "\n"
    "Environment:\n"
    "  QLR_CONFIG_DIR   folder of the settings file settings.ini\n"
    "                   (default ~/.config/Quillorant)\n"
    "  QLR_HOME         folder of the program's own files: autosave, logs, qlrpro.ini,\n"
    "                   Language.dat (default ~/.local/share/Quillorant)\n"
    "  QLR_TEMP_ROOT    parent of each running copy's private temporary folder\n"
    "                   (default $XDG_RUNTIME_DIR/Quillorant, else ~/.cache/Quillorant/tmp)\n"
    "  QLR_LIBRARY_DIR  folder holding libqlrmain.so, in place of the installed one\n";

// Qt's options, with a value (as the next argument or after '=') or without.
constexpr std::array<std::string_view, 14> kQtWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session",  "display",            "name",          "geometry", "title",        "style",       "stylesheet"};
// Names stand without dashes, as they are compared after the dashes and any value are cut off:
// -qmljsdebugger=port:1234 is looked up as qmljsdebugger. A name listed here never takes the next
// argument with it.
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                      "qmljsdebugger"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The first decisive argument wins: "--foo --help" returns 2, while "--help --foo" returns 0.
std::optional<int> Answer_Command_Line_Options(const std::vector<std::string>& args, std::ostream& out,
                                               std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--") break;
    // A lone "-" and an empty argument count as file text. The scan goes on after a file name, so
    // "a.gpx --help" still prints the help.
    if (a.size() < 2 || a.front() != '-') continue;
    if (a == "-h" || a == "--help") {
      out << kUsage;
      return 0;
    }
    if (a == "--version") {
      out << "qlr " QLR_PROGRAM_VERSION "\n";
      return 0;
    }
    // One dash or two make no difference: "--platform=xcb" becomes "platform=xcb", the equals sign
    // is found at 8, and the name is "platform". Without an equals sign the position is npos, and
    // the cut below keeps the whole name.
    std::string_view name = a.substr(a.compare(0, 2, "--") == 0 ? 2 : 1);
    const size_t equals = name.find('=');
    const bool valueGiven = equals != std::string_view::npos;
    name = name.substr(0, equals);
    if (listed(kQtWithValue, name)) {
      // Steps over the value, so that in "-title -x" the "-x" is not refused as an unknown option.
      // If the value is absent at the end, the index passes the size and the loop ends.
      if (!valueGiven) ++i;
      continue;
    }
    if (listed(kQtFlags, name)) continue;
    err << "qlr: unknown option '" << a << "'\n" << kUsage;
    return 2;
  }
  return std::nullopt;
}
