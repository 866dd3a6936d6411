/*
 * Collects bytes in one buffer and passes them to the descriptor when something does not fit, on
 * flush() or on close(). An append or reservation that does not fit flushes first, so bytes leave
 * in the order they came. The first errno stays in error_ and stops all later writes.
 */
#include "songdata/output_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace songdata {

OutputFile::OutputFile(int fd, std::string path, bool owns_fd, std::size_t capacity)
    : fd_(fd),
      path_(std::move(path)),
      owns_fd_(owns_fd),
      buffer_(new std::uint8_t[capacity]),
      capacity_(capacity) {}

OutputFile::~OutputFile() {
  close();
}

// The member defaults leave fd_ at -1, so the close() inside the assignment has nothing to close.
OutputFile::OutputFile(OutputFile&& other) noexcept {
  *this = std::move(other);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    owns_fd_ = other.owns_fd_;
    buffer_ = std::move(other.buffer_);
    capacity_ = std::exchange(other.capacity_, 0);
    used_ = std::exchange(other.used_, 0);
    error_ = other.error_;
    at_line_start_ = other.at_line_start_;
  }
  return *this;
}

void OutputFile::append_slow(std::span<const std::uint8_t> bytes) {
  // release() leaves capacity 0, so a non-empty append after close() lands here and is dropped.
  if (fd_ < 0) return;
  flush();
  if (bytes.size() >= capacity_) {
    write_all(bytes.data(), bytes.size());
  } else {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
  at_line_start_ = bytes.back() == '\n';
}

void OutputFile::make_room(std::size_t size) {
  // Must come before the reset below, which discards the old buffer's contents.
  flush();
  if (size <= capacity_) return;
  buffer_.reset(new std::uint8_t[size]);
  capacity_ = size;
}

void OutputFile::write_all(const std::uint8_t* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
    } else {
      // A write may take only part of the data; the loop goes on with the rest.
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }
}

bool OutputFile::flush() {
  if (fd_ >= 0 && used_ > 0) write_all(buffer_.get(), used_);
  used_ = 0;
  return error_ == 0;
}

bool OutputFile::close() {
  if (fd_ < 0) return error_ == 0;
  flush();
  // An earlier write error is kept over one from closing, and EINTR does not count as a failure.
  if (owns_fd_ && ::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  release();
  return error_ == 0;
}

void OutputFile::release() {
  fd_ = -1;
  buffer_.reset();
  capacity_ = 0;
  used_ = 0;
}

}  // namespace songdata
