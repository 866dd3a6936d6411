#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "textconv/tables/gbk_to_unicode.hpp"

// Where the GBK table departs from what the system's GBK decoder gives. Both the table generator
// and the table's tests take these rules from here.
namespace gbk_table {

// A two-byte code, lead byte in the high byte: 0xC4E3 is the lead byte 0xC4 and the trail 0xE3.
using GbkCode = std::uint16_t;

inline constexpr unsigned bits_per_byte = 8;
inline constexpr GbkCode byte_mask = 0xFF;

constexpr std::uint8_t lead_of(GbkCode code) noexcept {
  return static_cast<std::uint8_t>(code >> bits_per_byte);
}
constexpr std::uint8_t trail_of(GbkCode code) noexcept {
  return static_cast<std::uint8_t>(code & byte_mask);
}

constexpr GbkCode code_of_slot(std::size_t slot) noexcept {
  const std::size_t lead = textconv::gbk_first_lead + slot / textconv::gbk_trails_per_lead;
  const std::size_t trail = textconv::gbk_first_trail + slot % textconv::gbk_trails_per_lead;
  return static_cast<GbkCode>(lead << bits_per_byte | trail);
}

// The slot of a code whose lead and trail bytes lie in the table's range.
constexpr std::size_t slot_of_code(GbkCode code) noexcept {
  return (std::size_t{lead_of(code)} - textconv::gbk_first_lead) * textconv::gbk_trails_per_lead +
         (std::size_t{trail_of(code)} - textconv::gbk_first_trail);
}

// Slots hold 0 for the codes GBK leaves unassigned or to the user, including those for which
// some code page 936 tables give a Private Use Area value.
inline constexpr std::size_t unassigned_slot_count = 2306;
inline constexpr std::size_t non_zero_slot_count = textconv::gbk_table_size - unassigned_slot_count;

// The codes whose lead byte lies in [lead_first, lead_last] and trail byte in
// [trail_first, trail_last].
struct CodeBlock {
  std::uint8_t lead_first;
  std::uint8_t lead_last;
  std::uint8_t trail_first;
  std::uint8_t trail_last;

  constexpr bool contains(GbkCode code) const noexcept {
    const std::uint8_t lead = lead_of(code);
    const std::uint8_t trail = trail_of(code);
    return lead >= lead_first && lead <= lead_last && trail >= trail_first && trail <= trail_last;
  }
};

constexpr CodeBlock codes_of_lead(std::uint8_t lead, std::uint8_t trail_first,
                                  std::uint8_t trail_last) noexcept {
  return {lead, lead, trail_first, trail_last};
}

inline constexpr std::array unassigned_blocks = {
    // Trail bytes 0x7F and 0xFF never end a code.
    CodeBlock{0x81, 0xFE, 0x7F, 0x7F},
    CodeBlock{0x81, 0xFE, 0xFF, 0xFF},
    // The user-defined areas.
    CodeBlock{0xAA, 0xAF, 0xA1, 0xFE},
    CodeBlock{0xF8, 0xFE, 0xA1, 0xFE},
    CodeBlock{0xA1, 0xA7, 0x40, 0xA0},
    // Unassigned codes among the symbols and in the last hanzi row.
    codes_of_lead(0xA2, 0xAB, 0xB0),
    codes_of_lead(0xA2, 0xE3, 0xE4),
    codes_of_lead(0xA2, 0xEF, 0xF0),
    codes_of_lead(0xA2, 0xFD, 0xFE),
    codes_of_lead(0xA4, 0xF4, 0xFE),
    codes_of_lead(0xA5, 0xF7, 0xFE),
    codes_of_lead(0xA6, 0xB9, 0xC0),
    codes_of_lead(0xA6, 0xD9, 0xDF),
    codes_of_lead(0xA6, 0xEC, 0xED),
    codes_of_lead(0xA6, 0xF3, 0xF3),
    codes_of_lead(0xA6, 0xF6, 0xFE),
    codes_of_lead(0xA7, 0xC2, 0xD0),
    codes_of_lead(0xA7, 0xF2, 0xFE),
    codes_of_lead(0xA8, 0x96, 0xA0),
    codes_of_lead(0xA8, 0xC1, 0xC4),
    codes_of_lead(0xA8, 0xEA, 0xFE),
    codes_of_lead(0xA9, 0x58, 0x58),
    codes_of_lead(0xA9, 0x5B, 0x5B),
    codes_of_lead(0xA9, 0x5D, 0x5F),
    codes_of_lead(0xA9, 0x97, 0xA3),
    codes_of_lead(0xA9, 0xF0, 0xFE),
    codes_of_lead(0xD7, 0xFA, 0xFE),
};

// Consecutive codes first..last (one lead byte) that hold consecutive code points from
// first_value on.
struct CodeRun {
  GbkCode first;
  GbkCode last;
  std::uint16_t first_value;

  constexpr bool contains(GbkCode code) const noexcept { return code >= first && code <= last; }
  constexpr std::uint16_t value_of(GbkCode code) const noexcept {
    return static_cast<std::uint16_t>(first_value + (code - first));
  }
};

// Codes that code page 936 maps into the Private Use Area and that many GBK decoders reject.
inline constexpr std::size_t private_use_code_count = 95;
inline constexpr std::array private_use_runs = {
    CodeRun{0xA8BC, 0xA8BC, 0xE7C7}, CodeRun{0xA8BF, 0xA8BF, 0xE7C8},
    CodeRun{0xA989, 0xA995, 0xE7E7}, CodeRun{0xFE50, 0xFE7E, 0xE815},
    CodeRun{0xFE80, 0xFEA0, 0xE844},
};

// The two dashes, held the other way round from code page 936: A1AA is the horizontal bar and
// A844 the em dash.
inline constexpr std::array swapped_codes = {
    CodeRun{0xA1AA, 0xA1AA, 0x2015},
    CodeRun{0xA844, 0xA844, 0x2014},
};

enum class OverrideKind { none, unassigned, private_use, swapped };

// What the table holds for a code in place of the decoder's answer; kind none means the
// decoder's answer stands.
struct Override {
  OverrideKind kind;
  std::uint16_t value;
};

constexpr Override override_for(GbkCode code) noexcept {
  for (CodeBlock block : unassigned_blocks) {
    if (block.contains(code)) {
      return {OverrideKind::unassigned, 0};
    }
  }
  for (CodeRun run : private_use_runs) {
    if (run.contains(code)) {
      return {OverrideKind::private_use, run.value_of(code)};
    }
  }
  for (CodeRun run : swapped_codes) {
    if (run.contains(code)) {
      return {OverrideKind::swapped, run.value_of(code)};
    }
  }
  return {OverrideKind::none, 0};
}

}  // namespace gbk_table
