/*
 * Runs the tool on arguments, paths and files that it must turn down or fail on, and compares its
 * status, its output and the files it leaves with exact expectations. A test builds the song data
 * file from a text description, starts the tool in the test's directory and then looks at what is
 * there. Together the tests pin the order of a run: song number, song data file, title list,
 * index, rows, shortest line, dumps. A step that fails must leave the later ones undone. The tests
 * rely on POSIX calls and on Linux paths such as /dev/full.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/songtitles/cli_test_fixture.hpp"

namespace cli_test {
namespace {

using Cli = CliTest;

const std::string one_song = "song 0x10036 key 5a \"Hi\"\nend";

// A wrong count is answered on standard output with status 0, so a caller cannot tell it from
// success by the status.
TEST_F(Cli, AWrongArgumentCountGetsTheUsageText) {
  const std::string usage = "Usage: " + songtitles_binary + " <song number> <in file> <out file>\n";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"20001"}, {"20001", "songs.bin"}, {"20001", "songs.bin", "titles.txt", "extra"}}) {
    const ToolResult result = run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, usage);
    EXPECT_EQ(result.err, "");
  }
  EXPECT_FALSE(exists("titles.txt"));
}

// Text without a number ends the run in the same way as a number that is too low.
TEST_F(Cli, SongNumbersUpTo20000EndSilentlyBeforeAnyFileIsOpened) {
  // No song data file exists: it is never opened.
  for (const std::string number : {"20000", "1", "0", "-20001", "abc", "", " ", "-99999999999"}) {
    const ToolResult result = run_song(number);
    EXPECT_EQ(result.status, 0) << '"' << number << '"';
    EXPECT_EQ(result.out + result.err, "") << number;
    EXPECT_FALSE(exists("titles.txt")) << number;
  }
}

TEST_F(Cli, UnclassifiedSongNumbersFailSilentlyWithAnEmptyTitleList) {
  song_file(one_song);
  // 4294987297 is 2^32 + 20001: a parser that kept only the low 32 bits would take it for song
  // 20001 and complete the run.
  for (const std::string number : {"27940", "28000", "30000", "33643", "50000", "60000", "70000",
                                   "80000", "99999999999", "4294987297"}) {
    // The old content shows that the run empties an existing title list before it gives up on the
    // number.
    test_support::write_file(file("titles.txt"), {'o', 'l', 'd'});
    const ToolResult result = run_song(number);
    EXPECT_EQ(result.status, 1) << number;
    EXPECT_EQ(result.out + result.err, "") << number;
    EXPECT_EQ(contents("titles.txt"), Bytes{}) << number;
  }
}

// Both paths are relative to the test's directory, and the message is the whole of standard error;
// the name only labels failed expectations.
struct OpenCase {
  const char* name;
  std::string song_path;
  std::string title_path;
  std::string message;
};

// Arranges the directory for an open failure; `dir` is the test's directory.
void arrange(const std::string& dir) {
  mkdir((dir + "/folder").c_str(), 0755);
  // A fifo has no file position, so the expected reason is that of a failed seek.
  mkfifo((dir + "/fifo").c_str(), 0644);
}

TEST_F(Cli, FilesThatCannotBeOpenedEndTheRunWithTheirReason) {
  song_file(one_song);
  arrange(dir_.path());
  const OpenCase cases[] = {
      {"Missing", "missing.bin", "titles.txt",
       "songtitles: missing.bin: No such file or directory\n"},
      {"Directory", "folder", "titles.txt", "songtitles: folder: Is a directory\n"},
      {"Fifo", "fifo", "titles.txt", "songtitles: fifo: Illegal seek\n"},
      {"TitleListInAMissingDirectory", "songs.bin", "nowhere/titles.txt",
       "songtitles: nowhere/titles.txt: No such file or directory\n"},
      {"TitleListIsADirectory", "songs.bin", "folder", "songtitles: folder: Is a directory\n"},
  };
  for (const OpenCase& c : cases) {
    const ToolResult result = run({"20001", c.song_path, c.title_path});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(result.err, c.message) << c.name;
    // The first three cases name titles.txt as the title list; its absence shows that the song
    // data file is opened first.
    EXPECT_FALSE(exists("titles.txt")) << c.name;
  }
}

TEST_F(Cli, ATitleListNamingTheSongDataFileIsRefusedBeforeItIsOpened) {
  song_file(one_song);
  // A hard link is a second name for the same file, so comparing path texts, even normalized ones,
  // would miss it.
  ASSERT_EQ(link(file("songs.bin").c_str(), file("hardlink.bin").c_str()), 0);
  // The path ./sub/../songs.bin resolves only while sub exists.
  ASSERT_EQ(mkdir(file("sub").c_str(), 0755), 0);
  for (const std::string title_path : {"songs.bin", "./sub/../songs.bin", "hardlink.bin"}) {
    const ToolResult result = run({"20001", "songs.bin", title_path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "songtitles: " + title_path + ": is the song data file\n");
  }
}

// Writes to /dev/full fail with "No space left on device"; buffered output may meet that error
// only when the stream is flushed at closing.
TEST_F(Cli, ATitleListOnAFullDeviceFailsWhenItIsClosed) {
  song_file(one_song);
  const ToolResult result = run({"20001", "songs.bin", "/dev/full"});
  EXPECT_EQ(result.status, 1);
  // The listing is complete up to the closing of the title list; no shortest line follows.
  const std::string message = "songtitles: /dev/full: No space left on device\n";
  // Without this check a shorter output would make the unsigned subtraction wrap and substr throw
  // instead of failing the test.
  ASSERT_GE(result.err.size(), message.size());
  EXPECT_EQ(result.err.substr(result.err.size() - message.size()), message);
  EXPECT_EQ(result.err.find("Shortest"), std::string::npos);
  const std::string listing_start = summary_line(0, 1) + location_line(0x10036, 0, 0, 2, 20001);
  EXPECT_EQ(result.err.substr(0, listing_start.size()), listing_start);
}

TEST_F(Cli, ALocationBeyond32BitsEndsTheRunAfterItsLocationLine) {
  // Rows 20001 and 20002 are read; 20003 lies beyond 2^31 - 1.
  song_file(
      "song 0x10036 key 5a \"A\"\n"
      "song 0x20036 key 5a \"B\"\n"
      "entry 234 0 0\n"
      "end");
  // Units count 8 bytes: unit 2 gives 0x10036 and unit 0x2002 gives 0x20036, since 0x2000 * 8 is
  // 0x10000.
  const ToolResult result = run_song("20001");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, summary_line(0, 3) + location_line(0x10036, 0, 0, 2, 20001) +
                            location_line(0x20036, 0, 0, 0x2002, 20002) +
                            location_line(location_of(234, 0, 0), 234, 0, 0, 20003));
  // The title list keeps the rows before it.
  const Bytes expected{0xFF, 0xFE, '2', 0, '0', 0, '0', 0, '0', 0, '1', 0, ' ', 0, 'A',  0, 0x0D, 0,
                       '2',  0,    '0', 0, '0', 0, '0', 0, '2', 0, ' ', 0, 'B', 0, 0x0D, 0};
  // Row 20003 adds nothing here, not even its number, although its location line is printed.
  EXPECT_EQ(contents("titles.txt"), expected);
  // The one gap before the failure, 0x10000, is too wide for a shortest pair, so a run that
  // wrongly went on to the dumps would name them after record 0.
  EXPECT_FALSE(exists("0_raw.dat"));
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// Record 20002 is the first past the table: its zero entry lies 16 bytes before the one song,
// so the dump is named after it.
const std::string one_close_song = "song 0x10036 key 5a \"A\"\nend";
// Two bytes of byte-order mark, then 1000 rows of 14 bytes: five digits and a space take 12 in
// UTF-16 and the row end 2. The last 2 are the title "A" of the first row.
constexpr std::size_t title_list_size = 2 + 1000 * 14 + 2;

TEST_F(Cli, ADumpFileThatCannotBeCreatedFailsOnALineOfItsOwn) {
  song_file(one_close_song);
  // A directory under the dump's name makes creating the file fail, whatever rights the user
  // running the test has.
  ASSERT_EQ(mkdir(file("20002_raw.dat").c_str(), 0755), 0);
  const ToolResult result = run_song("20001");
  EXPECT_EQ(result.status, 1);
  // The shortest line has no line break of its own, so the message must start with one. The gap is
  // 0x10026 - 0x10036 = -16.
  const std::string tail =
      shortest_line(20002, 0x10036, -16) + "\nsongtitles: 20002_raw.dat: Is a directory\n";
  ASSERT_GE(result.err.size(), tail.size());
  EXPECT_EQ(result.err.substr(result.err.size() - tail.size()), tail);
  EXPECT_FALSE(exists("20002_masked.dat"));
  // The title list was complete before the dump began.
  EXPECT_EQ(contents("titles.txt").size(), title_list_size);
}

TEST_F(Cli, ASongDataFileNamedLikeADumpIsNeverTruncated) {
  // The tool picks the dump names itself, so this clash cannot be seen from the arguments and has
  // to be caught when the dumps are due.
  for (const std::string name : {"20002_raw.dat", "20002_masked.dat"}) {
    song_file(one_close_song, name);
    const ToolResult result = run({"20001", name, "titles.txt"});
    EXPECT_EQ(result.status, 1) << name;
    const std::string tail = "\nsongtitles: " + name + ": is the song data file\n";
    ASSERT_GE(result.err.size(), tail.size());
    EXPECT_EQ(result.err.substr(result.err.size() - tail.size()), tail);
    // Neither dump was opened; the title list keeps its rows.
    EXPECT_FALSE(exists(name == "20002_raw.dat" ? "20002_masked.dat" : "20002_raw.dat"));
    EXPECT_EQ(contents("titles.txt").size(), title_list_size);
    // The second pass expects 20002_raw.dat to be absent, and that is the first pass's song data
    // file.
    std::remove(file(name).c_str());
  }
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// Unlike a file that is merely too short, which is read as zero entries, a failing read must not
// pass for an empty index.
TEST_F(Cli, AReadErrorThatIsNotTheEndOfTheFileEndsTheRunWithItsReason) {
  // The tool's own memory, read at the index table's offset, is not mapped.
  const ToolResult result = run({"20001", "/proc/self/mem", "titles.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "songtitles: /proc/self/mem: Input/output error\n");
  // The run ends before even the byte-order mark is written.
  EXPECT_EQ(contents("titles.txt"), Bytes{});
}

TEST_F(Cli, ADumpFileThatCannotBeWrittenFailsWithItsReason) {
  song_file(one_close_song);
  // Through the link the dump opens normally and fails only when its bytes are written out.
  ASSERT_EQ(symlink("/dev/full", file("20002_masked.dat").c_str()), 0);
  const ToolResult result = run_song("20001");
  EXPECT_EQ(result.status, 1);
  const std::string tail = "\nsongtitles: 20002_masked.dat: No space left on device\n";
  ASSERT_GE(result.err.size(), tail.size());
  EXPECT_EQ(result.err.substr(result.err.size() - tail.size()), tail);
  // A negative gap adds nothing to the 52 bytes that a dump holds at least, so the raw dump is
  // complete.
  EXPECT_EQ(contents("20002_raw.dat").size(), 52u);
}

}  // namespace
}  // namespace cli_test
