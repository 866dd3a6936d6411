#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textconv/convert_title.hpp"

namespace sample {

using Bytes = std::vector<std::uint8_t>;

// The bytes that store `title` in the encoding of `mode`, before masking, such that the tool's
// title conversion reads them back as `title`: GBK for C (printable ASCII as single bytes),
// printable ASCII for E, the single-byte Vietnamese letter encoding for V (printable ASCII that
// it passes through as single bytes). Codes come from the conversion's own tables. Throws
// std::invalid_argument naming the first character that the encoding cannot hold, or when the
// stored title is longer than the tool reads.
Bytes encode_title(std::u32string_view title, textconv::LanguageMode mode);

}  // namespace sample
