/*
 * Converts between the fields of an index entry and the byte location they stand for. One
 * direction sums the weighted fields; the other splits a location back, filling the largest field
 * first. A third function rounds a position up to a location on the same grid of steps.
 */
#include "tools/songfile/record_location.hpp"

#include <algorithm>
#include <limits>

namespace songfile {

namespace {

constexpr std::int64_t largest_field = std::numeric_limits<std::uint8_t>::max();
constexpr std::int64_t largest_unit = std::numeric_limits<std::uint16_t>::max() & ~unit_flag_bit;

}  // namespace

std::int64_t location_of(std::uint8_t block, std::uint8_t page, std::uint16_t unit) {
  // The flag bit is not part of the distance, so setting it leaves the location unchanged.
  const std::int64_t even_unit = unit & ~unit_flag_bit;
  const std::int64_t units = block * units_per_block + page * units_per_page + even_unit;
  return units * bytes_per_unit + first_record_location;
}

std::optional<EntryFields> entry_for_location(std::int64_t location) {
  const std::int64_t distance = location - first_record_location;
  if (distance < 0 || distance % location_step != 0) return std::nullopt;
  const std::int64_t units = distance / bytes_per_unit;
  // Whatever a full field cannot hold passes to the next: a quotient of 300 gives block 255 and
  // leaves 45 blocks' worth of units to page and unit. Only when the unit overflows as well is
  // there no entry.
  const std::int64_t block = std::min(units / units_per_block, largest_field);
  const std::int64_t in_block = units - block * units_per_block;
  const std::int64_t page = std::min(in_block / units_per_page, largest_field);
  const std::int64_t unit = in_block - page * units_per_page;
  if (unit > largest_unit) return std::nullopt;
  return EntryFields{static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(page),
                     static_cast<std::uint16_t>(unit)};
}

std::int64_t first_location_from(std::int64_t position) {
  if (position <= first_record_location) return first_record_location;
  // Adding one less than a step before dividing rounds up: a distance of 1 gives one step, and a
  // distance of exactly one step also stays at one.
  const std::int64_t steps = (position - first_record_location + location_step - 1) / location_step;
  return first_record_location + steps * location_step;
}

}  // namespace songfile
