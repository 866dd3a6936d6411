#include <map>
#include <string>
#include <vector>

#include "tests/songtitles/cli_test_fixture.hpp"
#include "tools/songfile/song_file_builder.hpp"

namespace cli_test {
namespace {

constexpr int rows_per_run = 1000;
constexpr std::int64_t first_location = 0x10036;
// Farther apart than 28672 bytes: such neighbours are never the shortest pair.
constexpr std::int64_t far_step = 28800;

struct Record {
  std::int64_t location;
  std::uint8_t key;
  std::string title;
};

// A song data file in terms of its index slots and records, and the listing a run over it
// must print.
struct Scenario {
  std::vector<std::int64_t> slots;
  std::vector<Record> records;
  std::string extra_lines;

  // `count` slots from `first_slot` on, far apart; earlier slots all point at one location.
  Scenario(int first_slot, int count) {
    slots.assign(static_cast<std::size_t>(first_slot), first_location);
    for (int k = 0; k < count; ++k) slots.push_back(first_location + k * far_step);
  }
  std::int64_t& slot(int k) { return slots[static_cast<std::size_t>(k)]; }

  std::string description() const {
    std::string text;
    for (const std::int64_t location : slots) {
      const auto entry = songfile::entry_for_location(location);
      text += "entry " + std::to_string(entry->block) + " " + std::to_string(entry->page) + " " +
              std::to_string(entry->unit) + "\n";
    }
    text += "end\n";
    for (const Record& record : records) {
      char key[3];
      std::snprintf(key, sizeof key, "%02x", record.key);
      text += "record " + std::to_string(record.location) + " key " + key + " \"" +
              escaped(record.title) + "\"\n";
    }
    return text + extra_lines;
  }

  std::string listing(int first_record) const {
    std::string text = summary_line(0, static_cast<int>(slots.size()));
    for (int r = 0; r < rows_per_run; ++r) {
      const auto slot = static_cast<std::size_t>(first_record - 20001 + r);
      const std::int64_t location = slot < slots.size() ? slots[slot] : 65574;
      const auto entry = songfile::entry_for_location(location);
      text += location_line(location, entry->block, entry->page, entry->unit, first_record + r);
    }
    return text;
  }

  static std::string escaped(const std::string& title) {
    std::string text;
    for (const char c : title) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
        text += c;
      } else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        text += hex;
      }
    }
    return text;
  }
};

Bytes utf16(const std::string& ascii) {
  Bytes units;
  for (const char c : ascii) {
    units.push_back(static_cast<std::uint8_t>(c));
    units.push_back(0);
  }
  return units;
}

// The title list a run writes: each row's song number, then the given title part (code units
// or bytes), then the row end. Rows without a given part hold only their number.
Bytes title_list(bool utf16_text, int first_song, const std::map<int, Bytes>& titles) {
  Bytes file;
  if (utf16_text) file = {0xFF, 0xFE};
  for (int r = 0; r < rows_per_run; ++r) {
    const std::string prefix = std::to_string(first_song + r) + " ";
    const Bytes number = utf16_text ? utf16(prefix) : Bytes(prefix.begin(), prefix.end());
    file.insert(file.end(), number.begin(), number.end());
    if (const auto title = titles.find(r); title != titles.end())
      file.insert(file.end(), title->second.begin(), title->second.end());
    file.push_back(0x0D);
    file.push_back(0x00);
  }
  return file;
}

class CompleteRun : public CliTest {
 protected:
  void build(const Scenario& scenario) { song_file(scenario.description()); }
  // The stored bytes that the dumps of the record at `offset` with `gap` must hold, with the
  // masked copy's bytes from 52 on XOR the key.
  void expect_dumps(int index, std::int64_t offset, int gap) {
    const Bytes song = contents("songs.bin");
    const std::size_t length = 52 + static_cast<std::size_t>(gap > 0 ? gap : 0);
    Bytes raw(length, 0xFF);
    for (std::size_t p = 0; p < length; ++p) {
      const auto at = static_cast<std::size_t>(offset - 48) + p;
      if (at < song.size()) raw[p] = song[at];
    }
    Bytes masked = raw;
    for (std::size_t p = 52; p < length; ++p) masked[p] ^= raw[48];
    EXPECT_EQ(contents(std::to_string(index) + "_raw.dat"), raw);
    EXPECT_EQ(contents(std::to_string(index) + "_masked.dat"), masked);
  }
};

TEST_F(CompleteRun, ModeCDecodesGbkAndDumpsThePairWithTheSmallestPositiveGap) {
  Scenario scenario(0, rows_per_run);
  scenario.slot(500) = scenario.slot(499) + 0x100;
  scenario.records = {
      {scenario.slot(0), 0x5A, "\xC4\xE3"},
      {scenario.slot(1), 0x00, ""},
      // AAA1 lies in a user-defined area: its slot holds 0 and ends the row.
      {scenario.slot(2), 0x33,
       "A\xAA\xA1"
       "B"},
      {scenario.slot(3), 0x80, "\xA1\xAA\xFE\x50"},
      {scenario.slot(499), 0x21, "short"},
      {scenario.slot(500), 0x42, "next"},
  };
  build(scenario);
  const ToolResult result = run_song("20001");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            scenario.listing(20001) + shortest_line(20501, int(scenario.slot(499)), 0x100));
  const Bytes expected = title_list(true, 20001,
                                    {{0, {0x60, 0x4F}},
                                     {2, {'A', 0}},
                                     {3, {0x15, 0x20, 0x15, 0xE8}},
                                     {499, utf16("short")},
                                     {500, utf16("next")}});
  EXPECT_EQ(contents("titles.txt"), expected);
  // The worked row: 20001 and C4 E3.
  EXPECT_EQ(Bytes(expected.begin() + 2, expected.begin() + 18),
            (Bytes{0x32, 0, 0x30, 0, 0x30, 0, 0x30, 0, 0x31, 0, 0x20, 0, 0x60, 0x4F, 0x0D, 0}));
  expect_dumps(20501, scenario.slot(499), 0x100);
}

TEST_F(CompleteRun, ModeEWritesBytesAndDumpsAZeroGapAs52EqualBytes) {
  // Song 30001 reads record 27940, the index's slot 7939.
  Scenario scenario(7939, rows_per_run);
  scenario.slot(7939 + 2) = scenario.slot(7939 + 1);
  scenario.records = {
      {scenario.slot(7939), 0x00, "AB"},
      {scenario.slot(7939 + 1), 0x7E, "A"},
  };
  build(scenario);
  const ToolResult result = run_song("30001");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            scenario.listing(27940) + shortest_line(27942, int(scenario.slot(7940)), 0));
  const Bytes expected = title_list(false, 30001, {{0, {'A', 'B'}}, {1, {'A', 0}}, {2, {'A', 0}}});
  EXPECT_EQ(contents("titles.txt"), expected);
  EXPECT_EQ(Bytes(expected.begin(), expected.begin() + 20),
            (Bytes{0x33, 0x30, 0x30, 0x30, 0x31, 0x20, 0x41, 0x42, 0x0D, 0x00,  //
                   0x33, 0x30, 0x30, 0x30, 0x32, 0x20, 0x41, 0x00, 0x0D, 0x00}));
  expect_dumps(27942, scenario.slot(7940), 0);
}

TEST_F(CompleteRun, ModeVMapsLettersAndRowsPastTheTableGiveANegativeGap) {
  // Song 50001 reads record 34583, slot 14582; the table ends three slots later.
  Scenario scenario(14582, 3);
  scenario.records = {
      {scenario.slot(14582), 0x11, "A^B"},
      {scenario.slot(14583), 0x22, "x_y"},
      {scenario.slot(14584), 0xEE,
       "\x7B\xFF\x8F"
       "z"},
  };
  build(scenario);
  const ToolResult result = run_song("50001");
  EXPECT_EQ(result.status, 0);
  const std::int64_t last = scenario.slot(14584);
  EXPECT_EQ(result.err,
            scenario.listing(34583) + shortest_line(34586, int(last), int(65574 - last)));
  EXPECT_EQ(contents("titles.txt"),
            title_list(true, 50001,
                       {{0, {0x41, 0, 0xC1, 0, 0x42, 0}},
                        {1, {'x', 0}},
                        // 0x7B reads slot 2, 0xFF slot 134, 0x8F the empty slot 22.
                        {2, {0xC0, 0, 0xF5, 0x1E}}}));
  expect_dumps(34586, last, -1);
}

TEST_F(CompleteRun, WithoutAGapBelow28672TheEmptyDumpsOfRecord0EndTheRunWithStatus1) {
  // Song 70001 reads record 33643, slot 13642.
  Scenario scenario(13642, rows_per_run);
  scenario.records = {{scenario.slot(13642), 0x01, "\xC4\xE3"}};
  build(scenario);
  const ToolResult result = run_song("70001");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, scenario.listing(33643) + "Shortest at: 0 ( 0x00000000, 0x7000)");
  EXPECT_EQ(contents("titles.txt"), title_list(true, 70001, {{0, {0x60, 0x4F}}}));
  EXPECT_EQ(contents("0_raw.dat"), Bytes{});
  EXPECT_EQ(contents("0_masked.dat"), Bytes{});
}

TEST_F(CompleteRun, SongNumbersCountPastTheEndOfTheirRangeInTheSameMode) {
  // Song 27500 reads records 27500 to 28499, slots 7499 to 8498; 27940 is read as GBK too.
  Scenario scenario(7499, rows_per_run);
  scenario.records = {{scenario.slot(7499), 0x00, "key zero"},
                      {scenario.slot(7499 + 440), 0x00, "\xC4\xE3"},
                      {scenario.slot(7499 + 999), 0x00, "end"}};
  scenario.slot(7499 + 1) = scenario.slot(7499) + 0x800;
  build(scenario);
  const ToolResult result = run_song("27500");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            scenario.listing(27500) + shortest_line(27501, int(scenario.slot(7499)), 0x800));
  EXPECT_EQ(
      contents("titles.txt"),
      title_list(true, 27500, {{0, utf16("key zero")}, {440, {0x60, 0x4F}}, {999, utf16("end")}}));
  // Under the key 0 the masked dump is the raw one.
  expect_dumps(27501, scenario.slot(7499), 0x800);
  EXPECT_EQ(contents("27501_masked.dat"), contents("27501_raw.dat"));
}

TEST_F(CompleteRun, ARecordNearTheEndOfTheFileIsDumpedWithFFBytesPastTheEnd) {
  Scenario scenario(0, rows_per_run);
  scenario.slot(1) = scenario.slot(0) + 32;
  scenario.records = {{scenario.slot(0), 0x0F, "AB"}};
  // The file ends two bytes after the record's end byte.
  scenario.extra_lines = "size " + std::to_string(scenario.slot(0) + 9) + "\n";
  build(scenario);
  const ToolResult result = run_song("20001");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, scenario.listing(20001) + shortest_line(20002, int(scenario.slot(0)), 32));
  expect_dumps(20002, scenario.slot(0), 32);
  const Bytes masked = contents("20002_masked.dat");
  EXPECT_EQ(Bytes(masked.begin() + 52, masked.begin() + 58),
            (Bytes{'A', 'B', 0x00, 0x0F, 0x0F, 0xFF ^ 0x0F}));
}

}  // namespace
}  // namespace cli_test
