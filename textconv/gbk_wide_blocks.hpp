// GBK rows converted sixteen bytes at a time on machines with AVX2 (wide_simd.hpp), whatever
// the mix of ASCII and two-byte codes in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "textconv/wide_simd.hpp"

namespace textconv::detail {

// Where a conversion of blocks stopped: the next byte of the row, the next byte of the output,
// and whether it met a unit 0 (when asked to stop there), which ends the output before it.
struct WideBlocksEnd {
  const std::uint8_t* next;
  std::uint8_t* out;
  bool met_zero_unit;
};

#if defined(SONGTITLES_WIDE_SIMD)
// Converts the row from `next` on in blocks of sixteen bytes while at least seventeen bytes
// are left, so that a code may start at the block's last byte and every byte has one after
// it: the rule for the row's last byte is never met here. `next` must start a character;
// where the blocks end does too. The output is written as the code-by-code conversion writes
// it, with stores that may reach 32 bytes past the units of a block: within the row's capacity,
// two bytes for each byte of the row. With stop_at_zero the conversion ends before the first
// unit 0.
WideBlocksEnd put_wide_gbk_blocks(const std::uint8_t* next, const std::uint8_t* end,
                                  std::uint8_t* out, bool stop_at_zero) noexcept;

// Converts the rest of a row of 16 bytes or more, 1 to 16 bytes from `next` on, as one block,
// and returns the end of its units: with stop_at_zero those before the first unit 0, if any.
// The stores reach no further than the end unit's place after the units.
inline constexpr std::size_t wide_block_bytes = 16;
std::uint8_t* put_wide_gbk_last_block(const std::uint8_t* next, const std::uint8_t* end,
                                      std::uint8_t* out, bool stop_at_zero) noexcept;

// Widens the printable bytes from `next` on to units, 32 at a time while 32 bytes are left,
// into `out`, which has room for two bytes for each byte of the row from `next` on. Stops
// before the first byte that is not printable, or where fewer than 32 bytes are left; says
// which.
struct WideRunEnd {
  const std::uint8_t* next;
  std::uint8_t* out;
  bool met_other_byte;
};
WideRunEnd put_wide_printable_run(const std::uint8_t* next, const std::uint8_t* end,
                                  std::uint8_t* out) noexcept;

// The characters of the whole row, in order, as GbkCharacters (utf8_encoding.hpp) names them,
// into `out`, which holds one index for each byte of the row; returns how many. A code
// without a character and the byte 0 are named like any other, and end the text in
// GbkCharacters' table.
std::size_t put_gbk_character_indices(std::span<const std::uint8_t> row,
                                      std::uint16_t* out) noexcept;
#endif

}  // namespace textconv::detail
