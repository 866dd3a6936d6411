#pragma once

#include <span>
#include <string>

#include "app/shell/program_shell.hpp"

namespace songcatalog {

enum ExitStatus : int { success = 0, failure = 1, usage_failure = 2 };

// One whole run over the command line `args` (program name first); returns the exit status.
int run(std::span<const std::string> args, const shell::RunEnvironment& environment);

}  // namespace songcatalog
