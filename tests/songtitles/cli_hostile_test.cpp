/*
 * Feeds the tool damaged song data files and compares the whole listing and the start of the title
 * list. A table row gives the file's description, the song number and the expected results, and
 * one parameterized test runs them all. Data that is cut off or absent reads as zero entries or
 * empty titles and the run still succeeds; in these cases only a location beyond 2^31 - 1 ends it
 * with status 1.
 */
#include <functional>
#include <string>

#include "tests/songtitles/cli_test_fixture.hpp"

namespace cli_test {
namespace {

// Lines for records 20001 on that all read the same entry.
std::string same_entry_lines(int count, int block, int page, int unit) {
  std::string lines;
  for (int r = 0; r < count; ++r)
    lines += location_line(location_of(block, page, unit), block, page, unit, 20001 + r);
  return lines;
}

// Rows count from 0, so from_row 1 gives the 999 lines for records 20002 to 21000.
std::string zero_entry_lines(int from_row) {
  std::string lines;
  for (int r = from_row; r < 1000; ++r) lines += zero_entry_line(20001 + r);
  return lines;
}

// The listing is a function, so its thousand or so lines are built only when the test calls it. A
// case with a nonzero status must fail on its first row, as the test then expects a title list
// without rows.
struct HostileCase {
  const char* name;
  std::string description;
  std::string song_number;
  int status;
  std::function<std::string()> listing;
  // Bytes of the title list's first row after its song number, as UTF-16LE code units.
  Bytes first_title;
};

// All run song 20001 (mode C) unless said otherwise.
const HostileCase hostile_cases[] = {
    {"EmptyFile",
     "size 0",
     "20001",
     0,
     [] { return summary_line(0, 0) + zero_entry_lines(0) + shortest_line(20002, 65574, 0); },
     {}},
    {"ShorterThanTheIndexStart",
     "fill 41\nsize 3000",
     "20001",
     0,
     [] { return summary_line(0, 0) + zero_entry_lines(0) + shortest_line(20002, 65574, 0); },
     {}},
    // Every entry is FF FF FF FF: block 255 lies beyond 2^31 - 1 at once.
    {"AllBytesFF",
     "fill ff\nsize 100000",
     "20001",
     1,
     [] {
       // Without a terminator the index ends at 20300 entries. The lowest bit of the last two
       // bytes is the flag, not part of the unit: FFFF is listed as unit 0xFFFE, and all entries
       // count as flagged.
       return summary_line(20300, 20300) +
              location_line(location_of(255, 255, 0xFFFE), 255, 255, 0xFFFE, 20001);
     },
     {}},
    {"MoreThan20300EntriesWithoutTerminator",
     "repeat 20400 entry 1 0 0 flag",
     "20001",
     0,
     [] {
       // The 100 entries past 20300 are not counted. All rows share one location, so all gaps are
       // 0 and the first pair, ending at record 20002, is kept.
       return summary_line(20300, 20300) + same_entry_lines(1000, 1, 0, 0) +
              shortest_line(20002, int(location_of(1, 0, 0)), 0);
     },
     {}},
    {"EndsInsideAnEntry",
     "entry 0 0 2 flag\nentry 0 0 4\nsize 3370",
     "20001",
     0,
     [] {
       // The size cuts the second entry short; it is not counted, and record 20002 reads as a zero
       // entry.
       return summary_line(1, 1) + location_line(0x10036, 0, 0, 2, 20001) + zero_entry_lines(1) +
              shortest_line(20002, 0x10036, -16);
     },
     {}},
    {"TitleWithoutTerminator", "song 0x10036 key 41 \"Z\"*300\nsize 0x20000", "20001", 0,
     [] {
       return summary_line(0, 1) + location_line(0x10036, 0, 0, 2, 20001) + zero_entry_lines(1) +
              shortest_line(20002, 0x10036, -16);
     },
     [] {
       Bytes units;
       // Of the 300 stored characters the title keeps 255, which makes 510 bytes in UTF-16.
       for (int k = 0; k < 255; ++k) units.insert(units.end(), {'Z', 0});
       return units;
     }()},
    {"RecordsPastTheEndOfTheFile",
     "entry 0 0x40 0\nend",
     "20001",
     0,
     [] {
       // A record that lies past the end of the file is no error: its row holds only the number,
       // and its location still counts for the gap, which is negative here.
       return summary_line(0, 1) + location_line(location_of(0, 0x40, 0), 0, 0x40, 0, 20001) +
              zero_entry_lines(1) +
              shortest_line(20002, int(location_of(0, 0x40, 0)),
                            int(65574 - location_of(0, 0x40, 0)));
     },
     {}},
    // Block 229 reaches beyond 2^31 - 1 from page 255 on.
    {"LocationBeyond32Bits",
     "entry 229 255 0\nend",
     "20001",
     1,
     [] {
       return summary_line(0, 1) + location_line(location_of(229, 255, 0), 229, 255, 0, 20001);
     },
     {}},
    {"TrailingCharactersAfterTheSongNumber",
     "size 0",
     "20001x",
     0,
     [] { return summary_line(0, 0) + zero_entry_lines(0) + shortest_line(20002, 65574, 0); },
     {}},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase; otherwise a failure would print the struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

class Hostile : public CliTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(Hostile, EndsWithItsStatusAndExactListing) {
  const HostileCase& c = GetParam();
  song_file(c.description);
  const ToolResult result = run_song(c.song_number);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, c.listing());
  const Bytes titles = contents("titles.txt");
  Bytes first_row{0xFF, 0xFE, '2', 0, '0', 0, '0', 0, '0', 0, '1', 0, ' ', 0};
  first_row.insert(first_row.end(), c.first_title.begin(), c.first_title.end());
  if (c.status == 0) {
    // With the row end appended, the comparison also fails for a title that is longer than
    // expected.
    first_row.insert(first_row.end(), {0x0D, 0});
    ASSERT_GE(titles.size(), first_row.size());
    EXPECT_EQ(Bytes(titles.begin(), titles.begin() + std::ptrdiff_t(first_row.size())), first_row);
  } else {
    // The run ended on its first row: only the byte-order mark was written.
    EXPECT_EQ(titles, (Bytes{0xFF, 0xFE}));
  }
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, Hostile, testing::ValuesIn(hostile_cases),
                         [](const testing::TestParamInfo<HostileCase>& param_info) {
                           // googletest builds the test's name from this, so case names must be
                           // unique and free of spaces and punctuation.
                           return param_info.param.name;
                         });

TEST_F(CliTest, DevNullReadsAsAnEmptySongDataFile) {
  const ToolResult result = run({"20001", "/dev/null", "titles.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, summary_line(0, 0) + zero_entry_lines(0) + shortest_line(20002, 65574, 0));
  // The gap of 0 gives the minimum of 52 bytes, and positions past the end of the file are filled
  // with FF.
  EXPECT_EQ(contents("20002_raw.dat"), Bytes(52, 0xFF));
}

}  // namespace
}  // namespace cli_test
