/*
 * Turns a song range typed as "A-B", "A-" or "-B" into inclusive bounds, or into a text that says
 * what is wrong with it. Both sides are parsed before either is judged, and a side left out keeps
 * the open default of SongBounds.
 */
#include "catalog/song_bounds.hpp"

#include <cstdint>
#include <limits>
#include <optional>

namespace catalog {

namespace {

constexpr char bound_separator = '-';
constexpr int decimal_base = 10;

// A bound of a song range. Empty when absent; `too_large` when above the largest song number
// a run can hold.
struct Bound {
  std::optional<std::int32_t> value;
  bool well_formed = true;
  bool too_large = false;
};

Bound parse_bound(std::string_view digits) {
  Bound bound;
  if (digits.empty()) return bound;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      bound.well_formed = false;
      return bound;
    }
    // Cannot overflow: value is at most 2147483647 before each step, and ten times that plus 9
    // fits easily in 64 bits. Testing after each digit keeps this true for a text of any length.
    value = value * decimal_base + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) {
      bound.too_large = true;
      return bound;
    }
  }
  bound.value = static_cast<std::int32_t>(value);
  return bound;
}

}  // namespace

SongBoundsText parse_song_bounds(std::string_view text) {
  constexpr std::string_view malformed = "expected A-B, A- or -B";
  // The first hyphen splits the text, so a negative number cannot be given: "-5-9" leaves "5-9" as
  // the last bound, which is malformed at its hyphen.
  const std::size_t separator = text.find(bound_separator);
  if (separator == std::string_view::npos) return {{}, malformed};
  const Bound first = parse_bound(text.substr(0, separator));
  const Bound last = parse_bound(text.substr(separator + 1));
  if (!first.well_formed || !last.well_formed) return {{}, malformed};
  if (first.too_large || last.too_large) return {{}, "a bound is above 2147483647"};
  // A lone "-" has two well-formed but absent bounds, and is refused here.
  if (!first.value && !last.value) return {{}, malformed};
  SongBounds bounds;
  if (first.value) bounds.first = *first.value;
  if (last.value) bounds.last = *last.value;
  if (bounds.first > bounds.last) return {{}, "the first song is above the last"};
  return {bounds, {}};
}

std::string song_bounds_message(std::string_view text, std::string_view problem) {
  std::string message = "invalid song range '";
  message.append(text).append("': ").append(problem);
  return message;
}

}  // namespace catalog
