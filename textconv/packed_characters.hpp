// UTF-8 from a table of packed characters: each entry holds a character's UTF-8 bytes in its
// low three bytes, first byte lowest, their count in its top two bits and packed_present_bit
// below them; an entry of 0 ends the text. Mode V's conversion gives its characters as its bytes,
// and mode C's, on AVX2 machines, as indices into such a table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "textconv/utf8_encoding.hpp"

namespace textconv::detail {

inline constexpr int packed_length_shift = 30;
// Set in every character's entry, below the count: the entries of a group ANDed together keep
// it only when none of them is 0, which costs one instruction an entry where testing each
// costs two.
inline constexpr std::uint32_t packed_present_bit = 1U << 29;
// Set in the entry of every character but the ASCII ones that is_field_special names, in the
// third byte's top bit: a three-byte character's continuation byte always has it, and the
// shorter characters' stores leave that byte behind them, for the next character or the
// output's room. The entries ANDed together keep it when the whole text is plain.
inline constexpr std::uint32_t packed_plain_bit = 0x80'0000;

// Stores the packed character's bytes with one four-byte store, which runs past them into the
// room the output keeps; returns the position after them.
inline std::uint8_t* put_packed(std::uint8_t* out, std::uint32_t character) noexcept {
  constexpr int bits_per_byte = 8;
  const std::size_t length = character >> packed_length_shift;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &character, sizeof character);
  } else {
    for (std::size_t k = 0; k < length; ++k)
      out[k] = static_cast<std::uint8_t>(character >> (bits_per_byte * k));
  }
  return out + length;
}

// Encodes the characters `indices` name in `table`, up to the first whose entry is 0, into
// `out`, which holds three bytes for each index and utf8_slack_bytes more.
PackedText put_packed_characters(std::span<const std::uint8_t> indices, const std::uint32_t* table,
                                 std::uint8_t* out) noexcept;
PackedText put_packed_characters(std::span<const std::uint16_t> indices, const std::uint32_t* table,
                                 std::uint8_t* out) noexcept;

}  // namespace textconv::detail
