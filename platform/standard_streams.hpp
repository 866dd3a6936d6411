#pragma once

#include <optional>
#include <string_view>

#include "platform/os.hpp"
#include "platform/output.hpp"

namespace platform {

// The process's standard output and standard error as sinks, with their identities where they
// are files, so that a program can refuse to write through one that is its song data file.
class StandardStreams {
 public:
  StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  Sink& output() { return output_sink_; }
  Sink& error() { return error_sink_; }
  const std::optional<FileIdentity>& output_identity() const { return output_identity_; }
  const std::optional<FileIdentity>& error_identity() const { return error_identity_; }

 private:
  File output_;
  File error_;
  FileSink output_sink_;
  FileSink error_sink_;
  std::optional<FileIdentity> output_identity_;
  std::optional<FileIdentity> error_identity_;
};

// "<program>: out of memory" straight to `sink`, with no buffer: allocating one is what failed.
void report_out_of_memory(Sink& sink, std::string_view program);

}  // namespace platform
