// doc/format.md's tables of the layout against songdata/layout.hpp. Each checked table follows
// a line "<!-- checked against songdata/layout.hpp: <name> -->"; a change to the document or to
// the layout without the other fails here.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "songdata/layout.hpp"

namespace {

using Row = std::vector<std::string>;
using Bounds = std::pair<std::int64_t, std::int64_t>;

// The marker has to fill its line exactly, with no indentation or trailing space, because
// checked_table compares whole lines.
constexpr std::string_view marker_start = "<!-- checked against songdata/layout.hpp: ";
constexpr std::string_view marker_end = " -->";
// A table's header row and the row of dashes under it.
constexpr std::size_t table_head_rows = 2;
// Only the lower-case prefix is recognised; a cell starting with 0X is not read as a number.
constexpr std::string_view hex_prefix = "0x";
constexpr int hex_base = 16;
constexpr int decimal_base = 10;
// Ranges are written "A–B" with an en dash (UTF-8 E2 80 93) or "A-B".
constexpr std::string_view en_dash = "\xE2\x80\x93";

// A document that can't be opened gives an empty text, which then yields no table rows. Binary
// mode keeps line ends as they are, so the document needs plain LF: a CR would stay on the marker
// line and stop it from matching.
std::string document_text() {
  std::ifstream in(FORMAT_DOCUMENT, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips any mix of spaces and backticks from both ends and leaves those inside alone. A cell of
// nothing else becomes empty.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" `");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" `");
  return std::string(text.substr(first, last - first + 1));
}

// "| a | `b` |" gives "a" and "b".
Row cells_of(std::string_view line) {
  Row cells;
  // The line must not be empty; checked_table passes only lines that start with a bar, which is
  // dropped here.
  line.remove_prefix(1);
  // A cell counts only once its closing bar is found, so "| a | b" gives just "a".
  for (auto bar = line.find('|'); bar != std::string_view::npos; bar = line.find('|')) {
    cells.push_back(trimmed(line.substr(0, bar)));
    line.remove_prefix(bar + 1);
  }
  return cells;
}

// The rows of the table right after the marker line of `name`, without its head; none when
// the marker is missing.
std::vector<Row> checked_table(const std::string& text, std::string_view name) {
  std::istringstream lines(text);
  const std::string marker = std::string(marker_start).append(name).append(marker_end);
  std::string line;
  // If the marker never comes, this loop uses up the stream and the next one reads nothing. The
  // table must start on the very next line, as a blank line ends it before its first row.
  while (std::getline(lines, line) && line != marker) {
  }
  std::vector<Row> rows;
  while (std::getline(lines, line) && line.starts_with('|')) rows.push_back(cells_of(line));
  // Without this check the erase below would run past the end of a table shorter than its head.
  if (rows.size() < table_head_rows) return {};
  rows.erase(rows.begin(), rows.begin() + table_head_rows);
  return rows;
}

// A whole cell of decimal digits or 0x and hexadecimal digits.
std::optional<std::int64_t> number_of(std::string_view cell) {
  int base = decimal_base;
  if (cell.starts_with(hex_prefix)) {
    // from_chars does not accept a 0x prefix even in base 16, so it is removed first.
    cell.remove_prefix(hex_prefix.size());
    base = hex_base;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value, base);
  // Stopping before the end of the cell means other text follows: "12 KB" is refused, not read as
  // 12. Values too large for 64 bits are refused too.
  if (error != std::errc() || end != cell.data() + cell.size() || cell.empty()) return {};
  return value;
}

// Reads both ends of a range, for example "3–7" as 3 and 7. Spaces around the dash make number_of
// refuse an end, and a lone number is no range, so a range of one is written "7–7".
std::optional<Bounds> bounds_of(std::string_view cell) {
  std::size_t dash = cell.find(en_dash);
  // The en dash takes three bytes and the hyphen one; the second number starts that far after the
  // dash.
  std::size_t dash_size = en_dash.size();
  if (dash == std::string_view::npos) {
    dash = cell.find('-');
    dash_size = 1;
  }
  if (dash == std::string_view::npos) return {};
  const auto first = number_of(cell.substr(0, dash));
  const auto last = number_of(cell.substr(dash + dash_size));
  if (!first || !last) return {};
  return Bounds{*first, *last};
}

TEST(FormatDocument, ConstantsTableHoldsEachConstantOfTheLayoutOnce) {
  namespace sd = songdata;
  // The keys must match the document's first column to the letter, including the spaces in the
  // record_location call.
  const std::map<std::string, std::int64_t> layout = {
      {"index_table_offset", sd::index_table_offset},
      {"index_entry_size", sd::index_entry_size},
      {"index_flag_bit", sd::index_flag_bit},
      {"index_slot_count", sd::index_slot_count},
      {"first_indexed_record", sd::first_indexed_record},
      {"units_per_page", sd::units_per_page},
      {"pages_per_block", sd::pages_per_block},
      {"units_per_block", sd::units_per_block},
      {"index_unit_size", sd::index_unit_size},
      {"first_record_byte", sd::first_record_byte},
      {"record_title_offset", sd::record_title_offset},
      {"max_title_length", sd::max_title_length},
      {"past_end_byte", sd::past_end_byte},
      {"record_location(255, 255, 65534)", sd::record_location(255, 255, 65534)},
  };
  const std::vector<Row> rows = checked_table(document_text(), "constants");
  ASSERT_FALSE(rows.empty()) << "no table of constants in " << FORMAT_DOCUMENT;
  std::map<std::string, int> times_named;
  for (const Row& row : rows) {
    ASSERT_GE(row.size(), 2u);
    const auto constant = layout.find(row[0]);
    // An unknown name is reported and skipped, so the remaining rows are still checked.
    if (constant == layout.end()) {
      ADD_FAILURE() << "the document names " << row[0] << ", which the layout does not hold";
      continue;
    }
    ++times_named[row[0]];
    // A cell that is not a number gives an empty optional, which never equals the value, so it
    // fails as well.
    EXPECT_EQ(number_of(row[1]), constant->second) << row[0];
  }
  for (const auto& [name, value] : layout) {
    // A constant absent from the document gets a count of 0 from operator[], and one listed twice
    // has 2; both fail.
    EXPECT_EQ(times_named[name], 1) << name << " (" << value << ")";
  }
}

TEST(FormatDocument, SongRangesTableIsTheLayoutsRanges) {
  const std::vector<Row> rows = checked_table(document_text(), "song_ranges");
  // Equal sizes make it valid to index song_ranges by row below. Rows must also come in the same
  // order as the ranges.
  ASSERT_EQ(rows.size(), songdata::song_ranges.size()) << FORMAT_DOCUMENT;
  // Positions of the checked columns; column 2 is not compared.
  constexpr std::size_t songs = 0, mode = 1, first_record = 3, slots = 4;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const songdata::SongRange& range = songdata::song_ranges[i];
    const Row& row = rows[i];
    ASSERT_GT(row.size(), slots) << "row " << i;
    // Slots count from first_indexed_record, and both ends are inclusive. A range of songs 10 to
    // 14 whose first record lies 3 after first_indexed_record takes slots 3 to 7.
    const std::int64_t first_slot = range.first_record - songdata::first_indexed_record;
    const std::int64_t last_slot = first_slot + (range.last_song - range.first_song);
    EXPECT_EQ(bounds_of(row[songs]), Bounds(range.first_song, range.last_song)) << "row " << i;
    // The mode's numeric value is its letter's character code, so the cast gives the one-letter
    // text of the cell.
    EXPECT_EQ(row[mode], std::string(1, static_cast<char>(range.mode))) << "row " << i;
    EXPECT_EQ(number_of(row[first_record]), range.first_record) << "row " << i;
    EXPECT_EQ(bounds_of(row[slots]), Bounds(first_slot, last_slot)) << "row " << i;
  }
}

}  // namespace
