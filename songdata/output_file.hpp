#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace songdata {

// A file descriptor written through one large buffer, so that a run costs a handful of
// writes. The first failure is kept: later bytes are dropped and close() reports it, so a
// full disk is never mistaken for success.
class OutputFile {
 public:
  static constexpr std::size_t default_capacity = 64 * 1024;

  OutputFile() = default;
  // `owns_fd`: close() also closes the descriptor.
  OutputFile(int fd, std::string path, bool owns_fd, std::size_t capacity = default_capacity);
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  int error() const { return error_; }
  // True when nothing was written yet or the last byte written was a line feed.
  bool at_line_start() const { return at_line_start_; }

  void append(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > capacity_ - used_) {
      append_slow(bytes);
      return;
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    at_line_start_ = bytes.back() == '\n';
  }
  void append(std::string_view text) {
    append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }

  // Room for `size` bytes at the end of the buffer, which the caller fills and then commits, so
  // that fixed-format text is formatted straight into the buffer.
  std::uint8_t* reserve(std::size_t size) {
    if (size > capacity_ - used_) make_room(size);
    return buffer_.get() + used_;
  }
  void commit(std::size_t size) {
    if (size == 0) return;
    used_ += size;
    at_line_start_ = buffer_[used_ - 1] == '\n';
  }

  // Writes out what is buffered; false once any write has failed.
  bool flush();
  // Flushes and, when owned, closes the descriptor; false if anything failed since opening.
  bool close();

 private:
  void append_slow(std::span<const std::uint8_t> bytes);
  void make_room(std::size_t size);
  void write_all(const std::uint8_t* data, std::size_t size);
  void release();

  int fd_ = -1;
  std::string path_;
  bool owns_fd_ = false;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  int error_ = 0;
  bool at_line_start_ = true;
};

}  // namespace songdata
