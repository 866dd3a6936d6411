#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "songdata/byte_source.hpp"
#include "songdata/title_reader.hpp"

namespace songdata {

// The dump starts this many bytes before the short record and covers the key and the three
// bytes after it as stored.
inline constexpr std::int64_t dump_lead_bytes = 48;
inline constexpr std::int64_t dump_head_bytes = dump_lead_bytes + record_title_offset;
// A gap that is dumped lies below the starting gap, so a dump is never longer than this.
inline constexpr std::size_t longest_dump = dump_head_bytes + initial_shortest_gap - 1;

// The contents of the two dump files of the shortest record. The raw dump holds the 48 bytes
// before the short record, the record and the first 4 bytes of its successor as stored; the
// masked dump holds the same with every byte from the record's fifth on XOR its key. Both have
// room for the longest dump, so that making them allocates nothing.
struct ShortestDump {
  enum class Status {
    done,
    // The dump would start before byte 0 (no gap of the run fell below the starting gap, or
    // the short record lies in the first 48 bytes): there are no bytes.
    before_start,
    // Reading the song data failed; `error` holds the errno.
    read_error,
  };
  Status status = Status::done;
  int error = 0;
  std::size_t length = 0;
  std::array<std::uint8_t, longest_dump> raw;
  std::array<std::uint8_t, longest_dump> masked;

  std::span<const std::uint8_t> raw_bytes() const { return {raw.data(), length}; }
  std::span<const std::uint8_t> masked_bytes() const { return {masked.data(), length}; }
};

// Fills `dump` with the bytes of `shortest`'s dump; bytes past the end of the data are 0xFF.
void make_shortest_dump(const ShortestRecord& shortest, ByteSource& source, ShortestDump& dump);

}  // namespace songdata
