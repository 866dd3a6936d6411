#pragma once

#include <cstdint>
#include <optional>

namespace sample {

// The GBK code (lead byte high, trail byte low) that the title conversion reads as
// `code_point`; the smallest code when several read as it, nullopt when none does.
std::optional<std::uint16_t> gbk_code_of(char32_t code_point);

// The byte of the single-byte Vietnamese letter encoding that the title conversion reads as the
// letter `code_point`: the first of 0x5E-0x60 and then 0x7B-0xFF that does; nullopt when no byte
// does. Bytes the conversion passes through unchanged are not letters and are not looked up here.
std::optional<std::uint8_t> vietnamese_byte_of(char32_t code_point);

// Whether the title conversion reads `byte` through the Vietnamese letter table rather than
// passing it through as itself.
bool is_vietnamese_letter_byte(unsigned byte);

}  // namespace sample
