#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/songfile/temporary_file.hpp"
#include "tests/support/memory_limits.hpp"
#include "tests/support/tool_run.hpp"
#include "tools/songfile/song_description.hpp"

namespace songfile {
namespace {

test_support::ToolResult run_make_song_data(const std::string& description,
                                            const std::string& output) {
  // The path of the program comes from a macro that must be defined when this test is compiled. It
  // is passed a second time as the first argument, the usual place of a program's own name.
  const std::string program = MAKE_SONG_DATA_COMMAND;
  return test_support::run_tool(program, {program, description, output},
                                std::filesystem::temp_directory_path().string());
}

TEST(MakeSongData, WritesTheDescribedFileOrReportsTheFault) {
  const testing::TemporaryFile description("description.txt");
  const testing::TemporaryFile output("made.bin");
  const std::string text = "song 0x10036 key 5a \"Hi\"\nend\nsize 0x20000\n";
  description.write(text);

  test_support::ToolResult result = run_make_song_data(description.path(), output.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(output.contents(), parse_song_description(text).bytes());

  description.write("end\nentry 1 2\n");
  result = run_make_song_data(description.path(), output.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "songtitles-make-song-data: " + description.path() + ": line 2: entry: missing unit\n");
}

#if !defined(SONGTITLES_SANITIZED)
// Memory limits from too small to start the program at all up to enough for the whole file: once
// the program starts, every run writes the file or says that it ran out.
TEST(MakeSongData, RunningOutOfMemoryEndsTheRunWithAMessage) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no address space limit of a process (ulimit -v)";
#endif
  const testing::TemporaryFile description("description.txt");
  const testing::TemporaryFile output("made.bin");
  // A title of a megabyte, which the builder holds more than once on its way to the file.
  description.write("song 0x10036 key 5a \"A\"*1000000\nend\n");
  bool ran_out = false;
  test_support::step_up_memory_limits(
      [&](const std::string& limit) {
        return test_support::run_in_shell(MAKE_SONG_DATA_COMMAND, limit,
                                          {description.path(), output.path()},
                                          std::filesystem::temp_directory_path().string());
      },
      [&](int kibibytes, const test_support::ToolResult& result) {
        const bool said_so =
            result.status == 1 && result.err == "songtitles-make-song-data: out of memory\n";
        const bool wrote = result.status == 0 && result.err.empty();
        EXPECT_TRUE(said_so || wrote) << kibibytes << ": " << result.status << " " << result.err;
        ran_out = ran_out || said_so;
        return said_so || wrote;
      });
  EXPECT_TRUE(ran_out);
}
#endif

}  // namespace
}  // namespace songfile
