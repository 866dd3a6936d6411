#include "platform/song_data_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/support/temp_dir.hpp"

namespace {

using Reads = platform::SongDataFile::Reads;
using test_support::Bytes;

Bytes view_bytes(const songdata::ByteView& view) {
  return Bytes(view.bytes.begin(), view.bytes.end());
}

Bytes random_bytes(std::size_t size) {
  Bytes data(size);
  std::mt19937 random(7);
  for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
  return data;
}

// Mapped reads and positioned reads through a window must both give what memory gives, at
// every offset and length.
TEST(SongDataFile, MappedAndPositionedReadsGiveTheBytesOfTheFile) {
  test_support::TempDir dir;
  const Bytes data = random_bytes(200'000);
  test_support::write_file(dir.file("songs.bin"), data);
  songdata::MemorySource memory(data);
  platform::SongDataFile mapped;
  platform::SongDataFile positioned;
  ASSERT_EQ(mapped.open(dir.file("songs.bin")), 0);
  ASSERT_EQ(positioned.open(dir.file("songs.bin"), Reads::positioned), 0);
  std::mt19937 random(11);
  std::uniform_int_distribution<std::uint64_t> offsets(0, data.size() + 1000);
  std::uniform_int_distribution<std::size_t> lengths(0, 90'000);
  for (int n = 0; n < 2000; ++n) {
    // Mostly close to the previous read, as records of a run are.
    const std::uint64_t offset = n % 3 == 0 ? offsets(random) : 65574 + std::uint64_t(n) * 97;
    const std::size_t length = n % 5 == 0 ? lengths(random) : 259;
    const Bytes expected = view_bytes(memory.read(offset, length));
    ASSERT_EQ(view_bytes(mapped.read(offset, length)), expected) << offset << " " << length;
    const songdata::ByteView read = positioned.read(offset, length);
    ASSERT_EQ(read.error, 0);
    ASSERT_EQ(view_bytes(read), expected) << offset << " " << length;
  }
}

// Reads in passing give back the pages behind them as they move some megabytes on, forward or
// back: whatever was given back, each read gives the file's bytes.
TEST(SongDataFile, ReadsInPassingGiveTheBytesOfTheFileWhereverTheyMove) {
  test_support::TempDir dir;
  const Bytes data = random_bytes(12'000'000);
  test_support::write_file(dir.file("songs.bin"), data);
  platform::SongDataFile file;
  ASSERT_EQ(file.open(dir.file("songs.bin"), Reads::mapped_in_passing), 0);
  for (const std::uint64_t offset :
       {std::uint64_t{0}, std::uint64_t{5'000'000}, std::uint64_t{5'000'300},
        std::uint64_t{11'999'000}, std::uint64_t{6'000'000}, std::uint64_t{65'535},
        std::uint64_t{65'536}, std::uint64_t{9'437'184}, std::uint64_t{4'000'000},
        std::uint64_t{5'000'000}}) {
    const std::size_t length = 70'000;
    const auto end =
        static_cast<std::size_t>(std::min<std::uint64_t>(offset + length, data.size()));
    ASSERT_EQ(view_bytes(file.peek(offset, length)),
              Bytes(data.begin() + static_cast<std::ptrdiff_t>(offset),
                    data.begin() + static_cast<std::ptrdiff_t>(end)))
        << offset;
    EXPECT_TRUE(file.intact());
  }
}

// Another process cuts the file after it was opened and mapped: the pages past the new end are
// gone. Reads go on as positioned reads give them, with no signal, whether the mapping keeps
// its pages or gives them back as it goes.
TEST(SongDataFile, AFileThatShrinksUnderItsMappingReadsAsItIsNow) {
#if defined(_WIN32)
  GTEST_SKIP() << "files are not mapped on Windows";
#endif
  test_support::TempDir dir;
  const Bytes data = random_bytes(1'000'000);
  const std::string path = dir.file("songs.bin");
  constexpr std::uintmax_t new_size = 100'000;
  for (const Reads reads : {Reads::mapped_where_possible, Reads::mapped_in_passing}) {
    SCOPED_TRACE(reads == Reads::mapped_in_passing ? "in passing" : "kept");
    test_support::write_file(path, data);
    platform::SongDataFile file;
    ASSERT_EQ(file.open(path, reads), 0);
    ASSERT_EQ(view_bytes(file.read(900'000, 259)),
              Bytes(data.begin() + 900'000, data.begin() + 900'259));

    std::filesystem::resize_file(path, new_size);
    const songdata::ByteView past = file.read(900'000, 259);
    EXPECT_EQ(past.error, 0);
    EXPECT_TRUE(past.bytes.empty());
    EXPECT_EQ(view_bytes(file.read(new_size - 10, 259)),
              Bytes(data.begin() + new_size - 10, data.begin() + new_size));
    EXPECT_EQ(view_bytes(file.read(0, 16)), Bytes(data.begin(), data.begin() + 16));
  }
}

TEST(SongDataFile, RefusesWhatCannotServe) {
  test_support::TempDir dir;
  platform::SongDataFile file;
  EXPECT_EQ(file.open(dir.file("missing.bin")), ENOENT);
  EXPECT_EQ(file.open(dir.path()), EISDIR);
}

}  // namespace
