#pragma once

#include <string>
#include <string_view>

namespace sample {

// The code points of UTF-8 text. Throws std::invalid_argument for text that is not UTF-8: a
// stray or missing continuation byte, an overlong form, a surrogate or a value above U+10FFFF.
std::u32string decode_utf8(std::string_view text);

// The UTF-16 code units of code points; those above U+FFFF become surrogate pairs.
std::u16string to_utf16(std::u32string_view text);

}  // namespace sample
