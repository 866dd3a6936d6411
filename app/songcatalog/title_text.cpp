#include "app/songcatalog/title_text.hpp"

namespace songcatalog {

std::span<const std::uint8_t> TitleText::encode(std::span<const std::uint8_t> title,
                                                textconv::LanguageMode mode) {
  static_assert(utf8_bytes_per_latin1_byte * longest_title <= std::tuple_size_v<decltype(utf8_)>);
  if (title.size() > longest_title) title = title.first(longest_title);
  std::size_t length = 0;
  if (mode == textconv::LanguageMode::C || mode == textconv::LanguageMode::V) {
    const std::size_t size = textconv::convert_title_into(title, mode, units_);
    length = utf16le_to_utf8(std::span(units_).first(size), utf8_.data());
  } else {
    length = latin1_to_utf8(title, utf8_.data());
  }
  return std::span(utf8_).first(length);
}

}  // namespace songcatalog
