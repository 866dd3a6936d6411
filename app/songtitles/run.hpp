#pragma once

#include <span>
#include <string>

#include "app/shell/program_shell.hpp"

namespace songtitles {

// One whole run over the command line `args` (program name first); returns the exit status.
int run(std::span<const std::string> args, const shell::RunEnvironment& environment);

}  // namespace songtitles
