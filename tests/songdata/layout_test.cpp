/*
 * Checks that classify_song_number sends each of four song number ranges to a language mode and a
 * record index by a fixed shift, and gives no value for numbers outside them.
 */
#include "songdata/layout.hpp"

#include <gtest/gtest.h>

namespace {

using songdata::classify_song_number;
using textconv::LanguageMode;

// Both ends of a range are listed, which catches a wrong shift as well as a wrong bound: 30001 -
// 2061 = 27940 and 33642 - 2061 = 31581.
TEST(ClassifySongNumber, MapsEachRangeToItsModeAndFirstRecord) {
  const struct {
    std::int32_t song;
    LanguageMode mode;
    std::int32_t first_record;
  } cases[] = {
      {20001, LanguageMode::C, 20001}, {27939, LanguageMode::C, 27939},
      {30001, LanguageMode::E, 27940}, {33642, LanguageMode::E, 31581},
      {50001, LanguageMode::V, 34583}, {59999, LanguageMode::V, 44581},
      {70001, LanguageMode::C, 33643}, {79999, LanguageMode::C, 43641},
  };
  for (const auto& c : cases) {
    const auto song = classify_song_number(c.song);
    ASSERT_TRUE(song.has_value()) << c.song;
    EXPECT_EQ(song->mode, c.mode) << c.song;
    EXPECT_EQ(song->record_index, c.first_record) << c.song;
  }
}

// The list mixes close misses with extremes; 27940 is the record index of song 30001 but is itself
// no song number.
TEST(ClassifySongNumber, LeavesNumbersBetweenAndAroundTheRangesUnclassified) {
  for (const std::int32_t song :
       {20000, 27940, 28000, 30000, 33643, 50000, 60000, 70000, 80000, 2147483647, -20001}) {
    EXPECT_FALSE(classify_song_number(song).has_value()) << song;
  }
}

}  // namespace
