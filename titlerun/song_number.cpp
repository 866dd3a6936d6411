/*
 * Reads a decimal number from zero-terminated text, which must not be null, and clamps it to the
 * signed 32-bit range.
 */
#include "titlerun/song_number.hpp"

#include <limits>

namespace titlerun {

namespace {

bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::int32_t parse_song_number(const char* text) {
  while (is_space(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Accumulated as a negative value so that the smallest number fits too.
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 - (*text - '0');
    // Held one below the range, the value stays out of range whatever digits follow, and the next
    // multiplication by 10 cannot overflow 64 bits. 4294967296 thus ends as -2147483649 and
    // returns 2147483647.
    if (value < lowest) value = lowest - 1;
  }
  if (negative) return static_cast<std::int32_t>(value < lowest ? lowest : value);
  const std::int64_t positive = -value;
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(positive > highest ? highest : positive);
}

}  // namespace titlerun
