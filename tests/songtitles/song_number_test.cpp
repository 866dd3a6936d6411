#include "titlerun/song_number.hpp"

#include <gtest/gtest.h>

namespace {

using titlerun::parse_song_number;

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
  // The quotes keep empty and blank-led texts readable in a failure message.
  for (const auto& c : cases) EXPECT_EQ(parse_song_number(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
