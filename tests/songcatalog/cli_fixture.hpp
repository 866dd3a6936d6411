// The fixture of the command-line tests of songcatalog: the built program run in a temporary
// directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"
#include "tools/songfile/song_description.hpp"

namespace catalog_cli {

using test_support::Bytes;
using test_support::ToolResult;

inline const std::string songcatalog_binary = SONGCATALOG_BINARY;

// Runs the program in a temporary directory holding the song data file songs.bin, and checks
// after each run that the file is unchanged.
class Cli : public testing::Test {
 protected:
  void song_file(const std::string& description) {
    songfile::parse_song_description(description).write_file(file("songs.bin"));
    song_bytes_ = contents("songs.bin");
  }
  ToolResult run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"songcatalog"};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolResult result = test_support::run_tool(songcatalog_binary, argv, dir_.path());
    expect_song_file_unchanged();
    return result;
  }
  // The same with one standard stream opened onto a file.
  ToolResult run(const std::vector<std::string>& args,
                 const test_support::Redirection& redirection) {
    std::vector<std::string> argv{"songcatalog"};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolResult result = test_support::run_tool(songcatalog_binary, argv, dir_.path(), redirection);
    expect_song_file_unchanged();
    return result;
  }
  // The program run by the POSIX shell after the shell command `setup`.
  ToolResult run_in_shell(const std::string& setup, const std::vector<std::string>& args) {
    ToolResult result = test_support::run_in_shell(songcatalog_binary, setup, args, dir_.path());
    expect_song_file_unchanged();
    return result;
  }
  void expect_song_file_unchanged() const {
    if (!song_bytes_.empty()) {
      EXPECT_EQ(contents("songs.bin"), song_bytes_) << "the song data file changed";
    }
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  bool exists(const std::string& name) const { return test_support::file_exists(file(name)); }
  std::string contents(const std::string& name) const {
    const Bytes bytes = test_support::read_file(file(name));
    return {bytes.begin(), bytes.end()};
  }

  test_support::TempDir dir_;
  std::string song_bytes_;
};

}  // namespace catalog_cli
