#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "tools/songfile/song_file_builder.hpp"

namespace songfile {

namespace {

constexpr mode_t new_file_mode = 0666;

[[noreturn]] void throw_system_error(const std::string& path) {
  throw std::runtime_error(path + ": " + std::strerror(errno));
}

void write_all_at(int descriptor, std::span<const std::uint8_t> data, std::int64_t offset,
                  const std::string& path) {
  while (!data.empty()) {
    const ssize_t written =
        ::pwrite(descriptor, data.data(), data.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      throw_system_error(path);
    }
    data = data.subspan(static_cast<std::size_t>(written));
    offset += written;
  }
}

// Closes the descriptor on every way out of write_file.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

}  // namespace

void SongFileBuilder::write_file(const std::string& path) const {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, new_file_mode));
  if (file.get() < 0) throw_system_error(path);
  if (fill_ == 0) {
    write_pieces(file.get(), path);
  } else {
    write_whole(file.get(), path);
  }
  if (::close(file.release()) != 0) throw_system_error(path);
}

// A freshly truncated file reads as zeros wherever nothing was written, which is the fill.
void SongFileBuilder::write_pieces(int descriptor, const std::string& path) const {
  for (const Piece& piece : pieces_) {
    write_all_at(descriptor, visible_part(piece), piece.offset, path);
  }
  if (::ftruncate(descriptor, static_cast<off_t>(file_size())) != 0) throw_system_error(path);
}

void SongFileBuilder::write_whole(int descriptor, const std::string& path) const {
  write_all_at(descriptor, bytes(), 0, path);
}

}  // namespace songfile
