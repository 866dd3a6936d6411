#include "tools/sample/song_ranges.hpp"

#include <array>

namespace sample {

namespace {

// A range of song numbers read in one mode; its first record index is the song number less
// record_index_offset.
struct SongRange {
  std::int32_t first;
  std::int32_t last;
  textconv::LanguageMode mode;
  std::int32_t record_index_offset;
};

constexpr std::array<SongRange, 4> song_ranges{{
    {20001, 27939, textconv::LanguageMode::C, 0},
    {30001, 33642, textconv::LanguageMode::E, 2061},
    {50001, 59999, textconv::LanguageMode::V, 15418},
    {70001, 79999, textconv::LanguageMode::C, 36358},
}};

}  // namespace

std::optional<RunStart> run_start_of(std::int32_t song_number) {
  for (const SongRange& range : song_ranges) {
    if (song_number < range.first || song_number > range.last) continue;
    const std::int32_t first_record_index = song_number - range.record_index_offset;
    return RunStart{range.mode, first_record_index - first_slot_record_index};
  }
  return std::nullopt;
}

}  // namespace sample
