#pragma once

#include "Cli.h"

#include <vector>

namespace tool {

// The tool's commands, in the order the general usage lists them.
std::vector<Command> packageCommands();  // unpack, pack
std::vector<Command> layoutCommands();   // inspect, check
std::vector<Command> templateCommands(); // template dump, template convert

} // namespace tool
