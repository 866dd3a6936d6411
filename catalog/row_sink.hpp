#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace catalog {

// Where the rows of a catalogue go: a buffer that each row is formatted straight into.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // Room for `size` bytes, which the caller fills and then commits.
  virtual std::uint8_t* reserve(std::size_t size) = 0;
  virtual void commit(std::size_t size) = 0;
  // True once a write has failed: the catalogue stops there.
  virtual bool failed() const = 0;
};

// Keeps the rows in memory.
class MemoryRowSink final : public RowSink {
 public:
  std::uint8_t* reserve(std::size_t size) override {
    bytes_.resize(used_ + size);
    return bytes_.data() + used_;
  }
  void commit(std::size_t size) override {
    used_ += size;
    bytes_.resize(used_);
  }
  bool failed() const override { return false; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

}  // namespace catalog
