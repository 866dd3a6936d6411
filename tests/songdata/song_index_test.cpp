/*
 * Checks how load_song_index turns the index table of a song data file into counts and entries. A
 * description in text becomes bytes in memory, which are loaded and then judged through the
 * SongIndex. An entry takes four bytes: block, page and a big-endian unit whose lowest bit is a
 * flag counted separately. Loading stops at an entry that is zero apart from its flag, at the end
 * of the data, or once 20300 slots are filled.
 */
#include <gtest/gtest.h>

#include <string>

#include "songdata/song_data.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using songdata::SongIndex;

struct LoadedIndex {
  SongIndex index;
  int error = 0;
};

// The bytes and their source last only for this call, so the returned index must hold its own
// values. The error is handed back rather than checked here, and a table cut short by the end of
// the file still counts as success (0).
LoadedIndex load(const std::string& description) {
  const songfile::Bytes bytes = songfile::parse_song_description(description).bytes();
  songdata::MemorySource source(bytes);
  LoadedIndex loaded;
  loaded.error = songdata::load_song_index(source, loaded.index);
  return loaded;
}

struct CountCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* description;
  // Includes the flag of the terminator itself, so it can exceed entries: 00 00 00 01 alone gives
  // one flag and no entry.
  std::int32_t flags;
  std::int32_t entries;
};

class IndexCounts : public testing::TestWithParam<CountCase> {};

TEST_P(IndexCounts, CountsEntriesBeforeTheTerminatorAndEveryFlagRead) {
  const LoadedIndex loaded = load(GetParam().description);
  EXPECT_EQ(loaded.error, 0);
  EXPECT_EQ(loaded.index.flag_count, GetParam().flags);
  EXPECT_EQ(loaded.index.entry_count, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    TerminatorsAndStops, IndexCounts,
    testing::Values(
        CountCase{"EmptyTable", "entry-bytes 00 00 00 00", 0, 0},
        CountCase{"FlaggedTerminator", "entry-bytes 00 00 00 01", 1, 0},
        CountCase{"UnitTwoIsNoTerminator", "entry-bytes 00 00 00 02\nend", 0, 1},
        CountCase{"UnitTwoWithFlagIsNoTerminator", "entry-bytes 00 00 00 03\nend", 1, 1},
        CountCase{"FlagsCountedUpToTheTerminator",
                  "entry 1 0 0 flag\nentry 1 0 2\nentry 2 0 0 flag\nend flag\nentry 3 0 0 flag", 3,
                  3},
        // 3364 + 4 × 20300: the table is full without a terminator.
        CountCase{"StopsWhenAllSlotsAreFilled", "repeat 20301 entry 1 0 0 flag", 20300, 20300},
        CountCase{"TerminatorInTheLastSlot", "repeat 20299 entry 1 0 0\nend flag", 1, 20299},
        CountCase{"EndOfFileWithoutTerminator", "repeat 5 entry 1 0 0 flag", 5, 5},
        // Two and a half entries: only the whole ones count.
        CountCase{"EndOfFileInsideAnEntry",
                  "entry 1 0 0 flag\nentry 1 0 0 flag\nentry 1 0 0 flag\nsize 3374", 2, 2},
        CountCase{"FileEndsBeforeTheTable", "size 3000", 0, 0},
        CountCase{"FileEndsInsideTheFirstEntry", "entry 1 0 0 flag\nsize 3367", 0, 0},
        CountCase{"AllBytesFF", "fill ff\nsize 100000", 20300, 20300}),
    [](const testing::TestParamInfo<CountCase>& param_info) { return param_info.param.name; });

// The unit bytes 56 ff read as 0x56FF; bit 0 goes to the flag count and 0x56FE remains. The second
// entry's 0x0304 is even and stays as it is.
TEST(SongIndex, StoresBlockPageAndUnitWithoutTheFlagBit) {
  const LoadedIndex loaded = load("entry-bytes 12 34 56 ff\nentry-bytes 01 02 03 04\nend");
  EXPECT_EQ(loaded.index.flag_count, 1);
  const songdata::IndexEntry first = loaded.index.entry_for_record(20001);
  EXPECT_EQ(first.block, 0x12);
  EXPECT_EQ(first.page, 0x34);
  EXPECT_EQ(first.unit, 0x56FE);
  EXPECT_EQ(loaded.index.entry_for_record(20002).unit, 0x0304);
}

// Record 20001 is slot 0, so 20001 + 20299 is the last slot and 20001 + 20300 the first index past
// the table. Records 20003 and 20004 have non-zero entries in the file, but these follow the
// terminator and must not show.
TEST(SongIndex, SlotsAfterTheTerminatorAndBeyondTheTableReadAsZeroEntries) {
  const LoadedIndex loaded = load("entry 1 2 4\nend\nentry 5 6 8\nentry 7 7 0");
  for (const std::int32_t record : {20002, 20003, 20004, 20001 + 20299, 20001 + 20300, 44640}) {
    const songdata::IndexEntry entry = loaded.index.entry_for_record(record);
    EXPECT_EQ(entry.block, 0) << record;
    EXPECT_EQ(entry.page, 0) << record;
    EXPECT_EQ(entry.unit, 0) << record;
  }
}

// The same index object is loaded twice, the fuller table first, so a count or entry that the
// second load failed to clear would still be seen.
TEST(SongIndex, ReloadingForgetsTheEarlierTable) {
  const songfile::Bytes full = songfile::parse_song_description("entry 1 0 0 flag\nend").bytes();
  const songfile::Bytes empty = songfile::parse_song_description("end").bytes();
  SongIndex index;
  songdata::MemorySource full_source(full);
  songdata::MemorySource empty_source(empty);
  ASSERT_EQ(songdata::load_song_index(full_source, index), 0);
  ASSERT_EQ(songdata::load_song_index(empty_source, index), 0);
  EXPECT_EQ(index.entry_count, 0);
  EXPECT_EQ(index.flag_count, 0);
  EXPECT_EQ(index.entry_for_record(20001).block, 0);
}

}  // namespace
