// Whole runs in the process, over a real song data file, with the standard streams in memory.
#include "app/songcatalog/run.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/failing_source.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using test_support::Bytes;

// The header and 200 rows "20001,C,20001,65590,0,<40 letters>\r\n".
constexpr std::size_t catalogue_size = 38 + 200 * 64;

class Run : public testing::Test {
 protected:
  void SetUp() override {
    // 200 songs of a 40-byte title each: a catalogue of some 10 KB.
    std::string description;
    // Locations start at 0x10036, which is 65590, and go up by 64 to 78326. They keep five digits,
    // as the song numbers 20001 to 20200 do, so the rows all have the length that catalogue_size
    // counts on.
    for (int k = 0; k < 200; ++k)
      description += "song " + std::to_string(0x10036 + 0x40 * k) + " key 5a \"" +
                     std::string(40, static_cast<char>('a' + k % 26)) + "\"\n";
    song_bytes_ = songfile::parse_song_description(description + "end\n").bytes();
    test_support::write_file(song_path(), song_bytes_);
  }
  void TearDown() override { EXPECT_EQ(test_support::read_file(song_path()), song_bytes_); }
  std::string song_path() const { return dir_.file("songs.bin"); }
  platform::FileIdentity song_identity() const {
    platform::FileIdentity identity;
    EXPECT_EQ(platform::identity_of_path(song_path(), identity), 0);
    return identity;
  }

  int run(const shell::RunEnvironment& environment) {
    const std::vector<std::string> args{"songcatalog", song_path()};
    return songcatalog::run(args, environment);
  }

  test_support::TempDir dir_;
  Bytes song_bytes_;
};

TEST_F(Run, AStandardOutputThatFillsUpKeepsWhatWasWrittenAndFails) {
  platform::MemorySink out;
  platform::MemorySink err;
  ASSERT_EQ(run({out, err, std::nullopt, std::nullopt}), 0);
  const std::string catalogue = out.text();
  ASSERT_EQ(catalogue.size(), catalogue_size);

  platform::MemorySink full_out(1000);
  EXPECT_EQ(run({full_out, err, std::nullopt, std::nullopt}), 1);
  EXPECT_EQ(full_out.text(), catalogue.substr(0, 1000));
  // Both runs share err, so comparing its whole text also shows that the first run wrote no
  // message.
  EXPECT_EQ(err.text(), "songcatalog: standard output: No space left on device\n");
}

TEST_F(Run, AStandardStreamThatIsTheSongDataFileIsRefused) {
  platform::MemorySink out;
  platform::MemorySink err;
  // The third member is the identity of standard output and the fourth that of standard error;
  // nullopt leaves a stream without one to compare.
  EXPECT_EQ(run({out, err, song_identity(), std::nullopt}), 1);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(err.text(), "songcatalog: standard output: is the song data file\n");

  // A standard error that is the song data file gets nothing: the message goes to standard
  // output.
  platform::MemorySink out2;
  platform::MemorySink err2;
  EXPECT_EQ(run({out2, err2, std::nullopt, song_identity()}), 1);
  EXPECT_EQ(out2.text(), "songcatalog: standard error: is the song data file\n");
  EXPECT_EQ(err2.text(), "");
}

// The identity of standard output matters only when the catalogue is written there. With -o the
// same identity is accepted, and both streams stay empty.
TEST_F(Run, StandardOutputMayBeTheSongDataFileWhenTheCatalogueGoesElsewhere) {
  platform::MemorySink out;
  platform::MemorySink err;
  const std::string output = dir_.file("catalog.csv");
  const std::vector<std::string> args{"songcatalog", "-o", output, song_path()};
  EXPECT_EQ(songcatalog::run(args, {out, err, song_identity(), std::nullopt}), 0);
  EXPECT_EQ(test_support::read_file(output).size(), catalogue_size);
  EXPECT_EQ(out.text() + err.text(), "");
}

TEST_F(Run, AStandardErrorThatCannotBeWrittenFailsAUsageErrorAllTheSame) {
  platform::MemorySink out;
  // A sink of capacity 0 takes none of the usage message, yet the status stays 2. The help run
  // below fails with 1 instead, since its own output is what could not be written.
  platform::MemorySink full_err(0);
  const std::vector<std::string> args{"songcatalog"};
  EXPECT_EQ(songcatalog::run(args, {out, full_err, std::nullopt, std::nullopt}), 2);
  const std::vector<std::string> help{"songcatalog", "--help"};
  platform::MemorySink full_out(10);
  platform::MemorySink err;
  EXPECT_EQ(songcatalog::run(help, {full_out, err, std::nullopt, std::nullopt}), 1);
  EXPECT_EQ(err.text(), "songcatalog: standard output: No space left on device\n");
}

// Read 1 is the index table, each row one read after it: a read that fails in the middle of the
// catalogue ends the run with its message, and the rows before it stay written.
TEST_F(Run, AReadErrorInTheMiddleOfTheCatalogueFailsAfterTheRowsBeforeIt) {
  constexpr int failing_read = 100;
  platform::MemorySink out;
  platform::MemorySink err;
  shell::RunEnvironment environment{out, err, std::nullopt, std::nullopt};
  environment.open_source = [&](const std::string&, platform::SongDataFile::Reads,
                                std::unique_ptr<platform::SongSource>& source) {
    source = std::make_unique<test_support::FailingSource>(song_bytes_, failing_read);
    return 0;
  };
  EXPECT_EQ(run(environment), 1);
  EXPECT_EQ(err.text(), "songcatalog: " + song_path() + ": Input/output error\n");
  EXPECT_EQ(out.text().size(), 38u + (failing_read - 2) * 64u);
}

}  // namespace
