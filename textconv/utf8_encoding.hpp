// Titles to UTF-8: from the UTF-16 code units of the GBK and Vietnamese conversions, and from
// the 8-bit text of mode E read as ISO 8859-1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "textconv/tables/gbk_to_unicode.hpp"

namespace textconv {

// A code unit takes at most three bytes of UTF-8; a surrogate pair, two units, takes four.
inline constexpr std::size_t utf8_bytes_per_unit = 3;
// A byte of ISO 8859-1 takes at most two.
inline constexpr std::size_t utf8_bytes_per_latin1_byte = 2;
// A character is stored in one four-byte store, which may run past it: the output keeps this
// much room after the bytes of the text.
inline constexpr std::size_t utf8_slack_bytes = 3;

// The ASCII characters that a text format may have to write otherwise than as they are: the
// controls, the double quote, the comma and the backslash (CSV quotes a field for its commas,
// double quotes, CR and LF; TSV and JSON escape backslashes, tabs, CR and LF, and JSON double
// quotes and every control). A text of none of them is plain: every format takes it as it is.
inline constexpr bool is_field_special(char32_t c) noexcept {
  constexpr char32_t last_control = 0x1F;
  return c <= last_control || c == U'"' || c == U',' || c == U'\\';
}

// The bytes of a text encoded through a table of packed characters, and whether all its
// characters are plain (none is_field_special).
struct PackedText {
  std::size_t size = 0;
  bool plain = false;
};

// Encodes the UTF-16 code units in `units`, two bytes each, low byte first, up to the first
// zero unit or the end, into `out`, which holds utf8_bytes_per_unit bytes for each unit and
// utf8_slack_bytes more.
// Returns the bytes written. A high surrogate followed by a low one becomes their
// supplementary character; any other surrogate, which no conversion table produces, becomes
// U+FFFD.
std::size_t utf16le_to_utf8(std::span<const std::uint8_t> units, std::uint8_t* out) noexcept;

// Each byte of `text` as the character of the same value, into `out`, which holds
// utf8_bytes_per_latin1_byte bytes for each byte of text and utf8_slack_bytes more. Returns the
// bytes written.
std::size_t latin1_to_utf8(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;

// UTF-8 for a text in which each byte stands for one code unit on its own, through a table
// of the 256 byte values: one table read and one store per byte.
class ByteCharacters {
 public:
  static constexpr std::size_t byte_values = 256;

  // `units[b]` is the code unit of byte b; a byte whose unit is 0 ends the text. A surrogate
  // unit stands alone here and becomes U+FFFD.
  explicit ByteCharacters(const std::array<char16_t, byte_values>& units) noexcept;

  // Encodes `text` up to its end or its first byte of unit 0 into `out`, which holds
  // utf8_bytes_per_unit bytes for each byte of text and utf8_slack_bytes more.
  PackedText encode(std::span<const std::uint8_t> text, std::uint8_t* out) const noexcept;

 private:
  std::array<std::uint32_t, byte_values> packed_;
};

// UTF-8 for the characters of a GBK row as its wide conversion names them (gbk_wide_blocks.hpp):
// a code by its slot, a character that is its own byte by first_byte_character plus the byte.
// Slots without a character and the byte 0 end the text.
class GbkCharacters {
 public:
  static constexpr std::size_t first_byte_character = gbk_table_size;
  static constexpr std::size_t entries = first_byte_character + ByteCharacters::byte_values;

  GbkCharacters() noexcept;
  const std::uint32_t* table() const noexcept { return packed_.data(); }

 private:
  std::array<std::uint32_t, entries> packed_{};
};

}  // namespace textconv
