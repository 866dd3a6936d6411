#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace songdata {

// Bytes read from a source: fewer than asked for where the source ends, and an errno value
// when reading failed for any other reason.
struct ByteView {
  std::span<const std::uint8_t> bytes;
  int error = 0;
};

// Random access to the song data. Readers never seek a shared stream: every read names its
// own offset, so a failed or short read cannot disturb the next one.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `length` bytes from `offset` on. The view stays valid until the next call.
  virtual ByteView read(std::uint64_t offset, std::size_t length) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> data) : data_(data) {}
  ByteView read(std::uint64_t offset, std::size_t length) override;

 private:
  std::span<const std::uint8_t> data_;
};

// An open, positionable file. A regular file with data is mapped, which costs no system call
// per read; anything else (a block device, /dev/null, a file that cannot be mapped) is read
// with positioned reads, and its end is wherever a read returns nothing.
class FileSource final : public ByteSource {
 public:
  // Does not take ownership of `fd`.
  FileSource(int fd, const struct stat& info);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  ByteView read(std::uint64_t offset, std::size_t length) override;

 private:
  ByteView read_positioned(std::uint64_t offset, std::size_t length);

  // Positioned reads fill a window of at least this many bytes, so that records close to each
  // other cost one read between them.
  static constexpr std::size_t window_size = 64 * 1024;

  int fd_;
  const std::uint8_t* mapping_ = nullptr;
  std::size_t mapped_size_ = 0;
  std::vector<std::uint8_t> window_;
  std::uint64_t window_offset_ = 0;
  std::size_t window_filled_ = 0;
  // Where a read first returned nothing: the end of the data, for the rest of the run.
  std::uint64_t known_end_ = UINT64_MAX;
};

}  // namespace songdata
