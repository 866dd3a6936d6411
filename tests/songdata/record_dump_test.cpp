#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "songdata/song_data.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using Status = songdata::ShortestDump::Status;
using test_support::Bytes;

constexpr std::int32_t short_record = 0x10036;

// Every read fails as a damaged disk does.
class FailingSource final : public songdata::ByteSource {
 public:
  songdata::ByteView read(std::uint64_t, std::size_t) override { return {{}, EIO}; }
};

// A song data file in memory and the dump made from it.
class Dump : public testing::Test {
 protected:
  songdata::ShortestDump& dump(const std::string& description, songdata::ShortestRecord shortest) {
    data_ = songfile::parse_song_description(description).bytes();
    songdata::MemorySource source(data_);
    songdata::make_shortest_dump(shortest, source, dump_);
    return dump_;
  }
  // The dump's index is not part of its bytes; the argument keeps the cases readable.
  Bytes raw(std::int32_t) const { return to_bytes(dump_.raw_bytes()); }
  Bytes masked(std::int32_t) const { return to_bytes(dump_.masked_bytes()); }
  // The stored bytes from offset - 48 on.
  Bytes stored(std::int32_t offset, std::size_t length) const {
    const auto start = data_.begin() + (offset - 48);
    return Bytes(start, start + static_cast<std::ptrdiff_t>(length));
  }
  static Bytes to_bytes(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
  }

  songdata::ShortestDump dump_;
  Bytes data_;
};

TEST_F(Dump, RawDumpIsAsStoredAndMaskedDumpUnmasksFromTheFifthByte) {
  // Key 0x5A, three middle bytes, "AB" masked and the key; the next record 7 bytes on.
  const std::string file =
      "fill 11\n"
      "record 0x10036 key 5a \"AB\" middle 01 02 03\n"
      "record 0x1003d key 77 \"xyz\"\n";
  ASSERT_EQ(dump(file, {21234, short_record, 7}).status, Status::done);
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
        Status::done);
    EXPECT_EQ(raw(7), stored(short_record, 52)) << gap;
    EXPECT_EQ(masked(7), raw(7)) << gap;
  }
}

TEST_F(Dump, KeyZeroGivesTwoEqualFiles) {
  ASSERT_EQ(dump("record 0x10036 key 00 \"Same\"\nsize 0x20000", {9, short_record, 100}).status,
            Status::done);
  EXPECT_EQ(raw(9).size(), 152u);
  EXPECT_EQ(masked(9), raw(9));
}

TEST_F(Dump, BytesPastTheEndOfTheFileAreFF) {
  ASSERT_EQ(dump("record 0x10036 key 0f \"A\"", {5, short_record, 10}).status, Status::done);
  // 48 + 4 + "A" ^ key + key: the file ends after byte 53 of the dump.
  const Bytes raw = this->raw(5);
  ASSERT_EQ(raw.size(), 62u);
  EXPECT_EQ(raw[52], 'A' ^ 0x0F);
  EXPECT_EQ(raw[53], 0x0F);
  const Bytes masked = this->masked(5);
  ASSERT_EQ(masked.size(), 62u);
  EXPECT_EQ(masked[52], 'A');
  EXPECT_EQ(masked[53], 0x00);
  for (std::size_t p = 54; p < 62; ++p) {
    EXPECT_EQ(raw[p], 0xFF) << p;
    EXPECT_EQ(masked[p], 0xFF ^ 0x0F) << p;
  }
}

TEST_F(Dump, TheStartingRecordHasNoBytes) {
  EXPECT_EQ(dump("record 0x10036 key 00 \"A\"", {}).status, Status::before_start);
  EXPECT_TRUE(raw(0).empty());
  EXPECT_TRUE(masked(0).empty());
}

TEST_F(Dump, AReadErrorIsReported) {
  FailingSource source;
  songdata::ShortestDump dump;
  songdata::make_shortest_dump({7, short_record, 4}, source, dump);
  EXPECT_EQ(dump.status, Status::read_error);
  EXPECT_EQ(dump.error, EIO);
}

}  // namespace
