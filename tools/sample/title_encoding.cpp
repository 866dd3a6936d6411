#include "tools/sample/title_encoding.hpp"

#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/sample/inverse_tables.hpp"

namespace sample {

namespace {

constexpr char32_t first_printable = 0x20;
constexpr char32_t last_printable = 0x7E;
constexpr char32_t delete_character = 0x7F;
constexpr int bits_per_byte = 8;
constexpr unsigned low_byte_mask = 0xFF;
constexpr int code_point_digits = 4;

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

std::uint8_t as_byte(unsigned value) {
  return static_cast<std::uint8_t>(value & low_byte_mask);
}

void put_gbk(Bytes& stored, char32_t code_point) {
  // The conversion reads every printable byte as itself, so ASCII needs no two-byte code.
  if (is_printable_ascii(code_point)) {
    stored.push_back(as_byte(code_point));
    return;
  }
  const std::optional<std::uint16_t> code = gbk_code_of(code_point);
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
    if (is_vietnamese_letter_byte(code_point)) {
      reject(code_point, "is read as a letter in the Vietnamese encoding");
    }
    stored.push_back(as_byte(code_point));
    return;
  }
  const std::optional<std::uint8_t> byte = vietnamese_byte_of(code_point);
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
  if (stored.size() > longest_stored_title) {
    throw std::invalid_argument("title takes " + std::to_string(stored.size()) +
                                " bytes when stored, more than the " +
                                std::to_string(longest_stored_title) + " the tool reads");
  }
  return stored;
}

}  // namespace sample
