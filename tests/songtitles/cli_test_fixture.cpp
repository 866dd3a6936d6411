#include "tests/songtitles/cli_test_fixture.hpp"

#include <cstdio>

#include "tools/songfile/song_description.hpp"

namespace cli_test {

std::string summary_line(int flags, int entries) {
  char line[64];
  std::snprintf(line, sizeof line, "%d/ %d records\n", flags, entries);
  return line;
}

std::string location_line(std::int64_t location, int block, int page, int unit, int record) {
  char line[64];
  std::snprintf(line, sizeof line, "%08x  %02x %02x  %04x  %d\n", static_cast<unsigned>(location),
                block, page, unit, record);
  return line;
}

// A negative gap goes through unsigned and prints as eight digits: -32 gives 0xffffffe0.
std::string shortest_line(std::int32_t index, std::int32_t offset, std::int32_t gap) {
  char line[64];
  std::snprintf(line, sizeof line, "Shortest at: %d ( 0x%08x, 0x%04x)", index,
                static_cast<unsigned>(offset), static_cast<unsigned>(gap));
  return line;
}

// A block is 60 pages of 19200 units, and each unit moves the location by 8: location_of(0, 0, 4)
// is 4 * 8 + 65574 = 65606, or 0x10046.
std::int64_t location_of(int block, int page, int unit) {
  return (std::int64_t{block} * 1152000 + page * 19200 + unit) * 8 + 65574;
}

std::string zero_entry_line(int record) {
  return location_line(65574, 0, 0, 0, record);
}

std::string CliTest::song_file(const std::string& description, const std::string& name) {
  songfile::parse_song_description(description).write_file(file(name));
  song_bytes_ = contents(name);
  song_name_ = name;
  return file(name);
}

ToolResult CliTest::run(const std::vector<std::string>& args) {
  std::vector<std::string> argv{songtitles_binary};
  argv.insert(argv.end(), args.begin(), args.end());
  ToolResult result = test_support::run_tool(songtitles_binary, argv, dir_.path());
  expect_song_file_unchanged();
  return result;
}

ToolResult CliTest::run(const std::vector<std::string>& args,
                        const test_support::Redirection& redirection) {
  std::vector<std::string> argv{songtitles_binary};
  argv.insert(argv.end(), args.begin(), args.end());
  ToolResult result = test_support::run_tool(songtitles_binary, argv, dir_.path(), redirection);
  expect_song_file_unchanged();
  return result;
}

void CliTest::expect_song_file_unchanged() const {
  if (!song_name_.empty()) {
    EXPECT_EQ(contents(song_name_), song_bytes_) << "the song data file changed";
  }
}

}  // namespace cli_test
