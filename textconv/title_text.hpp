#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "textconv/convert_title.hpp"
#include "textconv/simd.hpp"
#include "textconv/utf8_encoding.hpp"

namespace textconv {

// A title as UTF-8, showing what songtitles' title list shows for it: in modes C and V the
// code units of its conversion up to the first zero unit, in mode E its bytes as ISO 8859-1.
// The row prefix "NNNNN " of a title list row is printable ASCII, which every mode converts
// byte by byte, so converting the title alone gives the same units.
class TitleText {
 public:
  TitleText();

  // The text stays valid until the next call, and as long as `title` does.
  std::span<const std::uint8_t> encode(std::span<const std::uint8_t> title, LanguageMode mode);
  // True when the last text is known to be plain (no character is_field_special); false when
  // it holds such a character or was not looked at for them.
  bool plain() const noexcept { return plain_; }

 private:
  // The longest title a song data file holds; longer titles are cut to it.
  static constexpr std::size_t longest_title = 255;

  std::span<const std::uint8_t> encode_gbk(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> encode_vietnamese(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> encode_latin1(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> encode_units(std::span<const std::uint8_t> title,
                                             LanguageMode mode);
  // The UTF-8 that a table of packed characters wrote, and whether it is plain.
  std::span<const std::uint8_t> packed_text(PackedText text);

  // Mode V converts each byte on its own, and none of its letters is a surrogate: the
  // conversion of every byte value, once.
  ByteCharacters vietnamese_;
  std::array<std::uint8_t, textconv::code_units_capacity(longest_title, LanguageMode::C)> units_;
#if defined(SONGTITLES_WIDE_SIMD)
  // The characters of a GBK title as GbkCharacters names them, where the machine finds them so.
  std::array<std::uint16_t, longest_title> gbk_characters_;
#endif
  bool plain_ = false;
  // Room for every unit the conversion can give, the end unit included.
  std::array<std::uint8_t, utf8_bytes_per_unit*(longest_title + 1) + utf8_slack_bytes> utf8_;
};

}  // namespace textconv
