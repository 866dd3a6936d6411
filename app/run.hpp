#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <span>

namespace songtitles {

// Where a run writes besides the title list file: tests and fuzzers point these elsewhere.
struct RunEnvironment {
  int stdout_fd = STDOUT_FILENO;
  int stderr_fd = STDERR_FILENO;
  // The dump files are created relative to this directory.
  int dump_directory_fd = AT_FDCWD;
};

// One whole run over the command line `args` (program name first); returns the exit status.
int run(std::span<char* const> args, const RunEnvironment& environment = {});

}  // namespace songtitles
