#include "songdata/record_dump.hpp"

#include <algorithm>
#include <cstring>

namespace songdata {

void make_shortest_dump(const ShortestRecord& shortest, ByteSource& source, ShortestDump& dump) {
  dump.length = 0;
  dump.error = 0;
  const std::int64_t start = std::int64_t{shortest.offset} - dump_lead_bytes;
  if (start < 0) {
    dump.status = ShortestDump::Status::before_start;
    return;
  }
  // A gap at or above the starting one never becomes the shortest; the cut only guards the
  // arrays against a record that was not made by a run.
  const std::int64_t gap = std::clamp<std::int64_t>(shortest.gap, 0, initial_shortest_gap - 1);
  const auto length = static_cast<std::size_t>(dump_head_bytes + gap);
  const ByteView stored = source.read(static_cast<std::uint64_t>(start), length);
  if (stored.error != 0) {
    dump.status = ShortestDump::Status::read_error;
    dump.error = stored.error;
    return;
  }
  std::fill(dump.raw.begin(), dump.raw.begin() + static_cast<std::ptrdiff_t>(length),
            past_end_byte);
  if (!stored.bytes.empty()) std::memcpy(dump.raw.data(), stored.bytes.data(), stored.bytes.size());
  const std::uint8_t key = dump.raw[dump_lead_bytes];
  std::memcpy(dump.masked.data(), dump.raw.data(), length);
  for (std::size_t p = dump_head_bytes; p < length; ++p) dump.masked[p] ^= key;
  dump.length = length;
  dump.status = ShortestDump::Status::done;
}

}  // namespace songdata
