#include "songdata/byte_source.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace songdata {

namespace {

std::span<const std::uint8_t> clamp_to(std::span<const std::uint8_t> data, std::uint64_t offset,
                                       std::size_t length) {
  if (offset >= data.size()) return {};
  const std::size_t start = static_cast<std::size_t>(offset);
  const std::size_t available = data.size() - start;
  return data.subspan(start, length < available ? length : available);
}

}  // namespace

ByteView MemorySource::read(std::uint64_t offset, std::size_t length) {
  return {clamp_to(data_, offset, length), 0};
}

FileSource::FileSource(int fd, const struct stat& info) : fd_(fd) {
  if (!S_ISREG(info.st_mode) || info.st_size <= 0) return;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > std::numeric_limits<std::size_t>::max()) return;
  void* mapping = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) return;
  mapping_ = static_cast<const std::uint8_t*>(mapping);
  mapped_size_ = static_cast<std::size_t>(size);
}

FileSource::~FileSource() {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): munmap takes a non-const pointer.
  if (mapping_ != nullptr) munmap(const_cast<std::uint8_t*>(mapping_), mapped_size_);
}

ByteView FileSource::read(std::uint64_t offset, std::size_t length) {
  if (mapping_ != nullptr) return {clamp_to({mapping_, mapped_size_}, offset, length), 0};
  return read_positioned(offset, length);
}

ByteView FileSource::read_positioned(std::uint64_t offset, std::size_t length) {
  if (offset >= known_end_) return {};
  if (offset >= window_offset_ && offset - window_offset_ <= window_filled_) {
    const std::size_t start = static_cast<std::size_t>(offset - window_offset_);
    const std::size_t available = window_filled_ - start;
    if (available >= length || window_offset_ + window_filled_ >= known_end_)
      return {{window_.data() + start, std::min(length, available)}, 0};
  }
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return {};
  const std::size_t wanted = std::max(length, window_size);
  if (window_.size() < wanted) window_.resize(wanted);
  window_offset_ = offset;
  window_filled_ = 0;
  while (window_filled_ < wanted) {
    const ssize_t got = pread(fd_, window_.data() + window_filled_, wanted - window_filled_,
                              static_cast<off_t>(offset + window_filled_));
    if (got == 0) {
      known_end_ = offset + window_filled_;
      break;
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      window_filled_ = 0;
      return {{}, errno};
    }
    window_filled_ += static_cast<std::size_t>(got);
  }
  return {{window_.data(), std::min(length, window_filled_)}, 0};
}

}  // namespace songdata
