// Builds the sample song data file from the committed titles and reads it back as the tool does.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"
#include "textconv/convert_title.hpp"
#include "tools/songfile/record_location.hpp"

namespace {

using test_support::Bytes;
using textconv::LanguageMode;

// A record starts with its key byte; the title's first byte is at offset 4.
constexpr std::size_t header_bytes = 4;
constexpr int bits_per_byte = 8;
constexpr unsigned low_byte_mask = 0xFF;
// The highest slot the committed titles use: the last of ten V titles from slot 14582.
constexpr std::size_t highest_sample_slot = 14591;
constexpr std::int64_t largest_sample_size = 1 << 20;

// One row of the index table, with the flag bit already cleared from unit. An entry in which only
// that flag is set therefore counts as zero too.
struct IndexEntry {
  std::uint8_t block;
  std::uint8_t page;
  std::uint16_t unit;

  bool is_zero() const { return block == 0 && page == 0 && unit == 0; }
  std::int64_t location() const { return songfile::location_of(block, page, unit); }
};

IndexEntry entry_at(const Bytes& file, std::size_t slot) {
  // With the flag in bit 0, bytes 12 35 give the unit 0x1234. Reads use at(), so a slot past the
  // file's end throws and fails the test instead of reading stray memory.
  const auto at = static_cast<std::size_t>(songfile::index_table_offset) +
                  slot * static_cast<std::size_t>(songfile::index_entry_size);
  // Bytes 2 and 3 hold the unit big-endian; the flag in its bit 0 plays no part in a location.
  const auto unit = static_cast<std::uint16_t>(file.at(at + 2) << bits_per_byte |
                                               (file.at(at + 3) & ~songfile::unit_flag_bit));
  return IndexEntry{file.at(at), file.at(at + 1), unit};
}

// The title of the record at `location`, unmasked: the bytes after its header up to the one
// equal to its key.
Bytes title_at(const Bytes& file, std::int64_t location) {
  const auto start = static_cast<std::size_t>(location);
  const std::uint8_t key = file.at(start);
  Bytes title;
  // The end is tested on the stored byte, before unmasking. With key 0x5A, a stored 0x1B gives
  // 0x41, the letter A, while a stored 0x5A would unmask to zero and ends the title. An empty
  // title has its key again right after the header; without an end byte, at() throws.
  for (std::size_t at = start + header_bytes; file.at(at) != key; ++at) {
    title.push_back(static_cast<std::uint8_t>(file.at(at) ^ key));
  }
  return title;
}

// What convert_title gives for a title: UTF-16LE for C and V, the bytes in pairs for E.
Bytes code_units_of(std::u16string_view title, LanguageMode mode) {
  Bytes units;
  for (const char16_t unit : title) {
    units.push_back(static_cast<std::uint8_t>(unit & low_byte_mask));
    // Mode E keeps the low byte alone, which is enough for ASCII titles; in the other modes U+6708
    // becomes 08 67.
    if (mode != LanguageMode::E) units.push_back(static_cast<std::uint8_t>(unit >> bits_per_byte));
  }
  // Only mode E can have an odd length here: "Morning Train" is 13 bytes, so one pad byte and the
  // two end bytes make 16.
  if (units.size() % textconv::code_unit_bytes != 0) units.push_back(0);
  units.insert(units.end(), textconv::end_unit_bytes, 0);
  return units;
}

const Bytes& sample_file() {
  // The tool runs once and all tests share its bytes, which outlive the temporary directory. If
  // the lambda throws, the static stays uninitialized and the next call runs the tool again.
  static const Bytes file = [] {
    test_support::TempDir dir;
    const std::string output = dir.file("sample.bin");
    const test_support::ToolResult result = test_support::run_tool(
        MAKE_SAMPLE_COMMAND, {"make_sample", SAMPLE_TITLES, output}, dir.path());
    if (result.status != 0 || !result.err.empty()) {
      throw std::runtime_error("make_sample failed: " + result.err);
    }
    return test_support::read_file(output);
  }();
  return file;
}

struct SectionStart {
  int song_number;
  LanguageMode mode;
  std::size_t slot;
  std::u16string first_title;
};

TEST(SampleFile, EachSectionsFirstTitleReadsBackAtItsRunsFirstSlot) {
  // Slots do not follow the order of the song numbers: the run at 70001 starts at slot 13642,
  // below the 14582 of 50001.
  const SectionStart starts[] = {
      {20001, LanguageMode::C, 0, u"月光下的小河"},
      {30001, LanguageMode::E, 7939, u"Morning Train"},
      {50001, LanguageMode::V, 14582, u"Chiều trên sông"},
      {70001, LanguageMode::C, 13642, u"山间的小路"},
  };
  const Bytes& file = sample_file();
  for (const SectionStart& start : starts) {
    SCOPED_TRACE(start.song_number);
    const Bytes title = title_at(file, entry_at(file, start.slot).location());
    EXPECT_EQ(textconv::convert_title(title, start.mode),
              code_units_of(start.first_title, start.mode));
  }
}

TEST(SampleFile, IndexIsContiguousWithOwnRecordsAndEmptyFillers) {
  const Bytes& file = sample_file();
  const auto table_end =
      static_cast<std::int64_t>(songfile::index_table_offset) +
      static_cast<std::int64_t>(highest_sample_slot + 2) * songfile::index_entry_size;
  std::int64_t previous = table_end;
  for (std::size_t slot = 0; slot <= highest_sample_slot; ++slot) {
    const IndexEntry entry = entry_at(file, slot);
    ASSERT_FALSE(entry.is_zero()) << "slot " << slot;
    // Strictly rising locations mean that no two slots share a record, not even two empty fillers.
    ASSERT_GT(entry.location(), previous) << "slot " << slot;
    previous = entry.location();
  }
  EXPECT_TRUE(entry_at(file, highest_sample_slot + 1).is_zero());
  // Slot 10 follows the first section's ten titles; rows past the table read a zero entry.
  EXPECT_TRUE(title_at(file, entry_at(file, 10).location()).empty());
  EXPECT_TRUE(title_at(file, songfile::first_record_location).empty());
  EXPECT_LT(static_cast<std::int64_t>(file.size()), largest_sample_size);
}

struct BadTitles {
  const char* what;
  std::string text;
  int line;
};

TEST(SampleFile, UnstorableInputNamesItsLineAndFails) {
  const BadTitles cases[] = {
      {"character without a GBK code", "# sample\n@ 20001 C\n春天\n한국\n", 4},
      {"non-ASCII in mode E", "@ 30001 E\nCafé\n", 2},
      {"ASCII the Vietnamese encoding reads as a letter", "@ 50001 V\nMây ~ trời\n", 2},
      {"letter that no Vietnamese byte reads", "@ 50001 V\nỴ\n", 2},
      {"song number read in another mode", "@ 30001 C\nabc\n", 1},
  };
  for (const BadTitles& bad : cases) {
    SCOPED_TRACE(bad.what);
    test_support::TempDir dir;
    const std::string titles = dir.file("titles.txt");
    const std::string output = dir.file("out.bin");
    test_support::write_file(titles, test_support::bytes_of(bad.text));
    const test_support::ToolResult result =
        test_support::run_tool(MAKE_SAMPLE_COMMAND, {"make_sample", titles, output}, dir.path());
    EXPECT_EQ(result.status, 1);
    const std::string prefix =
        "songtitles-make-sample: " + titles + ":" + std::to_string(bad.line) + ": ";
    EXPECT_EQ(result.err.rfind(prefix, 0), 0U) << result.err;
    EXPECT_GT(result.err.size(), prefix.size() + 1) << result.err;
    EXPECT_FALSE(test_support::file_exists(output));
  }
}

}  // namespace
