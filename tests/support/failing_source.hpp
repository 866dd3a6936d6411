#pragma once

#include <cerrno>
#include <cstdint>
#include <span>

#include "platform/song_data_file.hpp"
#include "songdata/byte_source.hpp"

namespace test_support {

// Song data in memory that reads as it holds until its `fail_at`-th read, which fails as a
// damaged disk does; every read after it fails too.
class FailingSource final : public platform::SongSource {
 public:
  FailingSource(std::span<const std::uint8_t> data, int fail_at)
      : memory_(data), fail_at_(fail_at) {}
  songdata::ByteView read(std::uint64_t offset, std::size_t length) override {
    if (++reads_ >= fail_at_) return {{}, EIO};
    return memory_.read(offset, length);
  }
  const platform::FileIdentity& identity() const override { return identity_; }
  int reads() const { return reads_; }

 private:
  songdata::MemorySource memory_;
  int fail_at_;
  int reads_ = 0;
  // No file of the file system has it.
  platform::FileIdentity identity_{~std::uint64_t{0}, ~std::uint64_t{0}};
};

}  // namespace test_support
