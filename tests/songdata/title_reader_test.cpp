#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "songdata/song_data.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using songdata::ReadStatus;
using songdata::TitleRead;

std::string title_text(const songdata::TitleReader& reader) {
  const auto title = reader.title();
  return std::string(title.begin(), title.end());
}

// A song data file described in text, its index loaded, read through one TitleReader.
class Titles {
 public:
  explicit Titles(const std::string& description)
      : bytes_(songfile::parse_song_description(description).bytes()), source_(bytes_) {
    EXPECT_EQ(songdata::load_song_index(source_, index_), 0);
  }
  TitleRead read(std::int32_t record_index) {
    return reader_.read_title(source_, index_, record_index);
  }
  std::string title() const { return title_text(reader_); }
  const songdata::ShortestRecord& shortest() const { return reader_.shortest(); }
  // Reads records first, first + 1, ... and returns their titles.
  std::vector<std::string> read_all(std::int32_t first, int count) {
    std::vector<std::string> titles;
    for (int r = 0; r < count; ++r) {
      read(first + r);
      titles.push_back(title());
    }
    return titles;
  }

 private:
  songfile::Bytes bytes_;
  songdata::MemorySource source_;
  songdata::SongIndex index_;
  songdata::TitleReader reader_;
};

TEST(RecordLocation, FollowsBlocksOfSixtyPagesOfUnitsOfEightBytes) {
  EXPECT_EQ(songdata::record_location(0, 0, 0), 65574);
  EXPECT_EQ(songdata::record_location(0, 0, 2), 65574 + 16);
  EXPECT_EQ(songdata::record_location(0, 1, 0), 65574 + 19200 * 8);
  EXPECT_EQ(songdata::record_location(1, 0, 0), 65574 + 1152000 * 8);
  EXPECT_EQ(songdata::record_location(255, 255, 65534), 2'389'837'846);
}

TEST(TitleReader, LocationsBeyondSigned32BitsFailLikeASeek) {
  // (233, 0, 11258) is the last entry of its page that still lies at or below 2^31 - 1.
  Titles titles("entry 233 0 11258\nentry 233 0 11260\nentry 234 0 0\nend");
  const TitleRead last_reachable = titles.read(20001);
  EXPECT_EQ(last_reachable.location, 2'147'483'638);
  EXPECT_EQ(last_reachable.status, ReadStatus::ok);
  EXPECT_EQ(titles.title(), "");
  for (const std::int32_t record : {20002, 20003}) {
    const TitleRead beyond = titles.read(record);
    EXPECT_GT(beyond.location, songdata::largest_location);
    EXPECT_EQ(beyond.status, ReadStatus::out_of_reach);
  }
}

TEST(TitleReader, UnmasksTheTitleUnderAnyKey) {
  // The same title "Hi" stored under three keys, the last at the end of the file.
  Titles titles(
      "song 0x10036 key 00 \"Hi\"\n"
      "song 0x20036 key 5a \"Hi\"\n"
      "song 0x30036 key ff \"Hi\"\n"
      "end");
  EXPECT_EQ(titles.read_all(20001, 3), (std::vector<std::string>{"Hi", "Hi", "Hi"}));
}

TEST(TitleReader, StoredBytesAreTitleXorKeyEndedByTheKey) {
  // Key 0x20: 'H' ^ 0x20 = 'h', 'i' ^ 0x20 = 'I', then the key ends the title.
  Titles titles("entry 0 0 0\nend\nbytes 0x10026 20 01 02 03 68 49 20 41 41");
  titles.read(20001);
  EXPECT_EQ(titles.title(), "Hi");
}

struct TitleCase {
  const char* name;
  const char* description;
  std::string title;
};

class TitleEnds : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleEnds, ReadsTheTitleOfTheFirstRecord) {
  Titles titles(GetParam().description);
  EXPECT_EQ(titles.read(20001).status, ReadStatus::ok);
  EXPECT_EQ(titles.title(), GetParam().title);
}

// 0x10036 is the location of the entry 0 0 2.
INSTANTIATE_TEST_SUITE_P(
    EndsOfATitle, TitleEnds,
    testing::Values(
        TitleCase{"KeyZeroEndsAtAZeroByte", "entry 0 0 2\nend\nrecord 0x10036 key 00 \"Hi\"", "Hi"},
        TitleCase{"EmptyTitle", "entry 0 0 2\nend\nrecord 0x10036 key 33 \"\"", ""},
        TitleCase{"RecordPastTheEndOfTheFile", "entry 0 0 0x100\nend", ""},
        TitleCase{"RecordStartingAtTheEndOfTheFile", "entry 0 0 2\nend\nsize 0x10036", ""},
        // Past the end every stored byte is 0xFF, which ends the title under the key 0xFF...
        TitleCase{"KeyFFEndsAtTheEndOfTheFile",
                  "entry 0 0 2\nend\nrecord 0x10036 key ff \"AB\" unterminated", "AB"},
        // ...and under any other key unmasks to 0xFF ^ key until the title is 255 bytes long.
        TitleCase{"OtherKeysRunPastTheEndOfTheFile",
                  "entry 0 0 2\nend\nrecord 0x10036 key 0f \"AB\" unterminated",
                  "AB" + std::string(253, '\xF0')},
        TitleCase{"AtMost255Bytes", "entry 0 0 2\nend\nrecord 0x10036 key 5a \"A\"*300",
                  std::string(255, 'A')},
        TitleCase{"Exactly255Bytes", "entry 0 0 2\nend\nrecord 0x10036 key 5a \"B\"*255",
                  std::string(255, 'B')}),
    [](const testing::TestParamInfo<TitleCase>& param_info) { return param_info.param.name; });

struct Shortest {
  std::int32_t index;
  std::int32_t offset;
  std::int32_t gap;
  bool operator==(const Shortest&) const = default;
};

Shortest shortest_after(const std::string& description, int rows) {
  Titles titles(description);
  titles.read_all(20001, rows);
  const songdata::ShortestRecord& s = titles.shortest();
  return {s.index, s.offset, s.gap};
}

void PrintTo(const Shortest& s, std::ostream* os) {
  *os << "{" << s.index << ", " << s.offset << ", " << s.gap << "}";
}

// Entries 0 1 u lie at page_start + 8u.
constexpr std::int32_t page_start = 65574 + 19200 * 8;

TEST(ShortestRecord, NamesTheRowAfterTheFirstSmallestGap) {
  EXPECT_EQ(shortest_after("entry 0 1 0\nentry 0 1 0x20\nentry 0 1 0x40\nentry 0 1 0x50\n"
                           "entry 0 1 0x60\nend",
                           5),
            (Shortest{20004, page_start + 0x200, 0x80}));
}

TEST(ShortestRecord, AnEqualLocationGivesGapZero) {
  EXPECT_EQ(shortest_after("entry 0 1 0\nentry 0 1 0x20\nentry 0 1 0x20\nend", 3),
            (Shortest{20003, page_start + 0x100, 0}));
}

TEST(ShortestRecord, ARecordBeforeThePreviousOneWinsOverAnyPositiveGap) {
  EXPECT_EQ(shortest_after("entry 0 1 0\nentry 0 1 2\nentry 0 1 0x400\nentry 0 1 0x200\nend", 4),
            (Shortest{20004, page_start + 0x2000, -0x1000}));
}

TEST(ShortestRecord, GapsOf28672OrMoreLeaveTheStartingValues) {
  // 28672 = 8 × 0xE00: equal to the starting gap, which only a smaller one replaces.
  EXPECT_EQ(shortest_after("entry 0 1 0\nentry 0 1 0xE00\nentry 0 1 0x1C00\nend", 3),
            (Shortest{0, 0, 28672}));
}

TEST(ShortestRecord, RowsPastTheTableGetANegativeGapThenGapZero) {
  // Record 20002 lies at 65574 + 0x4000; 20003 on reads the zero entry at 65574.
  EXPECT_EQ(shortest_after("entry 0 0 0x400\nentry 0 0 0x800\nend", 6),
            (Shortest{20003, 65574 + 0x4000, -0x4000}));
}

}  // namespace
