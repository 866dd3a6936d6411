#pragma once

#include <span>
#include <string>

#include "platform/os.hpp"

namespace platform {

// Why an output was not opened: an error of the system, or a refusal because the path names a
// file the run must never write (the song data file, another output of the run).
struct OutputRefusal {
  Error error = 0;
  // Set when the path names forbidden[which].
  bool forbidden = false;
  std::size_t which = 0;
  bool refused() const { return error != 0 || forbidden; }
};

// Opens `path` for writing without emptying it, unless it names one of `forbidden`: checked by
// path before the open, so that nothing is created, and again on the file actually opened, so
// that a link renamed over the path in between is caught. The caller empties the file once all
// the outputs of its step are open and checked.
OutputRefusal open_guarded(const std::string& path, std::span<const FileIdentity> forbidden,
                           File& file, FileIdentity& identity);
// The check by path alone, before anything is opened or created: what open_guarded does first.
OutputRefusal check_by_path(const std::string& path, std::span<const FileIdentity> forbidden);
// The check on the file actually opened alone: what open_guarded does after its check by path.
OutputRefusal open_checked(const std::string& path, std::span<const FileIdentity> forbidden,
                           File& file, FileIdentity& identity);

}  // namespace platform
