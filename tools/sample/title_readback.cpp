/*
 * Checks stored title bytes by running the tool's own conversion on them and comparing the result
 * with code units built here directly from the title. The expected bytes are plain byte pairs for
 * mode E and UTF-16LE for the other modes, closed by a zero end unit in both cases. The comparison
 * is exact, so padding and end unit must match too.
 */
#include "tools/sample/title_readback.hpp"

#include "tools/sample/utf8_text.hpp"

namespace sample {

namespace {

constexpr int bits_per_byte = 8;
constexpr unsigned low_byte_mask = 0xFF;

std::uint8_t as_byte(unsigned value) {
  return static_cast<std::uint8_t>(value & low_byte_mask);
}

void put_end_unit(Bytes& units) {
  units.insert(units.end(), textconv::end_unit_bytes, 0);
}

// Mode E pairs the title's bytes as they are, completing an odd last pair with a zero byte.
Bytes plain_code_units(std::u32string_view title) {
  Bytes units;
  for (const char32_t code_point : title) units.push_back(as_byte(code_point));
  // The pad goes in before the end unit, so that the end unit starts on a whole unit.
  if (units.size() % textconv::code_unit_bytes != 0) {
    units.insert(units.end(), textconv::plain_pad_bytes, 0);
  }
  put_end_unit(units);
  return units;
}

Bytes utf16le_code_units(std::u32string_view title) {
  Bytes units;
  for (const char16_t unit : to_utf16(title)) {
    // Low byte first: U+4E2D gives 2D 4E.
    units.push_back(as_byte(unit));
    units.push_back(as_byte(unsigned{unit} >> bits_per_byte));
  }
  put_end_unit(units);
  return units;
}

Bytes expected_code_units(std::u32string_view title, textconv::LanguageMode mode) {
  if (mode == textconv::LanguageMode::E) return plain_code_units(title);
  return utf16le_code_units(title);
}

}  // namespace

bool reads_back_as(const Bytes& stored, std::u32string_view title, textconv::LanguageMode mode) {
  return textconv::convert_title(stored, mode) == expected_code_units(title, mode);
}

}  // namespace sample
