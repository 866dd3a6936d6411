#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "songdata/byte_source.hpp"
#include "songdata/layout.hpp"

namespace songdata {

// One table entry as read: block, page and unit locate the record (record_location); flag is
// bit 0 of the entry's last byte, which is not part of the unit.
struct IndexEntry {
  std::uint8_t block = 0;
  std::uint8_t page = 0;
  std::uint16_t unit = 0;
  bool flag = false;
};

// The table as loaded: its entries are kept as stored and decoded when a record is looked up,
// since a run looks up 1000 of up to 20300.
struct SongIndex {
  // Only the first entry_count entries are ever read; the rest need no clearing and may hold
  // the bytes that followed the table's terminator.
  std::array<std::uint8_t, index_slot_count * index_entry_size> entries;
  // Entries before the terminator.
  std::int32_t entry_count = 0;
  // Entries read with their flag bit set, the terminator's included.
  std::int32_t flag_count = 0;

  // Record index i uses slot i - 20001.
  static constexpr std::int64_t slot_of(std::int64_t record_index) {
    return record_index - first_indexed_record;
  }
  // True when the record's slot lies before the terminator: its entry is one the table holds.
  bool holds_record(std::int64_t record_index) const {
    const std::int64_t slot = slot_of(record_index);
    return slot >= 0 && slot < entry_count;
  }

  // Slots from the terminator on, and slots outside the table, read as zero entries.
  IndexEntry entry_for_record(std::int64_t record_index) const {
    if (!holds_record(record_index)) return {};
    const std::uint8_t* entry =
        &entries[static_cast<std::size_t>(slot_of(record_index)) * index_entry_size];
    return {entry[0], entry[1], unit_of(entry), (entry[3] & index_flag_bit) != 0};
  }

  // Bytes 2 and 3 big-endian, without the flag bit.
  static std::uint16_t unit_of(const std::uint8_t* entry) {
    constexpr auto unit_low_bits = static_cast<std::uint8_t>(~index_flag_bit);
    return static_cast<std::uint16_t>(entry[2] << bits_per_byte | (entry[3] & unit_low_bits));
  }
};

// Where a record lies: the entry of its slot and the location that entry gives.
struct RecordLocation {
  IndexEntry entry;
  std::int64_t location = 0;
};

// The one way from a record index to its record, for every reader of the product.
inline RecordLocation locate_record(const SongIndex& index, std::int64_t record_index) {
  const IndexEntry entry = index.entry_for_record(record_index);
  return {entry, record_location(entry.block, entry.page, entry.unit)};
}

// Fills `index` from the table: entries up to the first whose block, page and unit are all 0
// (the flag bit does not count), up to 20300 slots, and up to the last entry whose four bytes
// all lie in the data. Returns 0, or the errno of a failed read.
int load_song_index(ByteSource& source, SongIndex& index);

}  // namespace songdata
