#pragma once

#include "tool/Cli.h"

#include <vector>

namespace tool {

// The tool's commands, in the order the general usage lists them.
std::vector<Command> packageCommands();  // unpack, pack
std::vector<Command> layoutCommands();   // inspect, check
std::vector<Command> templateCommands(); // template dump, template convert
std::vector<Command> diffCommands();     // diff
std::vector<Command> renderCommands();   // render

// True when the command line runs a command that paints (fonts, images) and
// so needs a GUI application, on the offscreen platform unless one is given.
bool needsGui(const QStringList &args);

} // namespace tool
