// The facts of UTF-8 and UTF-16 that the conversions between them share.
#pragma once

#include <cstdint>

namespace textconv::unicode {

// U+FFFD, which stands for a unit or a sequence that is no character.
inline constexpr char32_t replacement_character = 0xFFFD;
inline constexpr char32_t last_single_unit = 0xFFFF;
// A character from U+10000 on takes two UTF-16 units: a high surrogate (D800 to DBFF) carrying
// its upper ten bits above U+10000 and a low one (DC00 to DFFF) carrying the lower ten.
inline constexpr char32_t first_supplementary = 0x10000;
inline constexpr char32_t first_surrogate = 0xD800;
inline constexpr char32_t first_low_surrogate = 0xDC00;
inline constexpr int surrogate_payload_bits = 10;
inline constexpr std::uint32_t surrogate_payload = 0x3FF;
// UTF-8: a continuation byte is 10xxxxxx, six bits of the character; the leads of three and four
// bytes start with 1110 and 11110.
inline constexpr std::uint8_t first_continuation = 0x80;
inline constexpr int continuation_bits = 6;
inline constexpr std::uint32_t continuation_payload = 0x3F;
inline constexpr std::uint8_t first_three_byte_lead = 0xE0;
inline constexpr std::uint8_t first_four_byte_lead = 0xF0;

}  // namespace textconv::unicode
