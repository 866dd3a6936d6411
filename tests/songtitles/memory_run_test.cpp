// The run in memory, as the page makes it, against the program's own run over real files; and
// read errors of the song data at every step of a run.
#include "titlerun/memory_run.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/songtitles/run.hpp"
#include "tests/support/failing_source.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using test_support::Bytes;

// Two songs close together, a GBK title and one whose record lies beyond a 32-bit position.
const std::string two_songs =
    "song 0x10036 key 5a \"One\"\nsong 0x10046 key 00 \"\\xc4\\xe3\"\nend\n";
const std::string out_of_reach = "song 0x10036 key 5a \"One\"\nentry 250 0 0\nend\n";

// The title list bytes of the first `rows` rows: "20001 One", "20002 " and one GBK character,
// then "NNNNN " alone, two bytes a unit, each row with its row end.
std::size_t row_bytes(int rows) {
  constexpr std::size_t first_row = 2 * 9 + 2;
  constexpr std::size_t second_row = 2 * 7 + 2;
  constexpr std::size_t empty_row = 2 * 6 + 2;
  if (rows <= 1) return static_cast<std::size_t>(rows) * first_row;
  return first_row + second_row + static_cast<std::size_t>(rows - 2) * empty_row;
}

Bytes song_data(const std::string& description) {
  return songfile::parse_song_description(description).bytes();
}

class MemoryRun : public testing::Test {
 protected:
  // The program's run over the same data as files; each file it made is compared.
  void expect_same_as_program(const Bytes& data, const std::string& number) {
    SCOPED_TRACE(number);
    const test_support::TempDir dir;
    test_support::write_file(dir.file("songs.bin"), data);
    platform::MemorySink out;
    platform::MemorySink err;
    const std::array<std::string, 4> args{"songtitles", number, dir.file("songs.bin"),
                                          dir.file("titles.txt")};
    const int status = songtitles::run(args, {out, err, std::nullopt, std::nullopt, dir.path()});

    songdata::MemorySource source(data);
    const titlerun::MemoryRun run = titlerun::run_in_memory(source, dir.file("songs.bin"), number);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(std::string(run.listing.begin(), run.listing.end()), err.text());
    EXPECT_EQ(run.title_list_made, test_support::file_exists(dir.file("titles.txt")));
    if (run.title_list_made) {
      EXPECT_EQ(run.title_list, test_support::read_file(dir.file("titles.txt")));
    }
    if (!run.dumps_made) return;
    EXPECT_EQ(run.raw, test_support::read_file(dir.file(run.raw_name)));
    EXPECT_EQ(run.masked, test_support::read_file(dir.file(run.masked_name)));
  }
};

TEST_F(MemoryRun, MakesTheProgramsOutputsByteForByte) {
  const Bytes data = song_data(two_songs);
  for (const char* number : {"20001", "30001", "50001", "70001", "27939", "20000", "28000"})
    expect_same_as_program(data, number);
  expect_same_as_program(song_data(out_of_reach), "20001");
}

// The rows after the two songs fall back to 0x10026, 32 bytes before the second song: the
// negative gap wins and the dump holds its first 52 bytes alone.
TEST_F(MemoryRun, NamesTheDumpsAfterTheLaterRecord) {
  const Bytes data = song_data(two_songs);
  songdata::MemorySource source(data);
  const titlerun::MemoryRun run = titlerun::run_in_memory(source, "songs.bin", "20001");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.dumps_made);
  EXPECT_EQ(run.raw_name, "20003_raw.dat");
  EXPECT_EQ(run.masked_name, "20003_masked.dat");
  EXPECT_EQ(run.raw.size(), 52u);
}

// Read 1 is the index table, reads 2 to 1001 the titles, read 1002 the dump. Whatever read
// fails, the run says so and ends with status 1, keeping what it wrote before.
TEST_F(MemoryRun, AReadErrorAtAnyStepEndsTheRunWithItsMessage) {
  const Bytes data = song_data(two_songs);
  for (const int fail_at : {1, 2, 500, 1002}) {
    SCOPED_TRACE(fail_at);
    test_support::FailingSource source(data, fail_at);
    const titlerun::MemoryRun run = titlerun::run_in_memory(source, "songs.bin", "20001");
    EXPECT_EQ(run.status, 1);
    const std::string listing(run.listing.begin(), run.listing.end());
    EXPECT_TRUE(listing.ends_with("songtitles: songs.bin: Input/output error\n")) << listing;
    EXPECT_EQ(source.reads(), fail_at);
    // The mark and every row before the failed read: after a failed dump, all 1000.
    EXPECT_EQ(run.title_list.size(), fail_at == 1 ? 0u : 2u + row_bytes(fail_at - 2));
    EXPECT_EQ(run.dumps_made, fail_at == 1002);
    EXPECT_TRUE(run.raw.empty());
  }
}

}  // namespace
