// The built program itself: exact standard output, standard error and exit status.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "tests/songcatalog/cli_fixture.hpp"

namespace catalog_cli {
namespace {

// Follows the message only for a wrong command line, which exits with status 2. Failures during a
// run exit with status 1 and print no hint.
const std::string hint = "Try 'songcatalog --help' for more information.\n";
// The second title ends in a tab, which mode C drops as it drops any trailing byte that is not
// printable; the bytes field keeps it.
const std::string two_songs =
    "song 0x10036 key 5a \"a,b\"\nentry 0 0 0x40 flag\nrecord 0x10226 key 00 \"Tab\\x09\"\nend\n";
const std::string two_songs_csv =
    "song,mode,record,location,flag,title\r\n"
    "20001,C,20001,65590,0,\"a,b\"\r\n"
    "20002,C,20002,66086,1,Tab\r\n";

// The three runs also vary how options are spelled: a long option with an equals sign, a value
// attached to its letter, and a separate value that starts with a dash. The range -20001 is open
// at the start, so only the first song remains.
TEST_F(Cli, WritesTheCatalogueInEachFormat) {
  song_file(two_songs);
  const ToolResult csv = run({"songs.bin"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out, two_songs_csv);
  EXPECT_EQ(csv.err, "");
  const ToolResult tsv = run({"--format=tsv", "-b", "songs.bin"});
  EXPECT_EQ(tsv.status, 0);
  // The comma needs no quoting in TSV. The bytes 54616209 still end in the tab that the title has
  // lost.
  EXPECT_EQ(tsv.out,
            "song\tmode\trecord\tlocation\tflag\ttitle\tbytes\n"
            "20001\tC\t20001\t65590\t0\ta,b\t612c62\n"
            "20002\tC\t20002\t66086\t1\tTab\t54616209\n");
  const ToolResult jsonl = run({"-fjsonl", "-s", "-20001", "songs.bin"});
  EXPECT_EQ(jsonl.status, 0);
  EXPECT_EQ(jsonl.out,
            "{\"song\":20001,\"mode\":\"C\",\"record\":20001,\"location\":65590,\"flag\":false,"
            "\"title\":\"a,b\"}\n");
}

// No song file is made here: both options must succeed without an operand, and the fixture skips
// its unchanged-file check while it has no recorded bytes.
TEST_F(Cli, HelpAndVersionGoToStandardOutput) {
  const ToolResult help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: songcatalog [OPTION]... <song data file>\n"));
  for (const char* option : {"-f, --format=FORMAT", "-m, --mode=MODE", "-s, --songs=A-B",
                             "-b, --bytes", "-o, --output=FILE", "-h, --help", "-V, --version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(run({"-h"}).out, help.out);
  const ToolResult version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "songcatalog 1.0\n");
  EXPECT_EQ(version.err, "");
}

// Each error must be found before any work is done: standard output stays empty, and the case with
// a bad mode and a valid -o must not create out.csv.
TEST_F(Cli, AWrongCommandLineGetsOneLineAndTheHint) {
  song_file(two_songs);
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{}, "missing song data file"},
      {{"songs.bin", "more.bin"}, "extra operand 'more.bin'"},
      {{"--frob", "songs.bin"}, "unrecognized option '--frob'"},
      {{"-x", "songs.bin"}, "invalid option -- 'x'"},
      {{"songs.bin", "-o"}, "option requires an argument -- 'o'"},
      {{"--bytes=1", "songs.bin"}, "option '--bytes' doesn't allow an argument"},
      {{"-f", "xml", "songs.bin"}, "invalid format 'xml': expected csv, tsv or jsonl"},
      {{"-m", "X", "-o", "out.csv", "songs.bin"}, "invalid mode 'X': expected C, E or V"},
      {{"-s", "5-3", "songs.bin"}, "invalid song range '5-3': the first song is above the last"},
      // A control character of the command line is shown escaped: the message stays one line.
      {{"-f", "a\nb", "songs.bin"}, "invalid format 'a\\nb': expected csv, tsv or jsonl"},
  };
  for (const auto& [args, error] : cases) {
    const ToolResult result = run(args);
    EXPECT_EQ(result.status, 2) << error;
    EXPECT_EQ(result.out, "") << error;
    // Compares the whole of standard error, so a second message or a raw line break from an
    // argument would fail.
    EXPECT_EQ(result.err, "songcatalog: " + error + "\n" + hint);
  }
  EXPECT_FALSE(exists("out.csv"));
}

// The message carries the path itself, since its wording is compared as a whole. No hint follows,
// because the command line was well formed.
void expect_refused_song_data_file(const ToolResult& result, const std::string& path,
                                   const std::string& message) {
  EXPECT_EQ(result.status, 1) << path;
  EXPECT_EQ(result.out, "") << path;
  EXPECT_EQ(result.err, "songcatalog: " + message + "\n");
}

TEST_F(Cli, ASongDataFileThatCannotServeEndsTheRunWithItsReason) {
  // Without the directory the second case would report a missing file instead, so a failure here
  // ends the test.
  ASSERT_TRUE(std::filesystem::create_directory(test_support::path_of(file("folder"))));
  const std::vector<std::pair<std::string, std::string>> cases{
      {"missing.bin", "missing.bin: No such file or directory"},
      {"folder", "folder: Is a directory"},
  };
  for (const auto& [path, message] : cases) {
    expect_refused_song_data_file(run({"-o", "out.csv", path}), path, message);
    // The song data file has to be accepted before the output is opened, or a bad input would
    // leave an empty out.csv behind.
    EXPECT_FALSE(exists("out.csv")) << path;
  }
}

// The catalogue needs to read at chosen offsets, which a FIFO cannot offer, hence the seek error.
// Nothing opens the other end, so a program that waited for a writer would hang here rather than
// fail.
TEST_F(Cli, AFifoIsRefusedAsASongDataFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs in its file system";
#else
  ASSERT_EQ(mkfifo(file("fifo").c_str(), 0644), 0);
  expect_refused_song_data_file(run({"-o", "out.csv", "fifo"}), "fifo", "fifo: Illegal seek");
  EXPECT_FALSE(exists("out.csv"));
#endif
}

TEST_F(Cli, AShortFileGivesTheHeaderAlone) {
  song_file("size 3000");
  const ToolResult csv = run({"songs.bin"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out, "song,mode,record,location,flag,title\r\n");
  // JSON Lines has no header, so a file without songs gives no output at all and still counts as
  // success.
  const ToolResult jsonl = run({"-f", "jsonl", "songs.bin"});
  EXPECT_EQ(jsonl.status, 0);
  EXPECT_EQ(jsonl.out, "");
  EXPECT_EQ(jsonl.err, "");
}

TEST_F(Cli, TheOutputFileIsEmptiedAndReceivesTheCatalogue) {
  song_file(two_songs);
  // The old content is far longer than the catalogue, so any part left over from it would make the
  // comparison fail.
  test_support::write_file(file("out.csv"), Bytes(5000, 'x'));
  const ToolResult result = run({"--output", "out.csv", "songs.bin"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(contents("out.csv"), two_songs_csv);
}

// The same file is reached by its plain name, a path with a detour, a hard link, a full path and a
// symbolic link. A hard link is a different name for the same file, so comparing path strings
// would not find it. After each run the fixture confirms that the song data is intact.
TEST_F(Cli, AnOutputNamingTheSongDataFileIsRefusedBeforeAnythingIsWritten) {
  song_file(two_songs);
  std::filesystem::create_hard_link(test_support::path_of(file("songs.bin")),
                                    test_support::path_of(file("hardlink.bin")));
  ASSERT_TRUE(std::filesystem::create_directory(test_support::path_of(file("sub"))));
  std::error_code no_symlinks;
  // The error_code overload reports failure instead of throwing, because some systems or accounts
  // may not create symbolic links. The target is relative to the directory of the link.
  std::filesystem::create_symlink("songs.bin", test_support::path_of(file("symlink.bin")),
                                  no_symlinks);
  std::vector<std::string> paths{"songs.bin", "./sub/../songs.bin", "hardlink.bin",
                                 file("songs.bin")};
  if (!no_symlinks) paths.push_back("symlink.bin");
  for (const std::string& path : paths) {
    const ToolResult result = run({"-o", path, "songs.bin"});
    EXPECT_EQ(result.status, 1) << path;
    EXPECT_EQ(result.out, "") << path;
    // The message names the output path as the user typed it, not a resolved form.
    EXPECT_EQ(result.err, "songcatalog: " + path + ": is the song data file\n");
  }
  // The skip comes after the loop, so the other four names are checked even where symbolic links
  // are unavailable.
  if (no_symlinks) GTEST_SKIP() << "symbolic links: " << no_symlinks.message();
  // Named the other way round, through the link.
  const ToolResult result = run({"-o", "songs.bin", "symlink.bin"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "songcatalog: songs.bin: is the song data file\n");
}

// The two listed cases fail when the output is opened. The device /dev/full opens normally and
// refuses the data, which covers an error that appears only while writing.
TEST_F(Cli, AnOutputThatCannotBeOpenedOrWrittenFails) {
  song_file(two_songs);
  ASSERT_TRUE(std::filesystem::create_directory(test_support::path_of(file("folder"))));
  const std::vector<std::pair<std::string, std::string>> cases{
      {"folder", "folder: Is a directory"},
      {"nowhere/out.csv", "nowhere/out.csv: No such file or directory"},
  };
  for (const auto& [path, message] : cases) {
    const ToolResult result = run({"-o", path, "songs.bin"});
    EXPECT_EQ(result.status, 1) << path;
    EXPECT_EQ(result.out, "") << path;
    EXPECT_EQ(result.err, "songcatalog: " + message + "\n");
  }
#if defined(_WIN32)
  // Placed after the loop so that the cases for opening still run on Windows.
  GTEST_SKIP() << "Windows has no device that is always full, like /dev/full";
#else
  const ToolResult result = run({"-o", "/dev/full", "songs.bin"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "songcatalog: /dev/full: No space left on device\n");
#endif
}

}  // namespace
}  // namespace catalog_cli
