#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

namespace cli_test {

using test_support::Bytes;
using test_support::ToolResult;

inline const std::string songtitles_binary = SONGTITLES_BINARY;

// The listing's lines, formatted independently of the program with the formats it must use.
std::string summary_line(int flags, int entries);
std::string location_line(std::int64_t location, int block, int page, int unit, int record);
std::string shortest_line(std::int32_t index, std::int32_t offset, std::int32_t gap);
std::int64_t location_of(int block, int page, int unit);
// The location line of a record whose slot no entry fills.
std::string zero_entry_line(int record);

// Runs the program in a temporary directory that holds the song data files a test builds.
// After each run it checks that the song data file it named is unchanged.
class CliTest : public testing::Test {
 protected:
  // Builds the song data file `name` in the directory from a description.
  std::string song_file(const std::string& description, const std::string& name = "songs.bin");
  ToolResult run(const std::vector<std::string>& args);
  // The same with one standard stream opened onto a file.
  ToolResult run(const std::vector<std::string>& args,
                 const test_support::Redirection& redirection);
  // 20001 songs.bin titles.txt, with another song number.
  ToolResult run_song(const std::string& song_number) {
    return run({song_number, "songs.bin", "titles.txt"});
  }
  void expect_song_file_unchanged() const;
  std::string file(const std::string& name) const { return dir_.file(name); }
  bool exists(const std::string& name) const { return test_support::file_exists(file(name)); }
  Bytes contents(const std::string& name) const { return test_support::read_file(file(name)); }

  test_support::TempDir dir_;
  Bytes song_bytes_;
  std::string song_name_;
};

}  // namespace cli_test
