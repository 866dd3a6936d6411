/*
 * Converts rows of one-byte text to 16-bit units by looking each byte up in a 256-entry table and
 * putting the unit through a CodeUnitWriter over the caller's buffer. The table is built on the
 * first call and shared by both conversions. One puts the unit of every byte, zero units included,
 * and returns what finish() gives; the other stops before the first zero unit and returns what
 * written() gives.
 */
#include <array>
#include <cstddef>

#include "textconv/code_unit_writer.hpp"
#include "textconv/mode_conversions.hpp"
#include "textconv/tables/vietnamese_to_unicode.hpp"

namespace textconv::detail {
namespace {

// Letter bytes and the slots they read; the resulting mapping is told beside the table.
constexpr std::uint8_t first_low_letter = 0x5E;
constexpr std::uint8_t last_low_letter = 0x60;
constexpr std::uint8_t first_high_letter = 0x7B;
constexpr std::uint8_t high_letter_slot_offset = 121;

constexpr std::size_t byte_values = 256;
using UnitsByByte = std::array<std::uint16_t, byte_values>;

std::uint16_t vietnamese_unit(std::uint8_t byte) noexcept {
  if (byte >= first_low_letter && byte <= last_low_letter) {
    return vietnamese_to_unicode[std::size_t{byte} - first_low_letter];
  }
  if (byte >= first_high_letter) {
    // Byte 0x7B (123) reads slot 2, which 0x60 reads too, and 0xFF reads slot 134, so the table
    // needs at least 135 entries.
    return vietnamese_to_unicode[std::size_t{byte} - high_letter_slot_offset];
  }
  return byte;
}

// The unit of every byte value, so that converting a byte is a single table read.
const UnitsByByte& units_by_byte() noexcept {
  static const UnitsByByte units = [] {
    UnitsByByte all{};
    for (std::size_t byte = 0; byte < all.size(); ++byte) {
      all[byte] = vietnamese_unit(static_cast<std::uint8_t>(byte));
    }
    return all;
  }();
  return units;
}

}  // namespace

std::size_t convert_vietnamese_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  const UnitsByByte& units = units_by_byte();
  CodeUnitWriter writer(out);
  for (const std::uint8_t byte : row) {
    writer.put_unit(units[byte]);
  }
  return writer.finish();
}

std::size_t vietnamese_row_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  const UnitsByByte& units = units_by_byte();
  CodeUnitWriter writer(out);
  for (const std::uint8_t byte : row) {
    const std::uint16_t unit = units[byte];
    // Byte 0 maps to itself, so a zero byte in the row ends the text here.
    if (unit == 0) break;
    writer.put_unit(unit);
  }
  return writer.written();
}

}  // namespace textconv::detail
