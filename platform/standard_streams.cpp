/*
 * Wraps the standard streams as sinks and reports memory exhaustion from a stack array.
 */
#include "platform/standard_streams.hpp"

#include <array>

namespace platform {

namespace {

std::optional<FileIdentity> identity_of(const File& file) {
  FileIdentity identity;
  if (file.identity(identity) != 0) return std::nullopt;
  return identity;
}

}  // namespace

// The files are declared before the sinks, which keep pointers to them, and before the identities
// read from them.
StandardStreams::StandardStreams()
    : output_(File::standard_output()),
      error_(File::standard_error()),
      output_sink_(output_),
      error_sink_(error_),
      output_identity_(identity_of(output_)),
      error_identity_(identity_of(error_)) {}

void report_out_of_memory(Sink& sink, std::string_view program) {
  constexpr std::string_view reason = ": out of memory\n";
  std::array<char, 64> text{};
  // The reason takes 16 of the 64 bytes, so a program name is cut after 48.
  const std::size_t length = std::min(program.size(), text.size() - reason.size());
  program.copy(text.data(), length);
  reason.copy(text.data() + length, reason.size());
  sink.write({reinterpret_cast<const std::uint8_t*>(text.data()), length + reason.size()});
}

}  // namespace platform
