// A hostile environment rather than a hostile file: limits, streams and names that a run meets
// on the way. Every case ends with status 0 or 1, one message line where it fails, the song data
// file as it was and nothing that an earlier step wrote destroyed.
#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <filesystem>
#include <thread>

#include "tests/songtitles/cli_test_fixture.hpp"
#include "tests/support/console_run.hpp"
#include "tests/support/memory_limits.hpp"

namespace cli_test {
namespace {

using Cli = CliTest;
using test_support::Redirection;

// One song at 0x10036; the zero entries after it lie 16 bytes before it, so the shortest pair
// is (20001, 20002) and the dump files are 20002_raw.dat and 20002_masked.dat.
const std::string one_song = "song 0x10036 key 5a \"Hi\"\nend";

// The whole listing of a run of 20001 over one_song.
std::string one_song_listing() {
  std::string listing = summary_line(0, 1) + location_line(0x10036, 0, 0, 2, 20001);
  for (int record = 20002; record <= 21000; ++record) listing += zero_entry_line(record);
  return listing + shortest_line(20002, 0x10036, -16);
}

// The tool run by the shell after `setup`, in the test's directory.
ToolResult run_in_shell(const std::string& dir, const std::string& setup,
                        const std::vector<std::string>& args) {
  return test_support::run_in_shell(songtitles_binary, setup, args, dir);
}

// Titles of 250 bytes make a title list of half a megabyte, beyond the limit, while the listing
// of about 30 KB stays below it.
TEST_F(Cli, AFileSizeLimitIsAWriteErrorNotASignal) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no file size limit of a process (ulimit -f)";
#endif
  song_file("repeat 1000 entry 0 0 2\nend\nrecord 0x10036 key 5a \"A\"*250");
  const ToolResult result =
      run_in_shell(dir_.path(), "ulimit -f 200", {"20001", "songs.bin", "titles.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.ends_with("\nsongtitles: titles.txt: File too large\n")) << result.err;
  EXPECT_EQ(contents("songs.bin"), song_bytes_);
}

#if !defined(SONGTITLES_SANITIZED)
// Memory limits from too small to start the program at all up to enough for a whole run: once
// the program starts, every run completes or says it ran out, and a title list that was there
// before is emptied only once the run has what it needs.
TEST_F(Cli, RunningOutOfMemoryEndsTheRunWithAMessage) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no address space limit of a process (ulimit -v)";
#endif
  song_file(one_song);
  bool ran_out = false;
  test_support::step_up_memory_limits(
      [&](const std::string& limit) {
        test_support::write_file(file("titles.txt"), {'o', 'l', 'd'});
        return run_in_shell(dir_.path(), limit, {"20001", "songs.bin", "titles.txt"});
      },
      [&](int kibibytes, const ToolResult& result) {
        EXPECT_TRUE(result.status == 0 || result.status == 1) << kibibytes << ": " << result.err;
        if (result.err == "songtitles: out of memory\n") {
          ran_out = true;
          EXPECT_EQ(contents("titles.txt"), (Bytes{'o', 'l', 'd'})) << kibibytes;
        }
        return result.status == 0 || result.status == 1;
      });
  EXPECT_TRUE(ran_out);
}
#endif

// However the parent opened the stream and handed it over: the run ends before anything is
// written, saying why on the other stream.
TEST_F(Cli, AStandardStreamThatIsTheSongDataFileIsNeverWritten) {
  song_file(one_song);
  for (const Redirection& redirection : test_support::redirections_onto(file("songs.bin"))) {
    const ToolResult result = run({"20001", "songs.bin", "titles.txt"}, redirection);
    const std::string name = test_support::name_of(redirection);
    EXPECT_EQ(result.status, 1) << name;
    if (redirection.stream == Redirection::Stream::error) {
      EXPECT_EQ(result.out, "songtitles: standard error: is the song data file\n") << name;
    } else {
      EXPECT_EQ(result.err, "songtitles: standard output: is the song data file\n") << name;
    }
    EXPECT_FALSE(exists("titles.txt")) << name;
  }
}

// The same streams onto another file are that file's to write.
TEST_F(Cli, AStandardStreamOntoAnotherFileIsWritten) {
  song_file(one_song);
  for (const Redirection& redirection : test_support::redirections_onto(file("listing.txt"))) {
    if (redirection.stream != Redirection::Stream::error) continue;
    const ToolResult result = run({"20001", "songs.bin", "titles.txt"}, redirection);
    const std::string name = test_support::name_of(redirection);
    EXPECT_EQ(result.status, 0) << name;
    const Bytes listing = contents("listing.txt");
    EXPECT_EQ(std::string(listing.begin(), listing.end()), one_song_listing()) << name;
    std::filesystem::remove(test_support::path_of(file("listing.txt")));
  }
}

// A console takes characters, not bytes: it shows the name of a file in any language as the
// characters it is.
TEST_F(Cli, AConsoleShowsTheCharactersOfAMessage) {
#if !defined(_WIN32)
  GTEST_SKIP() << "a POSIX terminal takes the bytes as they are";
#else
  // A character beyond 16 bits too.
  const std::string name = "\u6708\u5149\U0001F3B5.bin";
  const auto result = test_support::run_on_console(
      songtitles_binary, {songtitles_binary, "20001", name, "titles.txt"}, dir_.path());
  if (!result) GTEST_SKIP() << "this system makes no console without a window";
  EXPECT_EQ(result->status, 1);
  EXPECT_EQ(result->shown, "songtitles: " + name + ": No such file or directory\n");
#endif
}

TEST_F(Cli, ADumpNameThatIsTheTitleListIsRefused) {
  song_file(one_song);
  const ToolResult result = run({"20001", "songs.bin", "20002_raw.dat"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.ends_with(shortest_line(20002, 0x10036, -16) +
                                   "\nsongtitles: 20002_raw.dat: is the title list file\n"))
      << result.err;
  const Bytes list = contents("20002_raw.dat");
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], 0xFF);
  EXPECT_EQ(list[1], 0xFE);
  EXPECT_FALSE(exists("20002_masked.dat"));
}

TEST_F(Cli, ADumpThatCannotBeCreatedLeavesTheOtherAsItWas) {
  song_file(one_song);
  test_support::write_file(file("20002_raw.dat"), {'o', 'l', 'd'});
  ASSERT_TRUE(std::filesystem::create_directory(test_support::path_of(file("20002_masked.dat"))));
  const ToolResult result = run_song("20001");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.ends_with("\nsongtitles: 20002_masked.dat: Is a directory\n"))
      << result.err;
  EXPECT_EQ(contents("20002_raw.dat"), (Bytes{'o', 'l', 'd'}));
}

TEST_F(Cli, AMessageIsOneLineWhateverThePathHolds) {
  song_file(one_song);
  const ToolResult result = run({"20001", "songs.bin", "no\nsuch/titles.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "songtitles: no\\nsuch/titles.txt: No such file or directory\n");
}

// A non-blocking pipe that fills up: the run waits for its reader and the whole listing
// arrives.
TEST_F(Cli, AFullNonBlockingStandardErrorIsWaitedFor) {
#if defined(_WIN32)
  GTEST_SKIP() << "the non-blocking pipe is made with POSIX calls";
#else
  song_file(one_song);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  constexpr int small_pipe = 4096;
  fcntl(pipe_ends[1], F_SETPIPE_SZ, small_pipe);
  ASSERT_EQ(fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
  std::vector<std::string> args{songtitles_binary, "20001", "songs.bin", "titles.txt"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, songtitles_binary.c_str(), &actions, nullptr, argv.data(), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  // A slow reader: the tool meets a full pipe many times over.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string listing;
  char chunk[1024];
  for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
    listing.append(chunk, static_cast<std::size_t>(got));
  close(pipe_ends[0]);
  int wait_status = 0;
  ASSERT_EQ(waitpid(pid, &wait_status, 0), pid);
  ASSERT_TRUE(WIFEXITED(wait_status));
  EXPECT_EQ(WEXITSTATUS(wait_status), 0);
  EXPECT_EQ(listing, one_song_listing());
#endif
}

}  // namespace
}  // namespace cli_test
