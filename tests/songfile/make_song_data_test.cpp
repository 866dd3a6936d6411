/*
 * Runs the make_song_data program as a separate process, once on a good description and once on a
 * faulty one, and compares its exit status, error output and written file with what the parser
 * gives in this process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/songfile/temporary_file.hpp"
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
            "make_song_data: " + description.path() + ": line 2: entry: missing unit\n");
}

}  // namespace
}  // namespace songfile
