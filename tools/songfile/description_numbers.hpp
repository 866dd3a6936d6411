#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace songfile {

// A non-negative number written in decimal or with a 0x prefix in hexadecimal.
std::optional<std::int64_t> parse_number(std::string_view text);

// One byte written as exactly two hexadecimal digits, without a prefix.
std::optional<std::uint8_t> parse_hex_byte(std::string_view text);

}  // namespace songfile
