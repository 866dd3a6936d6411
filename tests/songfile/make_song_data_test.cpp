#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/songfile/temporary_file.hpp"
#include "tools/songfile/song_description.hpp"

namespace songfile {
namespace {

int run_make_song_data(const std::string& arguments, const std::string& error_path) {
  const std::string command =
      std::string(MAKE_SONG_DATA_COMMAND) + " " + arguments + " 2>" + error_path;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string text_of(const testing::TemporaryFile& file) {
  const Bytes contents = file.contents();
  return std::string(contents.begin(), contents.end());
}

TEST(MakeSongData, WritesTheDescribedFileOrReportsTheFault) {
  const testing::TemporaryFile description("description.txt");
  const testing::TemporaryFile output("made.bin");
  const testing::TemporaryFile errors("errors.txt");
  const std::string text = "song 0x10036 key 5a \"Hi\"\nend\nsize 0x20000\n";
  description.write(text);

  EXPECT_EQ(run_make_song_data(description.path() + " " + output.path(), errors.path()), 0);
  EXPECT_EQ(text_of(errors), "");
  EXPECT_EQ(output.contents(), parse_song_description(text).bytes());

  description.write("end\nentry 1 2\n");
  EXPECT_EQ(run_make_song_data(description.path() + " " + output.path(), errors.path()), 1);
  EXPECT_EQ(text_of(errors),
            "make_song_data: " + description.path() + ": line 2: entry: missing unit\n");
}

}  // namespace
}  // namespace songfile
