#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/output.hpp"

namespace songtitles {

// Where a run writes besides its files: tests and fuzzers point these elsewhere.
struct RunEnvironment {
  platform::Sink& standard_output;
  platform::Sink& standard_error;
  // The identities of the two streams where they are files: neither may be the song data file.
  std::optional<platform::FileIdentity> output_identity;
  std::optional<platform::FileIdentity> error_identity;
  // The dump files are created in this directory; empty for the current one.
  std::string dump_directory;
};

// One whole run over the command line `args` (program name first); returns the exit status.
int run(std::span<const std::string> args, const RunEnvironment& environment);

// The program: a run over the process's command line and standard streams.
int run_main(int argc, char** argv);

}  // namespace songtitles
