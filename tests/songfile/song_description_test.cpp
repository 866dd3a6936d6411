#include "tools/songfile/song_description.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace songfile {
namespace {

// The text mixes comments, blank lines, decimal and hex numbers and both cases of hex digits, none
// of which may change the result. A count of 0 adds no entry, so seven index entries result: one
// plain, one from song, one from raw bytes, three repeated and the terminator.
TEST(SongDescription, BuildsTheSameFileAsTheBuilderCalls) {
  const SongFileBuilder described = parse_song_description(R"(
    # a table of three songs, one of them with its flag bit set
    fill ff
    entry 1 2 0x0a00 flag
    song 0x10036 key 5a "Hi"          # an entry and its record
    entry-bytes 00 00 0A ff
    repeat 3 entry 0 0 4
    repeat 0 entry 9 9 8
    end flag

    record 70000 key 00 "plain" unterminated
    record 0x20000 key 7f "M" middle 01 02 03
    bytes 0xd24 AB cd
    size 0X30000
  )");

  SongFileBuilder expected;
  expected.fill(0xff).entry(1, 2, 0x0a00, true).song(0x10036, 0x5a, "Hi");
  expected.entry_bytes(0x00, 0x00, 0x0a, 0xff).entry(0, 0, 4).entry(0, 0, 4).entry(0, 0, 4);
  expected.terminator(true).record(70000, 0x00, "plain", false);
  expected.record(0x20000, 0x7f, "M", true, {0x01, 0x02, 0x03});
  // 0xd24 is 3364, the start of the index table, so these two bytes replace block 1 and page 2 of
  // the first entry. The order matters: they must come after that entry to win over it.
  expected.bytes_at(0xd24, Bytes{0xab, 0xcd}).size(0x30000);
  EXPECT_EQ(described.bytes(), expected.bytes());
}

TEST(SongDescription, StringsTakeEscapesAndRepeats) {
  const Bytes file = parse_song_description(R"(
    record 0 key 00 "\x41\\\"#"*2 unterminated
    record 12 key 00 ""*5 unterminated
    record 16 key 00 "z"*0x3 unterminated
    record 23 key 00 ""*99999999999 unterminated
  )")
                         .bytes();
  const std::string header(4, '\0');
  EXPECT_EQ(std::string(file.begin(), file.end()),
            header + "A\\\"#A\\\"#" + header + header + "zzz" + header);
}

// A file of 2^40 bytes is the largest the builder makes, sparse where nothing is written; every
// string and repeat is kept to what a file of 2^32 bytes can hold.
TEST(SongDescription, ReachesTheLargestFileButNotBeyond) {
  EXPECT_EQ(parse_song_description("bytes 0xffffffffff 01").file_size(), largest_file_size);
  EXPECT_EQ(parse_song_description("size 0x10000000000").file_size(), largest_file_size);
  EXPECT_EQ(parse_song_description("size 0x140000000").file_size(), 0x140000000);
  EXPECT_EQ(parse_song_description("repeat 0 repeat 2 repeat 536870491 end").file_size(), 0);
}

struct BadDescription {
  std::string text;
  int line;
  // The text after the "line N: " prefix, which the test adds itself before comparing.
  std::string complaint;
};

TEST(SongDescription, NamesTheLineAndTheFaultOfBadInput) {
  const std::vector<BadDescription> cases{
      {"fill ff\nfrob 1", 2, "unknown command 'frob'"},
      {"\"fill\" ff", 1, "unknown command 'fill'"},
      {"# comment\n\n   \nfill f", 4, "fill: byte 'f' is not a two-digit hex byte"},
      {"fill 0xff", 1, "fill: byte '0xff' is not a two-digit hex byte"},
      {"fill", 1, "fill: missing byte"},
      {"fill ff ff", 1, "fill: unexpected 'ff'"},
      {"entry 256 0 0", 1, "entry: block 256 is above 255"},
      {"entry 0 0x100 0", 1, "entry: page 0x100 is above 255"},
      {"entry 0 0 0x10000", 1, "entry: unit 0x10000 is above 65535"},
      {"entry 0 0 3", 1, "entry: unit 3 is odd"},
      {"entry 1 2", 1, "entry: missing unit"},
      {"entry 1 2 -2", 1, "entry: unit '-2' is not a number"},
      {"entry 1 2 0x", 1, "entry: unit '0x' is not a number"},
      {"entry 1 2 0x-2", 1, "entry: unit '0x-2' is not a number"},
      {"entry 1 2 99999999999999999999", 1, "entry: unit '99999999999999999999' is not a number"},
      {"entry 1 2 4 flg", 1, "entry: unexpected 'flg'"},
      {"entry-bytes 00 00 00", 1, "entry-bytes: missing byte"},
      {"end flag x", 1, "end: unexpected 'x'"},
      {"song 0x10037 key 5a \"Hi\"", 1, "song: no index entry gives location 65591 (0x10037)"},
      {"song 0x10036 5a \"Hi\"", 1, "song: expected 'key', not '5a'"},
      {"song 0x10036 key 5a Hi", 1, "song: title 'Hi' is not a quoted string"},
      {"song 0x10036 key 5a \"Hi\" unterminated", 1, "song: unexpected 'unterminated'"},
      {"record 0x10036 key 5a", 1, "record: missing title"},
      {"record 0x10036 key 5a \"Hi", 1, "unterminated string"},
      {"record 0x10036 key 5a \"Hi\\", 1, "unterminated string"},
      {"record 0x10036 key 5a \"\\q\"", 1, "unknown escape '\\q'"},
      {"record 0x10036 key 5a \"\\x4\"", 1, "bad escape '\\x4\"'"},
      {"record 0x10036 key 5a \"A\"*x", 1, "bad repeat count '*x'"},
      {"record 0x10036 key 5a \"A\" middle 01 02", 1, "record: missing middle byte"},
      {"record 0x10036 key 5a \"A\" terminated", 1, "record: unexpected 'terminated'"},
      {"bytes 0xd24", 1, "bytes: missing byte"},
      {"bytes 0xd24 00 1", 1, "bytes: byte '1' is not a two-digit hex byte"},
      {"size", 1, "size: missing size"},
      {"size 0x10000000001", 1, "size: size 0x10000000001 is above 1099511627776"},
      {"record 0x10000000001 key 00 \"\"", 1,
       "record: location 0x10000000001 is above 1099511627776"},
      {"end\nbytes 0x10000000000 00", 2,
       "bytes at 1099511627776 would end past the largest file size, 1099511627776"},
      {"record 0xffffffffff key 00 \"\" unterminated", 1,
       "record at 1099511627775 would end past the largest file size, 1099511627776"},
      {"record 0x10036 key 00 \"AB\"*2147483649", 1,
       "repeat count '*2147483649' makes a string longer than 4294967296 bytes"},
      {"record 0x10036 key 00 \"A\"*99999999999", 1,
       "repeat count '*99999999999' makes a string longer than 4294967296 bytes"},
      {"repeat 3", 1, "repeat: missing command"},
      {"repeat 0 frob", 1, "unknown command 'frob'"},
      {"repeat x entry 1 0 0", 1, "repeat: count 'x' is not a number"},
      {"repeat 99999999999 entry 0 0 2", 1, "repeat: count 99999999999 is above 1073740983"},
      {"repeat 2 repeat 536870492 entry 0 0 2", 1,
       "repeat: count 536870492 inside 2 repeats is above 1073740983 in all"},
      {"repeat 0 repeat 2 repeat 536870492 end", 1,
       "repeat: count 536870492 inside 2 repeats is above 1073740983 in all"},
      {"repeat 2 entry 1 0 1", 1, "entry: unit 1 is odd"},
  };
  for (const BadDescription& bad : cases) {
    try {
      parse_song_description(bad.text);
      ADD_FAILURE() << "accepted: " << bad.text;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()),
                "line " + std::to_string(bad.line) + ": " + bad.complaint)
          << bad.text;
    }
  }
}

}  // namespace
}  // namespace songfile
