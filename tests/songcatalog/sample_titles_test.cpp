// On the sample song data file, every title of the catalogue is the title that songtitles'
// title lists show for that song, converted to UTF-8 here independently of the catalogue.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "songdata/layout.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"
#include "tests/textconv/utf8_reference.hpp"

namespace {

using textconv_test::utf8_of;

using test_support::Bytes;
using test_support::ToolResult;

constexpr int rows_per_run = 1000;
constexpr std::size_t prefix_length = 6;

// The rows of a title list: each row's characters as UTF-8, from UTF-16LE units after the
// byte-order mark, or from bytes as ISO 8859-1 in mode E; rows end with the pair 0D 00.
std::vector<std::string> title_list_rows(const Bytes& file, bool utf16) {
  std::vector<std::string> rows(1);
  std::size_t at = utf16 ? 2 : 0;
  std::vector<char16_t> units;
  const auto flush_units = [&] {
    for (std::size_t k = 0; k < units.size(); ++k) {
      const char16_t unit = units[k];
      if (unit >= 0xD800 && unit < 0xDC00 && k + 1 < units.size()) {
        const char16_t low = units[++k];
        rows.back() += utf8_of(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00u));
      } else {
        rows.back() += utf8_of(unit);
      }
    }
    units.clear();
  };
  for (; at + 1 < file.size(); at += 2) {
    if (file[at] == 0x0D && file[at + 1] == 0x00) {
      flush_units();
      rows.emplace_back();
      continue;
    }
    if (utf16) {
      units.push_back(static_cast<char16_t>(file[at] | file[at + 1] << 8));
    } else {
      rows.back() += utf8_of(file[at]);
      // The zero byte that completes a row of odd length.
      if (file[at + 1] != 0) rows.back() += utf8_of(file[at + 1]);
    }
  }
  rows.pop_back();
  return rows;
}

std::string unescaped_tsv(const std::string& field) {
  std::string text;
  for (std::size_t k = 0; k < field.size(); ++k) {
    if (field[k] != '\\' || k + 1 == field.size()) {
      text += field[k];
      continue;
    }
    const char letter = field[++k];
    text += letter == 't' ? '\t' : letter == 'n' ? '\n' : letter == 'r' ? '\r' : letter;
  }
  return text;
}

// Song number to title, from the catalogue in TSV.
std::map<int, std::string> catalogue_titles(const std::string& tsv) {
  std::map<int, std::string> titles;
  std::size_t start = tsv.find('\n') + 1;
  while (start < tsv.size()) {
    const std::size_t end = tsv.find('\n', start);
    const std::string line = tsv.substr(start, end - start);
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    if (fields.size() != 6) throw std::runtime_error("not a catalogue row: " + line);
    titles[std::stoi(fields[0])] = unescaped_tsv(fields[5]);
    start = end + 1;
  }
  return titles;
}

TEST(SampleTitles, EveryCatalogueTitleIsTheTitleListsTitleInUtf8) {
  test_support::TempDir dir;
  const ToolResult made = test_support::run_tool(
      MAKE_SAMPLE_COMMAND, {"make_sample", SAMPLE_TITLES, "sample.bin"}, dir.path());
  ASSERT_EQ(made.status, 0) << made.err;
  const ToolResult catalogue = test_support::run_tool(
      SONGCATALOG_BINARY, {"songcatalog", "-f", "tsv", "sample.bin"}, dir.path());
  ASSERT_EQ(catalogue.status, 0) << catalogue.err;
  const std::map<int, std::string> titles = catalogue_titles(catalogue.out);
  std::size_t compared = 0;
  std::size_t non_empty = 0;
  for (const songdata::SongRange& range : songdata::song_ranges) {
    for (int first = range.first_song; first <= range.last_song && titles.contains(first);
         first += rows_per_run) {
      const std::string number = std::to_string(first);
      test_support::run_tool(SONGTITLES_BINARY, {"songtitles", number, "sample.bin", "titles.txt"},
                             dir.path());
      const std::vector<std::string> rows = title_list_rows(
          test_support::read_file(dir.file("titles.txt")), range.mode != textconv::LanguageMode::E);
      ASSERT_EQ(rows.size(), std::size_t{rows_per_run}) << number;
      for (int r = 0; r < rows_per_run && first + r <= range.last_song; ++r) {
        const auto title = titles.find(first + r);
        if (title == titles.end()) break;
        const std::string& row = rows[static_cast<std::size_t>(r)];
        ASSERT_EQ(row.substr(0, prefix_length), std::to_string(first + r) + " ");
        EXPECT_EQ(title->second, row.substr(prefix_length)) << "song " << first + r;
        ++compared;
        if (!title->second.empty()) ++non_empty;
      }
    }
  }
  EXPECT_EQ(compared, titles.size());
  // The sample holds titles in every mode; most slots are left without one.
  EXPECT_GE(non_empty, 40u);
}

}  // namespace
