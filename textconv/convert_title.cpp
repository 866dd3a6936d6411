/*
 * Chooses the row conversion for a language mode; the three entry points differ in who answers for
 * the output's size: a check, the caller, or a vector allocated here.
 */
#include "textconv/convert_title.hpp"

#include "textconv/mode_conversions.hpp"

namespace textconv {

std::size_t convert_title_into(std::span<const std::uint8_t> row, LanguageMode mode,
                               std::span<std::uint8_t> out) noexcept {
  // The row conversions take only a pointer, so the size must be settled first: three bytes need 8
  // in mode C, 6 in mode E.
  if (out.size() < code_units_capacity(row.size(), mode)) {
    return 0;
  }
  switch (mode) {
    case LanguageMode::C:
      return detail::convert_gbk_row(row, out.data());
    case LanguageMode::V:
      return detail::convert_vietnamese_row(row, out.data());
    default:
      return detail::copy_plain_row(row, out.data());
  }
}

std::size_t convert_title_units(std::span<const std::uint8_t> row, LanguageMode mode,
                                std::uint8_t* out) noexcept {
  switch (mode) {
    case LanguageMode::C:
      return detail::gbk_row_units(row, out);
    case LanguageMode::V:
      return detail::vietnamese_row_units(row, out);
    default:
      return detail::plain_row_units(row, out);
  }
}

std::vector<std::uint8_t> convert_title(std::span<const std::uint8_t> row, LanguageMode mode) {
  // Allocating the full capacity means the size check passes; the resize then only shrinks.
  std::vector<std::uint8_t> units(code_units_capacity(row.size(), mode));
  units.resize(convert_title_into(row, mode, units));
  return units;
}

}  // namespace textconv
