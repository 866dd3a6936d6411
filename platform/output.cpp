/*
 * Passes bytes to a sink in the order they were appended, so whatever is buffered goes out before
 * a newer run. After the first error nothing more reaches the sink, though callers may go on
 * appending. Closing detaches the sink, so the destructor's close() after an explicit one does
 * nothing.
 */
#include "platform/output.hpp"

#include <cerrno>

namespace platform {

Error MemorySink::write(std::span<const std::uint8_t> bytes) {
  // With a limit of 10 and 8 bytes held, a write of 5 keeps 2 and returns ENOSPC.
  const std::size_t room = limit_ - bytes_.size();
  const std::size_t taken = bytes.size() < room ? bytes.size() : room;
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
  return taken == bytes.size() ? 0 : ENOSPC;
}

OutputFile::OutputFile(std::string name, std::size_t capacity)
    : name_(std::move(name)), buffer_(new std::uint8_t[capacity]), capacity_(capacity) {}

OutputFile::~OutputFile() {
  close();
}

void OutputFile::append_slow(std::span<const std::uint8_t> bytes) {
  flush();
  // A run that would fill the whole buffer skips it.
  if (bytes.size() >= capacity_) {
    write_out(bytes);
  } else {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
  at_line_start_ = bytes.back() == '\n';
}

void OutputFile::make_room(std::size_t size) {
  flush();
  if (size <= capacity_) return;
  buffer_.reset(new std::uint8_t[size]);
  capacity_ = size;
}

void OutputFile::write_out(std::span<const std::uint8_t> bytes) {
  if (sink_ == nullptr || error_ != 0) return;
  error_ = sink_->write(bytes);
}

bool OutputFile::flush() {
  if (used_ > 0) write_out({buffer_.get(), used_});
  // Emptied even when the write failed, since append_slow() and make_room() need the buffer free
  // afterwards.
  used_ = 0;
  return error_ == 0;
}

bool OutputFile::close() {
  if (sink_ == nullptr) return error_ == 0;
  flush();
  const Error finished = sink_->finish();
  // An earlier write error takes precedence over one from finish().
  if (error_ == 0) error_ = finished;
  sink_ = nullptr;
  return error_ == 0;
}

}  // namespace platform
