#pragma once

#include <string_view>

#include "textconv/convert_title.hpp"
#include "tools/sample/title_encoding.hpp"

namespace sample {

// Whether the tool's title conversion, reading `stored` in `mode`, gives `title` back: its
// UTF-16 code units for C and V, its ASCII bytes for E.
bool reads_back_as(const Bytes& stored, std::u32string_view title, textconv::LanguageMode mode);

}  // namespace sample
