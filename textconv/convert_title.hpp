#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace textconv {

// The run's language mode: GBK text (C), 8-bit text passed through (E) or the single-byte
// Vietnamese letter encoding (V). Any other value converts as E.
enum class LanguageMode : char { C = 'C', E = 'E', V = 'V' };

// Code units are two bytes each; the sequence ends with a unit of two zero bytes.
inline constexpr std::size_t code_unit_bytes = 2;
inline constexpr std::size_t end_unit_bytes = code_unit_bytes;
// Mode E pairs the row's bytes; an odd count gets one zero byte to complete its last pair.
inline constexpr std::size_t plain_pad_bytes = 1;

// Largest number of bytes convert_title can produce for a row of row_length bytes, end unit
// included: 2n+2 for C and V, n+3 for E (and for any other value). Saturates rather than wrapping
// around.
constexpr std::size_t code_units_capacity(std::size_t row_length, LanguageMode mode) noexcept {
  constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
  switch (mode) {
    case LanguageMode::C:
    case LanguageMode::V:
      return row_length > (most - end_unit_bytes) / code_unit_bytes
                 ? most
                 : row_length * code_unit_bytes + end_unit_bytes;
    default:
      return row_length > most - plain_pad_bytes - end_unit_bytes
                 ? most
                 : row_length + plain_pad_bytes + end_unit_bytes;
  }
}

// Converts row into out. out must hold at least code_units_capacity(row.size(), mode) bytes;
// returns the number of bytes written, end unit included. If out is too small it writes nothing
// and returns 0.
std::size_t convert_title_into(std::span<const std::uint8_t> row, LanguageMode mode,
                               std::span<std::uint8_t> out) noexcept;

// The code units that a title list row shows of `row`: those convert_title_into gives before
// its first unit of two zero bytes, which ends the row (the end unit, or a code without a
// character). out must hold code_units_capacity(row.size(), mode) bytes, which the conversion
// may use beyond the bytes it returns; returns the number of bytes of those units.
std::size_t convert_title_units(std::span<const std::uint8_t> row, LanguageMode mode,
                                std::uint8_t* out) noexcept;

// convert_title_into's conversion into a vector sized to the result.
std::vector<std::uint8_t> convert_title(std::span<const std::uint8_t> row, LanguageMode mode);

}  // namespace textconv
