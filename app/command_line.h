#pragma once
// The options of the command line, answered before any window or display is needed:
// --help and --version print and end the program, an unknown option prints the usage to
// standard error. Qt's own options (-platform, -style, ...) pass on to Qt, and the rest is the
// data file, as one path, after a "--" that ends the options if need be.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The exit code when the command line ends the program here (0 help or version, 2 an
// unknown option); nothing when the program starts. args are the arguments after the name.
std::optional<int> Answer_Command_Line_Options(const std::vector<std::string>& args, std::ostream& out,
                                               std::ostream& err);
