/*
 * Matches an output against the forbidden files by identity rather than by the text of its path. A
 * refusal by path ends open_guarded() before the open. A refusal after the open closes the file
 * again, so the caller has it open only when the result is not refused.
 */
#include "platform/output_guard.hpp"

namespace platform {

namespace {

OutputRefusal check(const FileIdentity& identity, std::span<const FileIdentity> forbidden) {
  for (std::size_t k = 0; k < forbidden.size(); ++k) {
    // The error stays 0 here, and k is the first match if the list holds duplicates.
    if (identity == forbidden[k]) return {0, true, k};
  }
  return {};
}

}  // namespace

OutputRefusal check_by_path(const std::string& path, std::span<const FileIdentity> forbidden) {
  FileIdentity named;
  // A path that names nothing yet names none of them.
  if (identity_of_path(path, named) != 0) return {};
  return check(named, forbidden);
}

OutputRefusal open_guarded(const std::string& path, std::span<const FileIdentity> forbidden,
                           File& file, FileIdentity& identity) {
  if (const OutputRefusal refusal = check_by_path(path, forbidden); refusal.refused())
    return refusal;
  return open_checked(path, forbidden, file, identity);
}

OutputRefusal open_checked(const std::string& path, std::span<const FileIdentity> forbidden,
                           File& file, FileIdentity& identity) {
  if (const Error error = file.open_for_writing(path); error != 0) return {error};
  // A file whose identity cannot be read cannot be compared, so it is refused with that error.
  if (const Error error = file.identity(identity); error != 0) {
    file.close();
    return {error};
  }
  const OutputRefusal refusal = check(identity, forbidden);
  if (refusal.refused()) file.close();
  return refusal;
}

}  // namespace platform
