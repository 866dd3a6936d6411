#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os.hpp"

namespace platform {

// Where an output's bytes go: a file, or memory in tests and fuzzers.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual Error write(std::span<const std::uint8_t> bytes) = 0;
  // After the last write: closes what the sink holds open.
  virtual Error finish() { return 0; }
};

// Writes to an open file; finish() closes it.
class FileSink final : public Sink {
 public:
  explicit FileSink(File& file) : file_(&file) {}
  Error write(std::span<const std::uint8_t> bytes) override { return file_->write_all(bytes); }
  Error finish() override { return file_->close(); }

 private:
  File* file_;
};

// Keeps what is written; with a limit it fails like a full disk once the limit is reached.
class MemorySink final : public Sink {
 public:
  explicit MemorySink(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  Error write(std::span<const std::uint8_t> bytes) override;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return {bytes_.begin(), bytes_.end()}; }
  void clear() { bytes_.clear(); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t limit_;
};

// An output written through one large buffer, so that a run costs a handful of writes. The
// first failure is kept: later bytes are dropped and close() reports it, so a full disk is
// never mistaken for success. The buffer is allocated with the object, before anything is
// written anywhere.
class OutputFile {
 public:
  static constexpr std::size_t default_capacity = 64 * 1024;

  explicit OutputFile(std::string name, std::size_t capacity = default_capacity);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // From now on the bytes go to `sink`, which must outlive the writing.
  void attach(Sink& sink) { sink_ = &sink; }
  bool is_open() const { return sink_ != nullptr; }
  // The path or stream name that messages about this output give.
  const std::string& name() const { return name_; }
  Error error() const { return error_; }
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
  // Flushes, finishes the sink and detaches it; false if anything failed since attaching.
  bool close();

 private:
  void append_slow(std::span<const std::uint8_t> bytes);
  void make_room(std::size_t size);
  void write_out(std::span<const std::uint8_t> bytes);

  std::string name_;
  Sink* sink_ = nullptr;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  Error error_ = 0;
  bool at_line_start_ = true;
};

}  // namespace platform
