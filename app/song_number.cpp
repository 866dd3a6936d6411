#include "app/song_number.hpp"

#include <array>
#include <limits>

namespace songtitles {

namespace {

using textconv::LanguageMode;

// A range of song numbers whose records start at first_song - record_shift.
struct SongRange {
  std::int32_t first_song;
  std::int32_t last_song;
  LanguageMode mode;
  std::int32_t record_shift;
};

// The record shifts put the ranges at index slots 0, 7939, 14582 and 13642.
constexpr std::array<SongRange, 4> song_ranges{{
    {20001, 27939, LanguageMode::C, 0},
    {30001, 33642, LanguageMode::E, 2061},
    {50001, 59999, LanguageMode::V, 15418},
    {70001, 79999, LanguageMode::C, 36358},
}};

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
    if (value < lowest) value = lowest - 1;
  }
  if (negative) return static_cast<std::int32_t>(value < lowest ? lowest : value);
  const std::int64_t positive = -value;
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(positive > highest ? highest : positive);
}

RunParameters classify_song_number(std::int32_t song_number) {
  for (const SongRange& range : song_ranges) {
    if (song_number >= range.first_song && song_number <= range.last_song)
      return {range.mode, song_number - range.record_shift};
  }
  return {};
}

}  // namespace songtitles
