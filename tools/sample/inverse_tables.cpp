/*
 * Answers which stored code or byte reads as a given code point by turning the decoding tables of
 * textconv around. Each table is walked once in ascending code order into a hash map that keeps
 * the first entry for a code point, and later lookups only search that map. Walking in another
 * order would change which code wins among duplicates.
 */
#include "tools/sample/inverse_tables.hpp"

#include <cstddef>
#include <unordered_map>

#include "textconv/tables/gbk_to_unicode.hpp"
#include "textconv/tables/vietnamese_to_unicode.hpp"

namespace sample {

namespace {

template <typename Code>
using InverseTable = std::unordered_map<char32_t, Code>;

constexpr int bits_per_byte = 8;

// The letter bytes of the Vietnamese encoding and the table slots they read.
constexpr unsigned first_low_letter = 0x5E;
constexpr unsigned last_low_letter = 0x60;
constexpr unsigned first_high_letter = 0x7B;
constexpr unsigned last_high_letter = 0xFF;
// Byte 0x7B (123) gives slot 2, which 0x60 reads as well, and 0xFF (255) gives slot 134.
constexpr unsigned high_letter_slot_offset = 121;

// Slots run in code order (lead-major, trail ascending), so keeping the first slot found for a
// code point keeps its smallest code.
InverseTable<std::uint16_t> make_gbk_inverse() {
  InverseTable<std::uint16_t> inverse;
  for (std::size_t slot = 0; slot < textconv::gbk_table_size; ++slot) {
    const std::uint16_t unit = textconv::gbk_to_unicode[slot];
    // Zero marks a slot without a character; skipping it keeps U+0000 out of the map.
    if (unit == 0) continue;
    // Undoes the slot numbering: the quotient picks the lead and the remainder the trail, so slot
    // gbk_trails_per_lead is the second lead with the first trail.
    const std::size_t lead = textconv::gbk_first_lead + slot / textconv::gbk_trails_per_lead;
    const std::size_t trail = textconv::gbk_first_trail + slot % textconv::gbk_trails_per_lead;
    inverse.try_emplace(unit, static_cast<std::uint16_t>(lead << bits_per_byte | trail));
  }
  return inverse;
}

void add_vietnamese_letter(InverseTable<std::uint8_t>& inverse, unsigned byte, std::size_t slot) {
  const std::uint16_t unit = textconv::vietnamese_to_unicode[slot];
  if (unit != 0) inverse.try_emplace(unit, static_cast<std::uint8_t>(byte));
}

InverseTable<std::uint8_t> make_vietnamese_inverse() {
  InverseTable<std::uint8_t> inverse;
  // The low range goes first, so the letter in slot 2 is given byte 0x60 and not 0x7B.
  for (unsigned byte = first_low_letter; byte <= last_low_letter; ++byte) {
    add_vietnamese_letter(inverse, byte, byte - first_low_letter);
  }
  for (unsigned byte = first_high_letter; byte <= last_high_letter; ++byte) {
    add_vietnamese_letter(inverse, byte, byte - high_letter_slot_offset);
  }
  return inverse;
}

template <typename Code>
std::optional<Code> look_up(const InverseTable<Code>& inverse, char32_t code_point) {
  const auto found = inverse.find(code_point);
  if (found == inverse.end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::optional<std::uint16_t> gbk_code_of(char32_t code_point) {
  // Built on the first call and kept until the program ends; initialization of a local static runs
  // once even with several threads.
  static const InverseTable<std::uint16_t> inverse = make_gbk_inverse();
  return look_up(inverse, code_point);
}

// Must cover the same ranges as make_vietnamese_inverse; 0x61 to 0x7A lie between them and give
// false, as does a value above 0xFF.
bool is_vietnamese_letter_byte(unsigned byte) {
  return (byte >= first_low_letter && byte <= last_low_letter) ||
         (byte >= first_high_letter && byte <= last_high_letter);
}

std::optional<std::uint8_t> vietnamese_byte_of(char32_t code_point) {
  static const InverseTable<std::uint8_t> inverse = make_vietnamese_inverse();
  return look_up(inverse, code_point);
}

}  // namespace sample
