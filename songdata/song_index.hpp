#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "songdata/byte_source.hpp"
#include "songdata/output_file.hpp"

namespace songdata {

// The index table starts at this byte of the song data file; it has no header or count.
inline constexpr std::uint64_t index_table_offset = 3364;
inline constexpr std::size_t index_entry_size = 4;
// Room for the table in memory, terminator included; loading stops when it is full.
inline constexpr std::size_t index_slot_count = 20300;
// Slot 0 of the table belongs to this record index.
inline constexpr std::int32_t first_indexed_record = 20001;

// One table entry: bytes block, page, unit high byte, unit low byte whose bit 0 is a flag.
struct IndexEntry {
  std::uint8_t block = 0;
  std::uint8_t page = 0;
  std::uint16_t unit = 0;
};

// The table as loaded: its entries are kept as stored and decoded when a record is looked up,
// since a run looks up 1000 of up to 20300.
struct SongIndex {
  // Only the first entry_count entries are ever read; the rest need no clearing.
  std::array<std::uint8_t, index_slot_count * index_entry_size> entries;
  std::int32_t entry_count = 0;
  std::int32_t flag_count = 0;

  // Record index i uses slot i - 20001. Slots from the terminator on, and slots outside the
  // table, read as zero entries.
  IndexEntry entry_for_record(std::int32_t record_index) const {
    const std::int64_t slot = std::int64_t{record_index} - first_indexed_record;
    if (slot < 0 || slot >= entry_count) return {};
    const std::uint8_t* entry = &entries[static_cast<std::size_t>(slot) * index_entry_size];
    return {entry[0], entry[1], unit_of(entry)};
  }

  // Bytes 2 and 3 big-endian, without the flag bit.
  static std::uint16_t unit_of(const std::uint8_t* entry) {
    return static_cast<std::uint16_t>(entry[2] << 8 | (entry[3] & 0xFE));
  }
};

// Fills `index` from the table: entries up to the first whose block, page and unit are all 0
// (the flag bit does not count), up to 20300 slots, and up to the last entry whose four bytes
// all lie in the data. The flags of all entries read, the terminator's included, are counted.
// Returns 0, or the errno of a failed read.
int load_song_index(ByteSource& source, SongIndex& index);

// "%d/ %d records\n" with the flag count and the entry count.
void print_summary_line(OutputFile& out, const SongIndex& index);

}  // namespace songdata
