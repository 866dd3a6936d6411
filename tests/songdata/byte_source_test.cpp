#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "songdata/song_data.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::Bytes;

Bytes view_bytes(const songdata::ByteView& view) {
  return Bytes(view.bytes.begin(), view.bytes.end());
}

// A regular file is mapped; the same file described as a device is read with positioned
// reads through a window. Both must give what memory gives, at every offset and length.
TEST(FileSource, MappedAndPositionedReadsGiveTheBytesOfTheFile) {
  test_support::TempDir dir;
  Bytes data(200'000);
  std::mt19937 random(7);
  for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
  test_support::write_file(dir.file("songs.bin"), data);
  const int fd = open(dir.file("songs.bin").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  struct stat as_device = info;
  as_device.st_mode = S_IFCHR | 0644;

  songdata::MemorySource memory(data);
  songdata::FileSource mapped(fd, info);
  songdata::FileSource positioned(fd, as_device);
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
  close(fd);
}

}  // namespace
