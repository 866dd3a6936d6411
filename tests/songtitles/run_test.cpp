// Whole runs in the process, over real files in a temporary directory, with the two standard
// streams in memory.
#include "app/songtitles/run.hpp"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/temp_dir.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using test_support::Bytes;

class Run : public testing::Test {
 protected:
  void SetUp() override {
    song_bytes_ = songfile::parse_song_description(
                      "song 0x10036 key 5a \"One\"\nsong 0x10046 key 00 \"Two\"\nend\n")
                      .bytes();
    test_support::write_file(file("songs.bin"), song_bytes_);
  }
  void TearDown() override { EXPECT_EQ(test_support::read_file(file("songs.bin")), song_bytes_); }
  std::string file(const std::string& name) const { return dir_.file(name); }

  int run(const shell::RunEnvironment& environment) {
    const std::array<std::string, 4> args{"songtitles", "20001", file("songs.bin"),
                                          file("titles.txt")};
    return songtitles::run(args, environment);
  }

  test_support::TempDir dir_;
  Bytes song_bytes_;
};

// The listing is one of the run's products: a standard error that takes nothing is a failure,
// though every file was written.
TEST_F(Run, AStandardErrorThatCannotBeWrittenFails) {
  platform::MemorySink out;
  platform::MemorySink full_err(0);
  EXPECT_EQ(run({out, full_err, std::nullopt, std::nullopt, dir_.path()}), 1);
  // The mark, two rows of nine characters and 998 of six, each with its row end.
  EXPECT_EQ(test_support::read_file(file("titles.txt")).size(), 2u + 2u * 20u + 998u * 14u);
  platform::MemorySink err;
  EXPECT_EQ(run({out, err, std::nullopt, std::nullopt, dir_.path()}), 0);
  EXPECT_TRUE(err.text().starts_with("0/ 2 records\n"));
}

// The same check on every platform: a standard stream that is the song data file, whatever
// name it was opened by, is never written, and the reason goes to the other stream.
TEST_F(Run, AStandardStreamThatIsTheSongDataFileIsNeverWritten) {
  platform::File song;
  ASSERT_EQ(song.open_for_reading(file("songs.bin")), 0);
  platform::FileIdentity identity;
  ASSERT_EQ(song.identity(identity), 0);
  platform::MemorySink out;
  platform::MemorySink err;
  EXPECT_EQ(run({out, err, std::nullopt, identity, dir_.path()}), 1);
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(out.text(), "songtitles: standard error: is the song data file\n");
  out.clear();
  EXPECT_EQ(run({out, err, identity, std::nullopt, dir_.path()}), 1);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(err.text(), "songtitles: standard output: is the song data file\n");
  EXPECT_FALSE(test_support::file_exists(file("titles.txt")));
}

}  // namespace
