// The members of File and Mapping that are the same on every platform.
#include <utility>

#include "platform/os.hpp"

namespace platform {

// An error from close() is lost here, so a caller that must know of lost data calls close() first;
// the second call then finds no_file and returns 0.
File::~File() {
  close();
}

// The source keeps no_file, so its destructor closes nothing.
File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, no_file)),
      owned_(other.owned_),
      regular_(other.regular_),
      known_(other.known_),
      identity_(other.identity_),
      size_(other.size_),
      console_(std::exchange(other.console_, false)),
      console_text_(other.console_text_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Releases the file held so far, whose handle the next line overwrites; an error is dropped.
    close();
    handle_ = std::exchange(other.handle_, no_file);
    owned_ = other.owned_;
    regular_ = other.regular_;
    known_ = other.known_;
    identity_ = other.identity_;
    size_ = other.size_;
    console_ = std::exchange(other.console_, false);
    console_text_ = other.console_text_;
  }
  return *this;
}

bool File::is_open() const {
  return handle_ != no_file;
}

bool File::is_regular() const {
  return regular_;
}

std::uint64_t File::size() const {
  return size_;
}

void File::learn(bool regular, const FileIdentity& identity, std::uint64_t size) {
  regular_ = regular;
  known_ = true;
  identity_ = identity;
  // Keeps size() at 0 for a device or pipe, whatever the system reported.
  size_ = regular ? size : 0;
}

Mapping::~Mapping() {
  unmap();
}

}  // namespace platform
