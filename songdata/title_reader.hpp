#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "songdata/byte_source.hpp"
#include "songdata/output_file.hpp"
#include "songdata/song_index.hpp"

namespace songdata {

// A record location is a signed 32-bit file position; larger ones cannot be reached.
inline constexpr std::int64_t largest_location = 0x7FFF'FFFF;
// The gap a run starts with: only records closer than this are ever dumped.
inline constexpr std::int32_t initial_shortest_gap = 0x7000;
inline constexpr std::size_t max_title_length = 255;
// A record is the key byte, three bytes the titles do not use, then the masked title.
inline constexpr std::size_t record_title_offset = 4;

// (block × 1152000 + page × 19200 + unit) × 8 + 65574: a block holds 60 pages of 19200 units
// of 8 bytes, counted from byte 0x10026. A zero entry gives 65574.
std::int64_t record_location(std::uint8_t block, std::uint8_t page, std::uint16_t unit);

// The closest pair of successively read records: `offset` is where the earlier one starts,
// `index` the record index of the later one, `gap` the distance from the one to the other.
struct ShortestRecord {
  std::int32_t index = 0;
  std::int32_t offset = 0;
  std::int32_t gap = initial_shortest_gap;
};

enum class ReadStatus {
  ok,
  // The location lies beyond a signed 32-bit file position.
  seek_failed,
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
  // Locates record `record_index` through `index`, updates the shortest record and unmasks
  // the title. Bytes past the end of the data read as 0xFF, so a record there has an empty
  // title. A title ends at the stored byte equal to the key, or after 255 bytes.
  TitleRead read_title(ByteSource& source, const SongIndex& index, std::int32_t record_index);

  // The title left by the last successful read_title, without its terminating zero.
  std::span<const std::uint8_t> title() const { return {title_buffer_.data(), title_length_}; }
  const ShortestRecord& shortest() const { return shortest_; }
  std::int32_t last_location() const { return last_location_; }

 private:
  void track_gap(std::int64_t location, std::int32_t record_index);
  void unmask_title(std::span<const std::uint8_t> record);

  std::int32_t last_location_ = 0;
  ShortestRecord shortest_;
  std::array<std::uint8_t, max_title_length + 1> title_buffer_{};
  std::size_t title_length_ = 0;
};

// "%08x  %02x %02x  %04x  %d\n": location, block, page, unit, record index.
void print_location_line(OutputFile& out, const TitleRead& read);

}  // namespace songdata
