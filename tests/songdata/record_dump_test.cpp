#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "songdata/song_data.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using songdata::DumpResult;
using test_support::Bytes;
using test_support::read_file;
using test_support::TempDir;

constexpr std::int32_t short_record = 0x10036;

// A song data file in memory and a directory for its dumps.
class Dump : public testing::Test {
 protected:
  DumpResult dump(const std::string& description, songdata::ShortestRecord shortest) {
    data_ = songfile::parse_song_description(description).bytes();
    songdata::MemorySource source(data_);
    return songdata::dump_shortest_record(shortest, source, {dir_.fd(), {}});
  }
  Bytes raw(std::int32_t index) const {
    return read_file(dir_.file(std::to_string(index) + "_raw.dat"));
  }
  Bytes masked(std::int32_t index) const {
    return read_file(dir_.file(std::to_string(index) + "_masked.dat"));
  }
  // The stored bytes from offset - 48 on.
  Bytes stored(std::int32_t offset, std::size_t length) const {
    const auto start = data_.begin() + (offset - 48);
    return Bytes(start, start + static_cast<std::ptrdiff_t>(length));
  }

  TempDir dir_;
  Bytes data_;
};

TEST_F(Dump, RawDumpIsAsStoredAndMaskedDumpUnmasksFromTheFifthByte) {
  // Key 0x5A, three middle bytes, "AB" masked and the key; the next record 7 bytes on.
  const std::string file =
      "fill 11\n"
      "record 0x10036 key 5a \"AB\" middle 01 02 03\n"
      "record 0x1003d key 77 \"xyz\"\n";
  ASSERT_EQ(dump(file, {21234, short_record, 7}).status, DumpResult::Status::done);
  const Bytes raw = this->raw(21234);
  EXPECT_EQ(raw, stored(short_record, 52 + 7));
  Bytes expected = raw;
  // The rest of the record, then the first four bytes of the next one, unmasked.
  const Bytes unmasked{'A', 'B', 0x00, 0x77 ^ 0x5A, 0x5A, 0x5A, 0x5A};
  std::copy(unmasked.begin(), unmasked.end(), expected.begin() + 52);
  EXPECT_EQ(masked(21234), expected);
  EXPECT_EQ(raw[48], 0x5A);
  EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 48), Bytes(48, 0x11));
}

TEST_F(Dump, ZeroAndNegativeGapsDumpOnlyTheFirst52Bytes) {
  for (const std::int32_t gap : {0, -9216000}) {
    ASSERT_EQ(
        dump("fill 3c\nrecord 0x10036 key 5a \"AB\"\nsize 0x20000", {7, short_record, gap}).status,
        DumpResult::Status::done);
    EXPECT_EQ(raw(7), stored(short_record, 52)) << gap;
    EXPECT_EQ(masked(7), raw(7)) << gap;
  }
}

TEST_F(Dump, KeyZeroGivesTwoEqualFiles) {
  ASSERT_EQ(dump("record 0x10036 key 00 \"Same\"\nsize 0x20000", {9, short_record, 100}).status,
            DumpResult::Status::done);
  EXPECT_EQ(raw(9).size(), 152u);
  EXPECT_EQ(masked(9), raw(9));
}

TEST_F(Dump, BytesPastTheEndOfTheFileAreFF) {
  ASSERT_EQ(dump("record 0x10036 key 0f \"A\"", {5, short_record, 10}).status,
            DumpResult::Status::done);
  // 48 + 4 + "A" ^ key + key: the file ends after byte 53 of the dump.
  const Bytes raw = this->raw(5);
  ASSERT_EQ(raw.size(), 62u);
  EXPECT_EQ(raw[52], 'A' ^ 0x0F);
  EXPECT_EQ(raw[53], 0x0F);
  const Bytes masked = this->masked(5);
  EXPECT_EQ(masked[52], 'A');
  EXPECT_EQ(masked[53], 0x00);
  for (std::size_t p = 54; p < 62; ++p) {
    EXPECT_EQ(raw[p], 0xFF) << p;
    EXPECT_EQ(masked[p], 0xFF ^ 0x0F) << p;
  }
}

TEST_F(Dump, TheStartingRecordCreatesTwoEmptyFilesAndFails) {
  EXPECT_EQ(dump("record 0x10036 key 00 \"A\"", {}).status, DumpResult::Status::seek_failed);
  EXPECT_TRUE(raw(0).empty());
  EXPECT_TRUE(masked(0).empty());
}

TEST_F(Dump, ADirectoryInTheWayIsAFileError) {
  ASSERT_EQ(mkdir(dir_.file("3_masked.dat").c_str(), 0755), 0);
  const DumpResult result = dump("record 0x10036 key 00 \"A\"", {3, short_record, 4});
  EXPECT_EQ(result.status, DumpResult::Status::file_error);
  EXPECT_EQ(result.path, "3_masked.dat");
  EXPECT_EQ(result.reason, "Is a directory");
}

TEST_F(Dump, NeverOpensTheSongDataFile) {
  // The song data file is itself called like the masked dump.
  const Bytes song = songfile::parse_song_description("record 0x10036 key 00 \"A\"").bytes();
  test_support::write_file(dir_.file("4_masked.dat"), song);
  struct stat info {};
  ASSERT_EQ(stat(dir_.file("4_masked.dat").c_str(), &info), 0);
  songdata::MemorySource source(song);
  const DumpResult result = songdata::dump_shortest_record(
      {4, short_record, 4}, source, {dir_.fd(), songdata::identity_of(info)});
  EXPECT_EQ(result.status, DumpResult::Status::file_error);
  EXPECT_EQ(result.path, "4_masked.dat");
  EXPECT_EQ(result.reason, "is the song data file");
  EXPECT_FALSE(test_support::file_exists(dir_.file("4_raw.dat")));
  EXPECT_EQ(read_file(dir_.file("4_masked.dat")), song);
}

}  // namespace
