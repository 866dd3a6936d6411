// The byte-by-byte rules of the GBK conversion, which every way of converting a row follows:
// which bytes are printable, and which slot of the table two bytes name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "textconv/tables/gbk_to_unicode.hpp"

namespace textconv::detail {

// The printable characters of the C locale; every byte from 0x80 up is not printable.
inline constexpr std::uint8_t first_printable = 0x20;
inline constexpr std::uint8_t last_printable = 0x7E;

constexpr bool is_printable(std::uint8_t byte) noexcept {
  return byte >= first_printable && byte <= last_printable;
}

// Only the combined slot number is range-checked, never the two bytes on their own: a lead byte
// followed by a byte below the first trail lands in the previous lead byte's row, and a lead byte
// outside 0x81-0xFE can still land inside the table.
constexpr std::ptrdiff_t gbk_slot_formula(std::uint8_t lead, std::uint8_t trail) noexcept {
  return (std::ptrdiff_t{lead} - gbk_first_lead) * std::ptrdiff_t{gbk_trails_per_lead} +
         (std::ptrdiff_t{trail} - gbk_first_trail);
}

// The formula's lead byte part for every byte value, so that a code costs one table read and
// one addition before its slot is known.
inline constexpr std::array<std::int32_t, 256> gbk_row_starts = [] {
  std::array<std::int32_t, 256> starts{};
  for (std::size_t lead = 0; lead < starts.size(); ++lead)
    starts[lead] = static_cast<std::int32_t>(gbk_slot_formula(static_cast<std::uint8_t>(lead), 0));
  return starts;
}();

constexpr std::ptrdiff_t gbk_slot(std::uint8_t lead, std::uint8_t trail) noexcept {
  return std::ptrdiff_t{gbk_row_starts[lead]} + trail;
}

constexpr bool is_gbk_slot(std::ptrdiff_t slot) noexcept {
  return slot >= 0 && slot < std::ptrdiff_t{gbk_table_size};
}

}  // namespace textconv::detail
