#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "songdata/byte_source.hpp"
#include "songdata/layout.hpp"
#include "songdata/song_index.hpp"

namespace songdata {

// The song titles tool positions its reads with signed 32-bit file positions: a record beyond
// this one is out of its reach.
inline constexpr std::int64_t largest_location = 0x7FFF'FFFF;
// The gap a run starts with: only records closer than this are ever dumped.
inline constexpr std::int32_t initial_shortest_gap = 0x7000;

// One unmasked title: at most 255 bytes, followed by a zero byte.
class UnmaskedTitle {
 public:
  std::span<const std::uint8_t> bytes() const { return {buffer_.data(), length_}; }
  void clear() {
    buffer_[0] = 0;
    length_ = 0;
  }

 private:
  friend int read_unmasked_title(ByteSource& source, std::uint64_t location, UnmaskedTitle& title);

  std::array<std::uint8_t, max_title_length + 1> buffer_{};
  std::size_t length_ = 0;
};

// Reads and unmasks the title of the record at `location`, at any 64-bit position. The title
// ends at the stored byte equal to the key, or after 255 bytes. Bytes past the end of the data
// read as 0xFF, so a record there has an empty title. Returns 0, or the errno of a failed read
// (the title is then empty).
int read_unmasked_title(ByteSource& source, std::uint64_t location, UnmaskedTitle& title);

// The closest pair of successively read records.
struct ShortestRecord {
  // The record index of the later record: the dump files are named after it.
  std::int32_t index = 0;
  // Where the earlier record starts: the record that is dumped.
  std::int32_t offset = 0;
  // The later record's location minus `offset`; negative when it lies before.
  std::int32_t gap = initial_shortest_gap;
};

enum class ReadStatus {
  ok,
  // The location lies beyond a signed 32-bit file position: nothing was read.
  out_of_reach,
  // Reading the data failed; `error` holds the errno.
  read_error,
};

struct TitleRead {
  std::int32_t record_index = 0;
  IndexEntry entry;
  std::int64_t location = 0;
  ReadStatus status = ReadStatus::ok;
  int error = 0;
};

// Reads the titles of a run, in order, keeping track of the shortest record. Holds the state
// that lives for the whole run: the last location, the shortest record and the title buffer.
class TitleReader {
 public:
  // Locates record `record_index` through `index`, updates the shortest record and unmasks the
  // title, unless the location is out of reach.
  TitleRead read_title(ByteSource& source, const SongIndex& index, std::int32_t record_index);

  // The title left by the last read_title; empty after a failed one.
  std::span<const std::uint8_t> title() const { return title_.bytes(); }
  const ShortestRecord& shortest() const { return shortest_; }

 private:
  void track_gap(std::int64_t location, std::int32_t record_index);

  std::int32_t last_location_ = 0;
  ShortestRecord shortest_;
  UnmaskedTitle title_;
};

}  // namespace songdata
