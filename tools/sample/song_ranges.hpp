#pragma once

#include <cstdint>
#include <optional>

#include "textconv/convert_title.hpp"

namespace sample {

// Slot k of the tool's index belongs to record index 20001 + k; the index has 20300 slots.
inline constexpr std::int32_t first_slot_record_index = 20001;
inline constexpr std::int32_t index_slot_count = 20300;

struct RunStart {
  textconv::LanguageMode mode;
  // The index slot that the run's first row reads; row r reads slot first_slot + r.
  std::int32_t first_slot;
};

// How the tool runs for `song_number`: its language mode and first slot; nullopt for a number
// that lies in none of the song number ranges.
std::optional<RunStart> run_start_of(std::int32_t song_number);

}  // namespace sample
