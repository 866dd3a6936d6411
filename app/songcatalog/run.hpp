#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/output.hpp"

namespace songcatalog {

enum ExitStatus : int { success = 0, failure = 1, usage_failure = 2 };

// Where a run writes: tests point these elsewhere.
struct RunEnvironment {
  platform::Sink& standard_output;
  platform::Sink& standard_error;
  // The identities of the two streams where they are files: neither may be the song data file.
  std::optional<platform::FileIdentity> output_identity;
  std::optional<platform::FileIdentity> error_identity;
};

// One whole run over the command line `args` (program name first); returns the exit status.
int run(std::span<const std::string> args, const RunEnvironment& environment);

// The program: a run over the process's command line and standard streams.
int run_main(int argc, char** argv);

}  // namespace songcatalog
