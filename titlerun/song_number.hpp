#pragma once

#include <cstdint>

namespace titlerun {

// Song numbers up to this one end a run silently before any file is opened.
inline constexpr std::int32_t last_ignored_song_number = 20000;

// Leading white space, an optional sign, then the decimal digits up to the first other
// character; no digits give 0. Values beyond the signed 32-bit range saturate rather than wrap,
// so that no long number can alias a valid one.
std::int32_t parse_song_number(const char* text);

}  // namespace titlerun
