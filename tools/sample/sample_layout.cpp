#include "tools/sample/sample_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sample {

namespace {

using songfile::first_record_location;

// A record is its key, three bytes the tool does not read, the masked title and the key again.
constexpr std::int64_t record_header_bytes = 4;
constexpr std::int64_t title_end_bytes = 1;
// Free bytes after a record before the next may start.
constexpr std::int64_t record_room = 8;
// Units are even and count 8 bytes each, so entries reach every 16th byte from the first
// record location on.
constexpr std::int64_t location_step = 16;

// Keys walk through all 256 byte values, as the multiplier is odd.
constexpr std::size_t key_multiplier = 0x9D;
constexpr std::size_t key_offset = 0x5A;
constexpr std::size_t key_mask = 0xFF;
constexpr std::uint8_t zero_entry_key = 0xA5;

std::int64_t first_location_from(std::int64_t position) {
  if (position <= first_record_location) return first_record_location;
  const std::int64_t steps = (position - first_record_location + location_step - 1) / location_step;
  return first_record_location + steps * location_step;
}

std::int64_t location_after(std::int64_t location, std::size_t title_bytes) {
  const auto record_bytes =
      record_header_bytes + static_cast<std::int64_t>(title_bytes) + title_end_bytes;
  return first_location_from(location + record_bytes + record_room);
}

std::uint8_t key_for_slot(std::size_t slot) {
  return static_cast<std::uint8_t>((slot * key_multiplier + key_offset) & key_mask);
}

std::string_view as_text(const Bytes& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

songfile::EntryFields entry_for(std::int64_t location) {
  const std::optional<songfile::EntryFields> fields = songfile::entry_for_location(location);
  if (!fields) {
    throw std::runtime_error("no index entry reaches record location " + std::to_string(location));
  }
  return *fields;
}

}  // namespace

songfile::SongFileBuilder sample_song_file(const std::vector<Bytes>& titles_by_slot) {
  songfile::SongFileBuilder file;
  const auto table_entries = static_cast<std::int64_t>(titles_by_slot.size()) + 1;
  const std::int64_t table_end =
      songfile::index_table_offset + table_entries * songfile::index_entry_size;
  std::int64_t location = first_location_from(table_end);
  // A zero entry, as the slots past the table read, gives the first record location; an empty
  // record there shows those rows as empty titles.
  if (location == first_record_location) {
    file.record(location, zero_entry_key, "");
    location = location_after(location, 0);
  }
  for (std::size_t slot = 0; slot < titles_by_slot.size(); ++slot) {
    const Bytes& title = titles_by_slot[slot];
    const songfile::EntryFields fields = entry_for(location);
    file.entry(fields.block, fields.page, fields.unit);
    file.record(location, key_for_slot(slot), as_text(title));
    location = location_after(location, title.size());
  }
  file.terminator();
  return file;
}

}  // namespace sample
