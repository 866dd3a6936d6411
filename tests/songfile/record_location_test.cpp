/*
 * Checks the arithmetic between index entries and byte positions in both directions. location_of
 * computes (block * 1152000 + page * 19200 + unit) * 8 + 65574, ignoring bit 0 of the unit, so
 * reachable locations lie 16 bytes apart. entry_for_location inverts this or gives no value, and
 * first_location_from rounds a position up to the next reachable location.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/songfile/song_file_builder.hpp"

namespace songfile {
namespace {

// Exceeds 2147483647, the largest signed 32-bit value, so locations are held in 64 bits.
constexpr std::int64_t largest_location = 2389837846;  // entry 255/255/65534

TEST(RecordLocation, FollowsTheEntryFormula) {
  EXPECT_EQ(location_of(0, 0, 0), 65574);
  EXPECT_EQ(location_of(0, 0, 2), 65590);
  EXPECT_EQ(location_of(0, 1, 0), 65574 + 19200 * 8);
  EXPECT_EQ(location_of(1, 0, 0), 65574 + 1152000 * 8);
  EXPECT_EQ(location_of(1, 2, 0x0a00), (1152000 + 2 * 19200 + 0x0a00) * 8 + 65574);
  EXPECT_EQ(location_of(255, 255, 65534), largest_location);
  // Bit 0 of a unit is the flag's place and never part of the location.
  EXPECT_EQ(location_of(0, 0, 3), location_of(0, 0, 2));
}

// Compares locations rather than fields, because several entries can share one: page 0 with unit
// 19200 and page 1 with unit 0 both lie at 65574 + 19200 * 8.
TEST(RecordLocation, EveryEntryLocationLeadsBackToAnEntryWithIt) {
  const std::vector<std::int64_t> locations{
      65574,
      65590,
      location_of(0, 0, 19198),
      location_of(0, 1, 0),
      location_of(0, 59, 19198),
      location_of(1, 0, 0),
      location_of(7, 33, 0x1234),
      location_of(255, 59, 19198) + 16,  // needs a page of 60 or more under block 255
      location_of(255, 255, 0),
      largest_location,
  };
  for (const std::int64_t location : locations) {
    const std::optional<EntryFields> fields = entry_for_location(location);
    ASSERT_TRUE(fields) << location;
    EXPECT_EQ(location_of(fields->block, fields->page, fields->unit), location) << location;
  }
}

TEST(RecordLocation, GivesTheEntryItWasComputedFrom) {
  const std::optional<EntryFields> largest = entry_for_location(largest_location);
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->block, 255);
  EXPECT_EQ(largest->page, 255);
  EXPECT_EQ(largest->unit, 65534);

  // Page 32 with unit 4660 + 19200 = 23860 would give this location too; the expected answer is
  // the one whose unit stays below 19200.
  const std::optional<EntryFields> middle = entry_for_location(location_of(7, 33, 0x1234));
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->block, 7);
  EXPECT_EQ(middle->page, 33);
  EXPECT_EQ(middle->unit, 0x1234);
}

// 65582 is 65574 + 8, which would need the odd unit 1. largest_location - 8 fails for the same
// reason, while largest_location + 16 is one step past the last entry.
TEST(RecordLocation, RejectsLocationsNoEntryGives) {
  for (const std::int64_t location :
       {std::int64_t{-16}, std::int64_t{0}, std::int64_t{65573}, std::int64_t{65575},
        std::int64_t{65582}, largest_location - 8, largest_location + 16}) {
    EXPECT_FALSE(entry_for_location(location)) << location;
  }
}

// A position already on an entry's location stays there, and one byte more moves to the next:
// 65574 stays, 65575 becomes 65590.
TEST(RecordLocation, FirstLocationFromRoundsUpToAnEntrysLocation) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 65574},     {65574, 65574}, {65575, 65590},
      {65590, 65590}, {65591, 65606}, {location_of(1, 0, 0) - 1, location_of(1, 0, 0)},
  };
  for (const auto& [position, location] : cases) {
    EXPECT_EQ(first_location_from(position), location) << position;
  }
}

}  // namespace
}  // namespace songfile
