// The builder's own statement of where index entries and records lie in a song data file. It is
// kept apart from the product's songdata/layout.hpp on purpose: the tests build their files
// with it and check the reader against them, so a slip in either statement of the format shows
// up as a difference between the two instead of being shared by writer and reader.
#pragma once

#include <cstdint>
#include <optional>

namespace songfile {

// Where the index table of four-byte entries starts in a song data file.
inline constexpr std::int64_t index_table_offset = 3364;
inline constexpr std::int64_t index_entry_size = 4;

// A record location is (block × 1152000 + page × 19200 + unit) × 8 + 65574.
inline constexpr std::int64_t units_per_page = 19200;
inline constexpr std::int64_t pages_per_block = 60;
inline constexpr std::int64_t units_per_block = units_per_page * pages_per_block;
inline constexpr std::int64_t bytes_per_unit = 8;
inline constexpr std::int64_t first_record_location = 65574;
// An entry's last bit is its flag, so a unit's bit 0 is never stored and every unit is even.
inline constexpr std::uint16_t unit_flag_bit = 0x0001;
// Units are even, so the locations entries give step by twice the unit size.
inline constexpr std::int64_t location_step = 2 * bytes_per_unit;

struct EntryFields {
  std::uint8_t block;
  std::uint8_t page;
  std::uint16_t unit;
};

// The (block, page, unit) whose record location is `location`; nullopt when no entry gives it
// (below 65574, (location-65574) not a multiple of 16, or beyond the largest entry 255/255/65534).
// Several entries can give one location; this picks the one with the largest block, then the
// largest page.
std::optional<EntryFields> entry_for_location(std::int64_t location);

// The record location of an index entry. The unit's bit 0 is ignored: an entry keeps its flag
// there, so no entry holds an odd unit.
std::int64_t location_of(std::uint8_t block, std::uint8_t page, std::uint16_t unit);

// The first location at or after `position` that an entry can give: 65574 for any position up to
// it, else the next one a whole number of steps from 65574.
std::int64_t first_location_from(std::int64_t position);

}  // namespace songfile
