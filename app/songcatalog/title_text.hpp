#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/songcatalog/utf8_encoding.hpp"
#include "songdata/layout.hpp"
#include "textconv/convert_title.hpp"

namespace songcatalog {

// A title as UTF-8, showing what songtitles' title list shows for it: in modes C and V the
// code units of its conversion up to the first zero unit, in mode E its bytes as ISO 8859-1.
// The row prefix "NNNNN " of a title list row is printable ASCII, which every mode converts
// byte by byte, so converting the title alone gives the same units.
class TitleText {
 public:
  TitleText();

  // The text stays valid until the next call, and as long as `title` does.
  std::span<const std::uint8_t> encode(std::span<const std::uint8_t> title,
                                       textconv::LanguageMode mode);

 private:
  static constexpr std::size_t longest_title = songdata::max_title_length;

  std::span<const std::uint8_t> encode_gbk(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> encode_vietnamese(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> encode_latin1(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> encode_units(std::span<const std::uint8_t> title,
                                             textconv::LanguageMode mode);

  // Mode V converts each byte on its own: the conversion of every byte value, once.
  ByteCharacters vietnamese_;
  bool vietnamese_bytewise_ = false;
  std::array<std::uint8_t, textconv::code_units_capacity(longest_title, textconv::LanguageMode::C)>
      units_;
  // Room for every unit the conversion can give, the end unit included.
  std::array<std::uint8_t, utf8_bytes_per_unit*(longest_title + 1) + utf8_slack_bytes> utf8_;
};

}  // namespace songcatalog
