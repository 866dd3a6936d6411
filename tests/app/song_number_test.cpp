/*
 * Checks that text is parsed into a song number and that a song number is mapped to its language
 * mode and first record index. Each test loops over a table and prints the failing row's text or
 * number.
 */
#include "app/song_number.hpp"

#include <gtest/gtest.h>

namespace {

using songtitles::classify_song_number;
using songtitles::parse_song_number;
using textconv::LanguageMode;

// Leading white space and a sign are accepted, and parsing stops at the first non-digit; text with
// no number at its start gives 0. Leading zeros do not count towards saturation.
TEST(ParseSongNumber, ReadsLikeAtolButSaturatesAtThe32BitLimits) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"20001", 20001},
      {"20001x", 20001},
      {"  \t\n+20001", 20001},
      {"-20001", -20001},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"x20001", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      // 2^32 + 20001 must not wrap around to a valid song number.
      {"4294987297", 2147483647},
      {"99999999999", 2147483647},
      {"99999999999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999", -2147483647 - 1},
      {"000000000000000020001", 20001},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_song_number(c.text), c.value) << '"' << c.text << '"';
}

// The rows are the two ends of each range, within which song and record differ by a constant:
// 30001 - 27940 = 2061, and 33642 - 2061 = 31581.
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
    const songtitles::RunParameters parameters = classify_song_number(c.song);
    EXPECT_EQ(parameters.mode, c.mode) << c.song;
    EXPECT_EQ(parameters.first_record_index, c.first_record) << c.song;
  }
}

// A first record index of 0 marks a number outside the ranges; the mode is not checked then.
TEST(ClassifySongNumber, LeavesNumbersBetweenAndAroundTheRangesUnclassified) {
  for (const std::int32_t song :
       {20000, 27940, 28000, 30000, 33643, 50000, 60000, 70000, 80000, 2147483647, -20001}) {
    EXPECT_EQ(classify_song_number(song).first_record_index, 0) << song;
  }
}

}  // namespace
