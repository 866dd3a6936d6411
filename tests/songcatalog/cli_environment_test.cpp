// Limits and standard streams of the process that a catalogue run meets on the way: a limit that
// is reached or a stream that is the song data file ends the run with status 1 and one message
// line, the song data file as it was and the rows written so far kept.
#include <filesystem>
#include <string>

#include "tests/songcatalog/cli_fixture.hpp"
#include "tests/support/console_run.hpp"
#include "tests/support/memory_limits.hpp"

namespace catalog_cli {
namespace {

// A thousand songs whose titles are the same 250 letters: a catalogue of about 270 KB.
const std::string long_titles = "repeat 1000 entry 0 0 2\nend\nrecord 0x10036 key 5a \"A\"*250";
const std::string header = "song,mode,record,location,flag,title\r\n";

using test_support::Redirection;

TEST_F(Cli, AFileSizeLimitIsAWriteErrorNotASignal) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no file size limit of a process (ulimit -f)";
#endif
  song_file(long_titles);
  // The shell counts the limit in blocks of 512 bytes.
  constexpr std::size_t limit_bytes = 200 * 512;
  const ToolResult result = run_in_shell("ulimit -f 200", {"-o", "out.csv", "songs.bin"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "songcatalog: out.csv: File too large\n");
  const std::string written = contents("out.csv");
  EXPECT_EQ(written.size(), limit_bytes);
  EXPECT_TRUE(written.starts_with(header + "20001,C,20001,65590,0,AAAA"));
}

// However the parent opened the stream and handed it over: the run ends before anything is
// written, saying why on the other stream.
TEST_F(Cli, AStandardStreamThatIsTheSongDataFileIsNeverWritten) {
  song_file(long_titles);
  for (const Redirection& redirection : test_support::redirections_onto(file("songs.bin"))) {
    const ToolResult result = run({"songs.bin"}, redirection);
    const std::string name = test_support::name_of(redirection);
    EXPECT_EQ(result.status, 1) << name;
    if (redirection.stream == Redirection::Stream::error) {
      EXPECT_EQ(result.out, "songcatalog: standard error: is the song data file\n") << name;
    } else {
      EXPECT_EQ(result.err, "songcatalog: standard output: is the song data file\n") << name;
    }
  }
}

// The same streams onto another file are that file's to write.
TEST_F(Cli, AStandardOutputOntoAnotherFileIsWritten) {
  song_file(long_titles);
  const std::string catalogue = run({"songs.bin"}).out;
  ASSERT_TRUE(catalogue.starts_with(header));
  for (const Redirection& redirection : test_support::redirections_onto(file("out.csv"))) {
    if (redirection.stream != Redirection::Stream::output) continue;
    const ToolResult result = run({"songs.bin"}, redirection);
    const std::string name = test_support::name_of(redirection);
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(contents("out.csv"), catalogue) << name;
    std::filesystem::remove(test_support::path_of(file("out.csv")));
  }
}

// A console takes characters, not bytes: it shows the catalogue's titles and the name of a file
// in any language as the characters they are.
TEST_F(Cli, AConsoleShowsTheCharactersOfTheText) {
#if !defined(_WIN32)
  GTEST_SKIP() << "a POSIX terminal takes the bytes as they are";
#else
  // The title is GBK for U+6708 U+5149; the name holds a character beyond 16 bits too.
  song_file("song 0x10036 key 00 \"\\xd4\\xc2\\xb9\\xe2\"\nend");
  const auto catalogue =
      test_support::run_on_console(songcatalog_binary, {"songcatalog", "songs.bin"}, dir_.path());
  if (!catalogue) GTEST_SKIP() << "this system makes no console without a window";
  EXPECT_EQ(catalogue->status, 0);
  EXPECT_EQ(catalogue->shown,
            "song,mode,record,location,flag,title\n20001,C,20001,65590,0,\u6708\u5149\n");
  const std::string name = "\u6708\u5149\U0001F3B5.bin";
  const auto message =
      test_support::run_on_console(songcatalog_binary, {"songcatalog", name}, dir_.path());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->status, 1);
  EXPECT_EQ(message->shown, "songcatalog: " + name + ": No such file or directory\n");
#endif
}

#if !defined(SONGTITLES_SANITIZED)
// Memory limits from too small to start the program at all up to enough for a whole run: once
// the program starts, every run completes or says it ran out, and an output file that was there
// before is emptied only once the run has what it needs.
TEST_F(Cli, RunningOutOfMemoryEndsTheRunWithAMessage) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no address space limit of a process (ulimit -v)";
#endif
  song_file(long_titles);
  bool ran_out = false;
  test_support::step_up_memory_limits(
      [&](const std::string& limit) {
        test_support::write_file(file("out.csv"), {'o', 'l', 'd'});
        return run_in_shell(limit, {"-o", "out.csv", "songs.bin"});
      },
      [&](int kibibytes, const ToolResult& result) {
        EXPECT_TRUE(result.status == 0 || result.status == 1) << kibibytes << ": " << result.err;
        if (result.err == "songcatalog: out of memory\n") {
          ran_out = true;
          EXPECT_EQ(contents("out.csv"), "old") << kibibytes;
        }
        if (result.status == 0) {
          EXPECT_TRUE(contents("out.csv").starts_with(header)) << kibibytes;
        }
        return result.status == 0 || result.status == 1;
      });
  EXPECT_TRUE(ran_out);
}
#endif

}  // namespace
}  // namespace catalog_cli
