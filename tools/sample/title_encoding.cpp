#include "tools/sample/title_encoding.hpp"

#include <cstddef>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "songdata/layout.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"
#include "textconv/tables/vietnamese_to_unicode.hpp"

namespace sample {

namespace {

template <typename Code>
using InverseTable = std::unordered_map<char32_t, Code>;

constexpr char32_t first_printable = 0x20;
constexpr char32_t last_printable = 0x7E;
constexpr char32_t delete_character = 0x7F;
constexpr int bits_per_byte = 8;
constexpr unsigned low_byte_mask = 0xFF;
constexpr unsigned byte_values = 256;
constexpr int code_point_digits = 4;

// The letter bytes of the Vietnamese encoding and the table slots the conversion reads for them.
constexpr unsigned first_low_letter = 0x5E;
constexpr unsigned last_low_letter = 0x60;
constexpr unsigned first_high_letter = 0x7B;
constexpr unsigned high_letter_slot_offset = 121;

std::uint8_t as_byte(unsigned value) {
  return static_cast<std::uint8_t>(value & low_byte_mask);
}

// Slots run in code order (lead-major, trail ascending), so keeping the first slot found for a
// code point keeps its smallest code.
InverseTable<std::uint16_t> make_gbk_inverse() {
  InverseTable<std::uint16_t> inverse;
  for (std::size_t slot = 0; slot < textconv::gbk_table_size; ++slot) {
    const std::uint16_t unit = textconv::gbk_to_unicode[slot];
    if (unit == 0) continue;
    const std::size_t lead = textconv::gbk_first_lead + slot / textconv::gbk_trails_per_lead;
    const std::size_t trail = textconv::gbk_first_trail + slot % textconv::gbk_trails_per_lead;
    inverse.try_emplace(unit, static_cast<std::uint16_t>(lead << bits_per_byte | trail));
  }
  return inverse;
}

// The slot of the Vietnamese letter table that `byte` reads; nothing for a byte that the
// conversion passes through as itself.
std::optional<std::size_t> vietnamese_slot_of(unsigned byte) {
  if (byte >= first_low_letter && byte <= last_low_letter) return byte - first_low_letter;
  if (byte >= first_high_letter && byte < byte_values) return byte - high_letter_slot_offset;
  return std::nullopt;
}

// Bytes are tried in ascending order, so a letter that several bytes read gets the first.
InverseTable<std::uint8_t> make_vietnamese_inverse() {
  InverseTable<std::uint8_t> inverse;
  for (unsigned byte = 0; byte < byte_values; ++byte) {
    const std::optional<std::size_t> slot = vietnamese_slot_of(byte);
    if (!slot) continue;
    const std::uint16_t unit = textconv::vietnamese_to_unicode[*slot];
    if (unit != 0) inverse.try_emplace(unit, as_byte(byte));
  }
  return inverse;
}

template <typename Code>
std::optional<Code> look_up(const InverseTable<Code>& inverse, char32_t code_point) {
  const auto found = inverse.find(code_point);
  if (found == inverse.end()) return std::nullopt;
  return found->second;
}

std::string code_point_name(char32_t code_point) {
  std::ostringstream name;
  name << "U+" << std::uppercase << std::hex << std::setfill('0') << std::setw(code_point_digits)
       << static_cast<unsigned long>(code_point);
  return name.str();
}

[[noreturn]] void reject(char32_t code_point, const std::string& why) {
  throw std::invalid_argument("character " + code_point_name(code_point) + " " + why);
}

bool is_control(char32_t code_point) {
  return code_point < first_printable || code_point == delete_character;
}

bool is_printable_ascii(char32_t code_point) {
  return code_point >= first_printable && code_point <= last_printable;
}

void put_gbk(Bytes& stored, char32_t code_point) {
  // The conversion reads every printable byte as itself, so ASCII needs no two-byte code.
  if (is_printable_ascii(code_point)) {
    stored.push_back(as_byte(code_point));
    return;
  }
  static const InverseTable<std::uint16_t> inverse = make_gbk_inverse();
  const std::optional<std::uint16_t> code = look_up(inverse, code_point);
  if (!code) reject(code_point, "has no GBK code");
  stored.push_back(as_byte(unsigned{*code} >> bits_per_byte));
  stored.push_back(as_byte(*code));
}

void put_ascii(Bytes& stored, char32_t code_point) {
  if (!is_printable_ascii(code_point)) reject(code_point, "is not ASCII");
  stored.push_back(as_byte(code_point));
}

void put_vietnamese(Bytes& stored, char32_t code_point) {
  if (is_printable_ascii(code_point)) {
    if (vietnamese_slot_of(code_point)) {
      reject(code_point, "is read as a letter in the Vietnamese encoding");
    }
    stored.push_back(as_byte(code_point));
    return;
  }
  static const InverseTable<std::uint8_t> inverse = make_vietnamese_inverse();
  const std::optional<std::uint8_t> byte = look_up(inverse, code_point);
  if (!byte) reject(code_point, "has no byte in the Vietnamese letter encoding");
  stored.push_back(*byte);
}

void put_character(Bytes& stored, char32_t code_point, textconv::LanguageMode mode) {
  // A control character would break the title's row in the tool's title list.
  if (is_control(code_point)) reject(code_point, "is a control character");
  switch (mode) {
    case textconv::LanguageMode::C:
      put_gbk(stored, code_point);
      return;
    case textconv::LanguageMode::V:
      put_vietnamese(stored, code_point);
      return;
    case textconv::LanguageMode::E:
      put_ascii(stored, code_point);
      return;
  }
  throw std::invalid_argument("unknown language mode");
}

}  // namespace

Bytes encode_title(std::u32string_view title, textconv::LanguageMode mode) {
  Bytes stored;
  for (const char32_t code_point : title) put_character(stored, code_point, mode);
  if (stored.size() > songdata::max_title_length) {
    throw std::invalid_argument("title takes " + std::to_string(stored.size()) +
                                " bytes when stored, more than the " +
                                std::to_string(songdata::max_title_length) + " the tool reads");
  }
  return stored;
}

}  // namespace sample
