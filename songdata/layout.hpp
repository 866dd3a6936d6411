// The layout of a song data file, written down once for every reader in the product.
//
// From a song number to its title:
//   - The song number lies in one of four ranges (song_ranges); the range gives the language
//     mode its titles are stored in and the record index of its first song. Song number N of a
//     range has the record index first_record + (N - first_song).
//   - Record index i uses slot i - 20001 of the index table, which starts at byte 3364 and holds
//     four-byte entries (block, page, unit) up to a terminator entry.
//   - The entry gives the record location (record_location); the record there holds the key
//     byte, three unused bytes and the title masked under the key.
//
// "Unit" means two things in this project: in an index entry, a unit is 8 bytes of the record
// area (record_location); in a title list, a code unit is two bytes of UTF-16.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "textconv/convert_title.hpp"

namespace songdata {

// Bits of an entry's bytes: the unit's high byte comes first.
inline constexpr int bits_per_byte = 8;

// The index table starts at this byte; it has no header or count.
inline constexpr std::uint64_t index_table_offset = 3364;
// Bytes block, page, unit high byte, unit low byte whose bit 0 is the entry's flag.
inline constexpr std::size_t index_entry_size = 4;
inline constexpr std::uint8_t index_flag_bit = 0x01;
// Room for the table in memory, terminator included; a reader stops when it is full.
inline constexpr std::size_t index_slot_count = 20300;
// Slot 0 of the table belongs to this record index.
inline constexpr std::int32_t first_indexed_record = 20001;

// A block holds 60 pages of 19200 index units of 8 bytes each, counted from byte 0x10026.
inline constexpr std::int64_t units_per_page = 19200;
inline constexpr std::int64_t pages_per_block = 60;
inline constexpr std::int64_t units_per_block = pages_per_block * units_per_page;
inline constexpr std::int64_t index_unit_size = 8;
inline constexpr std::int64_t first_record_byte = 0x10026;

// (block × 1152000 + page × 19200 + unit) × 8 + 65574. A zero entry gives 65574; the largest
// entry (255, 255, 65534) gives 2,389,837,846.
constexpr std::int64_t record_location(std::uint8_t block, std::uint8_t page, std::uint16_t unit) {
  return (block * units_per_block + page * units_per_page + unit) * index_unit_size +
         first_record_byte;
}

// A record: the key byte, three bytes the titles do not use, then the title, each byte XOR the
// key, ended by a byte equal to the key.
inline constexpr std::size_t record_title_offset = 4;
// Readers cut a title that does not end within this many bytes.
inline constexpr std::size_t max_title_length = 255;
// Reads at or past the end of the file yield this byte.
inline constexpr std::uint8_t past_end_byte = 0xFF;

// A range of song numbers stored in one language mode; its first song has the record index
// first_record, and the numbers after it follow on consecutive record indexes.
struct SongRange {
  std::int32_t first_song;
  std::int32_t last_song;
  textconv::LanguageMode mode;
  std::int32_t first_record;

  constexpr bool holds(std::int32_t song) const { return song >= first_song && song <= last_song; }
  // The record index of song number `song` of this range. A run's later rows go on counting
  // past the range's last song, so `song` may lie beyond it.
  constexpr std::int64_t record_of(std::int64_t song) const {
    return first_record + (song - first_song);
  }
};

// The ranges in ascending order of song number; they lie at index slots 0, 7939, 14582 and
// 13642.
inline constexpr std::array<SongRange, 4> song_ranges{{
    {20001, 27939, textconv::LanguageMode::C, 20001},
    {30001, 33642, textconv::LanguageMode::E, 27940},
    {50001, 59999, textconv::LanguageMode::V, 34583},
    {70001, 79999, textconv::LanguageMode::C, 33643},
}};

struct SongClass {
  textconv::LanguageMode mode;
  std::int32_t record_index;
};

// The mode and record index of `song_number`; nothing when it lies in no range.
constexpr std::optional<SongClass> classify_song_number(std::int32_t song_number) {
  for (const SongRange& range : song_ranges) {
    if (range.holds(song_number))
      return SongClass{range.mode, static_cast<std::int32_t>(range.record_of(song_number))};
  }
  return std::nullopt;
}

}  // namespace songdata
