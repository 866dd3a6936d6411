#include "app/songtitles/title_run.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "tools/songfile/song_description.hpp"

namespace {

using songtitles::failure;
using songtitles::success;
using test_support_bytes = std::vector<std::uint8_t>;

// Reads like the memory it holds until the `fail_at`-th read, which fails as a damaged disk
// does; every read after it fails too.
class FailingSource final : public songdata::ByteSource {
 public:
  FailingSource(std::span<const std::uint8_t> data, int fail_at)
      : memory_(data), fail_at_(fail_at) {}
  songdata::ByteView read(std::uint64_t offset, std::size_t length) override {
    if (++reads_ >= fail_at_) return {{}, EIO};
    return memory_.read(offset, length);
  }
  int reads() const { return reads_; }

 private:
  songdata::MemorySource memory_;
  int fail_at_;
  int reads_ = 0;
};

// Two songs, so that the run has a record to dump.
const test_support_bytes& song_data() {
  static const test_support_bytes data =
      songfile::parse_song_description(
          "song 0x10036 key 5a \"One\"\nsong 0x10046 key 00 \"Two\"\nend\n")
          .bytes();
  return data;
}

struct Outputs {
  platform::MemorySink listing_sink;
  platform::MemorySink title_sink;
  platform::OutputFile listing{"standard error"};
  platform::OutputFile title_list{"titles.txt"};
  Outputs() {
    listing.attach(listing_sink);
    title_list.attach(title_sink);
  }
  std::string listing_text() {
    listing.flush();
    return listing_sink.text();
  }
};

constexpr songdata::SongClass first_range{textconv::LanguageMode::C, 20001};

// Read 1 is the index table, reads 2 to 1001 the titles, read 1002 the dump.
TEST(TitleRun, AReadErrorOnATitleEndsTheRunWithItsMessage) {
  for (const int fail_at : {1, 2, 500}) {
    FailingSource source(song_data(), fail_at);
    Outputs out;
    songtitles::TitleRun run("songs.bin", out.listing, out.title_list);
    EXPECT_EQ(run.write_titles(source, 20001, first_range), failure) << fail_at;
    const std::string listing = out.listing_text();
    EXPECT_TRUE(listing.ends_with("\nsongtitles: songs.bin: Input/output error\n") ||
                listing == "songtitles: songs.bin: Input/output error\n")
        << listing;
    EXPECT_EQ(source.reads(), fail_at);
  }
}

TEST(TitleRun, AReadErrorOnTheDumpsBytesEndsTheRunWithItsMessage) {
  FailingSource source(song_data(), 1002);
  Outputs out;
  songtitles::TitleRun run("songs.bin", out.listing, out.title_list);
  ASSERT_EQ(run.write_titles(source, 20001, first_range), success);
  const auto dump = std::make_unique<songdata::ShortestDump>();
  EXPECT_EQ(run.make_dump(source, *dump), failure);
  // The rows after the two songs fall back to 0x10026, 32 bytes before the second song.
  EXPECT_TRUE(out.listing_text().ends_with(
      "Shortest at: 20003 ( 0x00010046, 0xffffffe0)\nsongtitles: songs.bin: Input/output error\n"));
  FailingSource healthy(song_data(), 1003);
  Outputs again;
  songtitles::TitleRun whole("songs.bin", again.listing, again.title_list);
  ASSERT_EQ(whole.write_titles(healthy, 20001, first_range), success);
  EXPECT_EQ(whole.make_dump(healthy, *dump), success);
  EXPECT_EQ(dump->length, 52u);
}

}  // namespace
