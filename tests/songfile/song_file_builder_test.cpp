/*
 * Checks SongFileBuilder, which collects index entries, records and raw bytes and produces a song
 * data file in memory or on disk. Calls chain on one builder, and their order decides the result:
 * entries take successive table slots, and where pieces overlap the later one wins. Fill and size
 * apply to the whole file when it is produced. The in-memory bytes are first compared with literal
 * values, then serve as the reference for written files.
 */
#include "tools/songfile/song_file_builder.hpp"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <stdexcept>

#include "tests/songfile/temporary_file.hpp"

namespace songfile {
namespace {

constexpr std::int64_t mebibyte = 1024 * 1024;
// Equals 65590, the location of entry 0/0/2.
constexpr std::int64_t record_at = 0x10036;

// Does no bounds check: offset + count must not exceed the file's size, which is why some tests
// assert the size first.
Bytes slice(const Bytes& file, std::int64_t offset, std::size_t count) {
  const auto begin = file.begin() + offset;
  return Bytes(begin, begin + static_cast<std::ptrdiff_t>(count));
}

// The flag argument decides bit 0 of the unit, whatever the unit holds: 0x0a01 without a flag is
// stored as 0a 00, and 0x12fe with one as 12 ff. entry_bytes stores its four bytes unchanged, and
// a terminator takes a slot like an entry, giving 6 * 4 bytes.
TEST(SongFileBuilder, LaysIndexEntriesAtTheTableInTheOrderAdded) {
  SongFileBuilder builder;
  builder.entry(1, 2, 0x0a00).entry(0, 0, 0x0a01).entry(3, 4, 0x12fe, true);
  builder.entry_bytes(0xde, 0xad, 0xbe, 0xef).terminator(true).terminator();
  const Bytes file = builder.bytes();

  ASSERT_EQ(builder.file_size(), index_table_offset + 6 * 4);
  ASSERT_EQ(file.size(), static_cast<std::size_t>(builder.file_size()));
  EXPECT_EQ(slice(file, index_table_offset, 24),
            (Bytes{0x01, 0x02, 0x0a, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x03, 0x04, 0x12, 0xff,
                   0xde, 0xad, 0xbe, 0xef, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(slice(file, 0, index_table_offset), Bytes(index_table_offset, 0));
}

// Only the title is masked; the key and middle bytes are stored plainly. "Hi" takes 1 + 3 + 2 + 1
// = 7 bytes with the closing key and 6 without it, and middle bytes that are not given are zero.
TEST(SongFileBuilder, StoresRecordAsKeyMiddleMaskedTitleAndKey) {
  const Bytes terminated =
      SongFileBuilder().record(record_at, 0x5a, "Hi", true, {0x01, 0x02, 0x03}).bytes();
  ASSERT_EQ(terminated.size(), static_cast<std::size_t>(record_at + 7));
  EXPECT_EQ(slice(terminated, record_at, 7),
            (Bytes{0x5a, 0x01, 0x02, 0x03, 'H' ^ 0x5a, 'i' ^ 0x5a, 0x5a}));

  const Bytes unterminated = SongFileBuilder().record(record_at, 0x5a, "Hi", false).bytes();
  ASSERT_EQ(unterminated.size(), static_cast<std::size_t>(record_at + 6));
  EXPECT_EQ(slice(unterminated, record_at, 6),
            (Bytes{0x5a, 0x00, 0x00, 0x00, 'H' ^ 0x5a, 'i' ^ 0x5a}));
}

TEST(SongFileBuilder, SongAddsTheEntryOfItsLocationAndItsRecord) {
  const std::int64_t location = location_of(1, 2, 0x0a00);
  const Bytes file = SongFileBuilder().song(record_at, 0x00, "").song(location, 0x20, "A").bytes();

  EXPECT_EQ(slice(file, index_table_offset, 8),
            (Bytes{0x00, 0x00, 0x00, 0x02, 0x01, 0x02, 0x0a, 0x00}));
  EXPECT_EQ(slice(file, record_at, 5), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(slice(file, location, 6), (Bytes{0x20, 0x00, 0x00, 0x00, 'A' ^ 0x20, 0x20}));

  // Eight bytes on would need unit 3, whose bit 0 belongs to the flag, so no entry can point
  // there.
  EXPECT_THROW(SongFileBuilder().song(record_at + 8, 0x00, "A"), std::invalid_argument);
}

TEST(SongFileBuilder, LaterPiecesOverwriteEarlierOnes) {
  SongFileBuilder builder;
  // Bytes 10 to 13 start as 1 2 3 4; the 9 replaces the one at 12, and the three 7s cover 8 to 10,
  // leaving 7 7 7 2 9 4.
  builder.bytes_at(10, Bytes{1, 2, 3, 4}).bytes_at(12, Bytes{9}).bytes_at(8, Bytes{7, 7, 7});
  // Entries laid after raw bytes at the table win over them, and raw bytes laid afterwards win
  // over the entries.
  builder.bytes_at(index_table_offset, Bytes(8, 0xff)).entry(1, 1, 0).entry(2, 2, 0);
  // Offset 6 is the high unit byte of the second entry. Adding the third entry afterwards fills
  // its own slot and leaves this byte alone.
  builder.bytes_at(index_table_offset + 6, Bytes{0xee}).entry(3, 3, 0);
  const Bytes file = builder.bytes();

  EXPECT_EQ(slice(file, 8, 7), (Bytes{7, 7, 7, 2, 9, 4, 0}));
  EXPECT_EQ(slice(file, index_table_offset, 12), (Bytes{1, 1, 0, 0, 2, 2, 0xee, 0, 3, 3, 0, 0}));
}

TEST(SongFileBuilder, FillsGapsAndCutsOrExtendsToTheSize) {
  SongFileBuilder builder;
  builder.fill(0xff).bytes_at(4, Bytes{0, 1}).bytes_at(2, Bytes{5});
  EXPECT_EQ(builder.file_size(), 6);
  EXPECT_EQ(builder.bytes(), (Bytes{0xff, 0xff, 5, 0xff, 0, 1}));

  // A smaller size hides pieces without discarding them: after cuts to 5 and then 1, size 8 brings
  // back all six bytes and adds two of fill.
  EXPECT_EQ(builder.size(5).bytes(), (Bytes{0xff, 0xff, 5, 0xff, 0}));
  EXPECT_EQ(builder.size(1).bytes(), (Bytes{0xff}));
  EXPECT_EQ(builder.size(8).bytes(), (Bytes{0xff, 0xff, 5, 0xff, 0, 1, 0xff, 0xff}));
  EXPECT_EQ(builder.file_size(), 8);
}

TEST(SongFileBuilder, WrittenFileHoldsTheBuiltBytes) {
  SongFileBuilder cut;
  // The size ends inside the record's middle bytes, so writing has to cut a piece and not just
  // whole records.
  cut.entry(1, 2, 0x0a00).terminator().record(record_at, 0x33, "Title").size(record_at + 3);
  SongFileBuilder filled = cut;
  // The record is 4 + 5 + 1 = 10 bytes long, so ten bytes of 0xa5 follow it. The copy is changed
  // on its own, and cut keeps its smaller size.
  filled.fill(0xa5).size(record_at + 20);

  for (const SongFileBuilder& builder : {cut, filled}) {
    const testing::TemporaryFile output("written.bin");
    builder.write_file(output.path());
    EXPECT_EQ(output.contents(), builder.bytes());
  }
}

TEST(SongFileBuilder, LargeFileWithFewPiecesIsWrittenSparse) {
  const std::int64_t total = 100 * mebibyte;
  SongFileBuilder builder;
  // The record lies at 5 * 1152000 * 8 + 65574 = 46145574, leaving long runs of zeros on both
  // sides of it.
  builder.song(location_of(5, 0, 0), 0x41, "far").terminator().size(total);
  const testing::TemporaryFile output("sparse.bin");
  // Written over an older, larger and fully allocated file, which must not show through.
  output.write(std::string(static_cast<std::size_t>(mebibyte), 'x'));

  builder.write_file(output.path());

  EXPECT_EQ(std::filesystem::file_size(output.path()), static_cast<std::uintmax_t>(total));
#if !defined(_WIN32)
  // Windows allocates the zeros of a file that is not marked sparse.
  struct stat status {};
  ASSERT_EQ(::stat(output.path().c_str(), &status), 0);
  constexpr std::int64_t block_unit = 512;
  // st_blocks counts units of 512 bytes, so the space in use must stay under 1 MiB although the
  // file is 100 MiB long. The old content alone filled 1 MiB, so keeping it allocated would fail
  // too. This needs a file system that supports holes.
  EXPECT_LT(static_cast<std::int64_t>(status.st_blocks) * block_unit, mebibyte);
#endif
  EXPECT_EQ(output.contents(), builder.bytes());
}

// The directory does not exist, so the file cannot be created. The expected text is the system's
// wording for that error, put after the path.
TEST(SongFileBuilder, WriteFailureNamesThePathAndTheReason) {
  const std::string path = "/nonexistent-songfile-directory/out.bin";
  try {
    SongFileBuilder().terminator().write_file(path);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), path + ": No such file or directory");
  }
}

}  // namespace
}  // namespace songfile
