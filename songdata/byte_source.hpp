#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
  // Up to `out.size()` bytes from `offset` on, copied into `out`; the view shows the part of
  // `out` that was filled. For large reads that are kept, such as the index table, so that a
  // source that copies anyway copies once.
  virtual ByteView read_into(std::uint64_t offset, std::span<std::uint8_t> out);

  // Like read, for bytes that the caller uses at once and then vouches for with intact(): a
  // mapped source shows them as they lie, without first checking that the data still holds
  // them. Where the data shrank under such a view, its bytes read as zeros.
  virtual ByteView peek(std::uint64_t offset, std::size_t length) { return read(offset, length); }
  // False when a view that peek gave since the last call met data that is no longer there: the
  // caller then peeks again, and the source reads what the data holds now.
  virtual bool intact() { return true; }
  // A hint that bytes from `offset` on will be read soon: a mapped source starts bringing them
  // into the processor's cache, so that the wait for them overlaps other work.
  virtual void prefetch(std::uint64_t offset) { (void)offset; }
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> data) : data_(data) {}
  ByteView read(std::uint64_t offset, std::size_t length) override;

 private:
  std::span<const std::uint8_t> data_;
};

}  // namespace songdata
