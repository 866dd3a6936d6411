#include <cerrno>
#include <cstring>

#include "platform/os.hpp"

namespace platform {

namespace {

struct ErrorWords {
  Error error;
  const char* words;
};

// The errors that the programs' messages name, in the same words everywhere: the C libraries of
// the platforms word some of them differently.
constexpr ErrorWords fixed_words[] = {
    {ENOENT, "No such file or directory"},
    {EACCES, "Permission denied"},
    {EISDIR, "Is a directory"},
    {ENOTDIR, "Not a directory"},
    {ENOSPC, "No space left on device"},
    {EIO, "Input/output error"},
    {ESPIPE, "Illegal seek"},
    {EFBIG, "File too large"},
    {ENOMEM, "Cannot allocate memory"},
    {EEXIST, "File exists"},
    {EMFILE, "Too many open files"},
    {EINVAL, "Invalid argument"},
    {EBADF, "Bad file descriptor"},
    {EPIPE, "Broken pipe"},
};

}  // namespace

std::string error_text(Error error) {
  for (const ErrorWords& known : fixed_words) {
    if (known.error == error) return known.words;
  }
  return std::strerror(error);
}

}  // namespace platform
