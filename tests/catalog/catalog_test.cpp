#include "catalog/catalog.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "tools/songfile/record_location.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

using catalog::CatalogOptions;
using catalog::OutputFormat;
using textconv::LanguageMode;

constexpr const char* csv_header = "song,mode,record,location,flag,title\r\n";

struct Written {
  int error = 0;
  std::string text;
};

Written catalog_from(songdata::ByteSource& source, const CatalogOptions& options) {
  songdata::SongIndex index;
  Written written;
  written.error = songdata::load_song_index(source, index);
  if (written.error != 0) return written;
  catalog::MemoryRowSink sink;
  written.error = catalog::write_catalog(source, index, options, sink);
  written.text.assign(sink.bytes().begin(), sink.bytes().end());
  return written;
}

// The catalogue of the song data file that `description` builds.
class Catalog {
 public:
  explicit Catalog(const std::string& description)
      : bytes_(songfile::parse_song_description(description).bytes()) {}

  std::string of(const CatalogOptions& options = {}) {
    songdata::MemorySource source(bytes_);
    const Written written = catalog_from(source, options);
    EXPECT_EQ(written.error, 0);
    return written.text;
  }

 private:
  songfile::Bytes bytes_;
};

CatalogOptions options_for(OutputFormat format, bool bytes = false) {
  CatalogOptions options;
  options.format = format;
  options.bytes = bytes;
  return options;
}

CatalogOptions only(std::optional<LanguageMode> mode, std::int32_t first, std::int32_t last) {
  CatalogOptions options;
  options.mode = mode;
  options.songs = {first, last};
  return options;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(Catalog, ListsTheSongsBeforeTheTerminatorWithTheirConvertedTitles) {
  Catalog catalog(
      "song 0x10036 key 5a \"\\xc4\\xe3\\xba\\xc3\"\n"
      "entry 0 0 0x40 flag\n"
      "record 0x10226 key 00 \"a,\\\"b\\\"\"\n"
      // AAA1 converts to the zero unit, which ends the title.
      "song 0x10436 key 80 \"A\\xaa\\xa1B\"\n"
      "end\n"
      "song 0x10636 key 11 \"not listed\"\n");
  EXPECT_EQ(catalog.of(), std::string(csv_header) +
                              "20001,C,20001,65590,0,\xE4\xBD\xA0\xE5\xA5\xBD\r\n"
                              "20002,C,20002,66086,1,\"a,\"\"b\"\"\"\r\n"
                              "20003,C,20003,66614,0,A\r\n");
  EXPECT_EQ(catalog.of(options_for(OutputFormat::jsonl, true)),
            "{\"song\":20001,\"mode\":\"C\",\"record\":20001,\"location\":65590,\"flag\":false,"
            "\"title\":\"\xE4\xBD\xA0\xE5\xA5\xBD\",\"bytes\":\"c4e3bac3\"}\n"
            "{\"song\":20002,\"mode\":\"C\",\"record\":20002,\"location\":66086,\"flag\":true,"
            "\"title\":\"a,\\\"b\\\"\",\"bytes\":\"612c226222\"}\n"
            "{\"song\":20003,\"mode\":\"C\",\"record\":20003,\"location\":66614,\"flag\":false,"
            "\"title\":\"A\",\"bytes\":\"41aaa142\"}\n");
}

TEST(Catalog, ModeCControlBytesAndSingleBytesBecomeTheirCharacters) {
  // 0x0A and 0x80 are no GBK lead bytes: each stands for the character of its value.
  Catalog catalog("song 0x10036 key 00 \"a\\x0a\\x80\\x09\\\\\"\nend\n");
  EXPECT_EQ(catalog.of(options_for(OutputFormat::tsv)),
            "song\tmode\trecord\tlocation\tflag\ttitle\n"
            "20001\tC\t20001\t65590\t0\ta\\n\xC2\x80\\t\\\\\n");
}

TEST(Catalog, RecordsPastTheEndOfTheFileHaveEmptyTitles) {
  Catalog catalog("song 0x10036 key 5a \"x\"\nentry 9 0 0\nend\n");
  EXPECT_EQ(catalog.of(options_for(OutputFormat::csv, true)),
            "song,mode,record,location,flag,title,bytes\r\n"
            "20001,C,20001,65590,0,x,78\r\n"
            "20002,C,20002," +
                std::to_string(songfile::location_of(9, 0, 0)) + ",0,,\r\n");
}

TEST(Catalog, ATitleThatRunsPastTheEndOfTheFileIsCutAt255Bytes) {
  // Past the end every byte reads 0xFF, which unmasks to 0xFF under the key 0. Mode C makes
  // each 0xFF before another byte U+00FF and drops the last, as it drops any trailing byte
  // that is not printable.
  Catalog catalog("record 0x10036 key 00 \"ab\" unterminated\nentry 0 0 2\nend\n");
  std::string title = "ab";
  for (int k = 0; k < 252; ++k) title += "\xC3\xBF";
  std::string hex = "6162";
  for (int k = 0; k < 253; ++k) hex += "ff";
  EXPECT_EQ(catalog.of(options_for(OutputFormat::tsv, true)),
            "song\tmode\trecord\tlocation\tflag\ttitle\tbytes\n"
            "20001\tC\t20001\t65590\t0\t" +
                title + "\t" + hex + "\n");
}

TEST(Catalog, AShortFileGivesTheHeaderAlone) {
  for (const char* description : {"size 3000", "entry 1 0 0\nsize 3367", "end"}) {
    Catalog catalog(description);
    EXPECT_EQ(catalog.of(), csv_header) << description;
    EXPECT_EQ(catalog.of(options_for(OutputFormat::tsv)),
              "song\tmode\trecord\tlocation\tflag\ttitle\n");
    EXPECT_EQ(catalog.of(options_for(OutputFormat::jsonl)), "");
  }
}

// A table of 14585 entries: the first 14582 point at one record "x", slots 14582 to 14584 at
// three more. All of modes C (20001-27939) and E (30001-33642) are listed, mode V from 50001
// to 50003 (slots 14582-14584) and the second C range from 70001 to 70943 (slots 13642-14584).
class FourRanges : public testing::Test {
 protected:
  FourRanges()
      : catalog_(
            "repeat 14582 entry 0 0 2\n"
            "song 0x20036 key 21 \"A^B\"\n"
            "song 0x20236 key 22 \"x_y\"\n"
            "song 0x20436 key 23 \"Caf\\xe9\"\n"
            "end\n"
            "record 0x10036 key 44 \"x\"\n") {}

  Catalog catalog_;
};

TEST_F(FourRanges, RowsFollowTheSongNumbersOfEachRangeUpToTheEndOfTheTable) {
  const std::vector<std::string> lines = lines_of(catalog_.of());
  ASSERT_EQ(lines.size(), 1 + 7939 + 3642 + 3 + 943);
  EXPECT_EQ(lines[1], "20001,C,20001,65590,0,x\r");
  EXPECT_EQ(lines[7939], "27939,C,27939,65590,0,x\r");
  EXPECT_EQ(lines[7940], "30001,E,27940,65590,0,x\r");
  EXPECT_EQ(lines[7939 + 3642], "33642,E,31581,65590,0,x\r");
  // The mode V conversion: 0x5E is U+00C1; 0x5F meets an empty slot and ends the title.
  EXPECT_EQ(lines[7939 + 3642 + 1],
            "50001,V,34583,131126,0,A\xC3\x81"
            "B\r");
  EXPECT_EQ(lines[7939 + 3642 + 2], "50002,V,34584,131638,0,x\r");
  EXPECT_EQ(lines[7939 + 3642 + 3], "50003,V,34585,132150,0,Caf\xE1\xBA\xAF\r");
  EXPECT_EQ(lines[7939 + 3642 + 4], "70001,C,33643,65590,0,x\r");
  EXPECT_EQ(lines.back(), "70943,C,34585,132150,0,Caf\r");
}

TEST_F(FourRanges, ModeAndSongBoundsKeepOnlyTheRowsTheyName) {
  EXPECT_EQ(catalog_.of(only(LanguageMode::V, INT32_MIN, INT32_MAX)),
            std::string(csv_header) +
                "50001,V,34583,131126,0,A\xC3\x81"
                "B\r\n"
                "50002,V,34584,131638,0,x\r\n"
                "50003,V,34585,132150,0,Caf\xE1\xBA\xAF\r\n");
  // Mode E titles are ISO 8859-1.
  EXPECT_EQ(catalog_.of(only(std::nullopt, 33642, 50001)), std::string(csv_header) +
                                                               "33642,E,31581,65590,0,x\r\n"
                                                               "50001,V,34583,131126,0,A\xC3\x81"
                                                               "B\r\n");
  EXPECT_EQ(catalog_.of(only(LanguageMode::C, 27939, 70001)), std::string(csv_header) +
                                                                  "27939,C,27939,65590,0,x\r\n"
                                                                  "70001,C,33643,65590,0,x\r\n");
  EXPECT_EQ(catalog_.of(only(LanguageMode::C, 70943, INT32_MAX)),
            std::string(csv_header) + "70943,C,34585,132150,0,Caf\r\n");
  EXPECT_EQ(catalog_.of(only(LanguageMode::E, 20001, 29999)), csv_header);
  EXPECT_EQ(catalog_.of(only(std::nullopt, 50004, 70000)), csv_header);
}

// Records 34583 to 34585 serve both mode V songs 50001-50003 and mode C songs 70941-70943: the
// second range's rows, whose titles the first range's rows kept, are those of a catalogue of
// the second range alone, which reads them, and so are they when the first range kept only
// some of them.
TEST_F(FourRanges, RecordsOfTwoRangesGiveEachRangeItsOwnRows) {
  const std::string alone = catalog_.of(only(LanguageMode::C, 70941, 70943));
  ASSERT_EQ(alone, std::string(csv_header) +
                       "70941,C,34583,131126,0,A^B\r\n"
                       "70942,C,34584,131638,0,x_y\r\n"
                       "70943,C,34585,132150,0,Caf\r\n");
  const std::string all = catalog_.of();
  EXPECT_TRUE(all.ends_with(alone.substr(std::string_view(csv_header).size())));
  const std::string partly = catalog_.of(only(std::nullopt, 50002, 70943));
  EXPECT_TRUE(partly.ends_with(alone.substr(std::string_view(csv_header).size())));
  EXPECT_NE(partly.find("50002,V,34584,131638,0,x\r\n"), std::string::npos);
}

// Rows taken twice from one CatalogRows are the same both times. Every slot of a full table
// points at one record whose title is the longest, so that a second pass keeping the shared
// titles again would need more room than they have.
TEST(CatalogRows, ASecondPassGivesTheSameRows) {
  const songfile::Bytes bytes =
      songfile::parse_song_description(
          "repeat 20301 entry 0 0 2400\nrecord 0x14b26 key 44 \"A\"*300\n")
          .bytes();
  songdata::MemorySource source(bytes);
  songdata::SongIndex index;
  ASSERT_EQ(songdata::load_song_index(source, index), 0);
  const CatalogOptions options;
  catalog::CatalogRows rows(source, index, options);
  std::vector<std::string> passes(2);
  for (std::string& pass : passes) {
    EXPECT_EQ(rows.for_each([&](const catalog::CatalogRow& row) {
      pass += std::to_string(row.song) + ' ' + std::string(row.title.begin(), row.title.end());
      return true;
    }),
              0);
  }
  EXPECT_EQ(passes[0], passes[1]);
  EXPECT_NE(passes[0].find("76658 " + std::string(255, 'A')), std::string::npos);
}

TEST(Catalog, ModeETitlesAreLatin1) {
  Catalog catalog(
      "repeat 7939 entry 0 0 2\n"
      "song 0x20036 key 7e \"Caf\\xe9 \\xff\\x80\"\n"
      "end\n");
  EXPECT_EQ(catalog.of(only(LanguageMode::E, INT32_MIN, INT32_MAX)),
            std::string(csv_header) + "30001,E,27940,131126,0,Caf\xC3\xA9 \xC3\xBF\xC2\x80\r\n");
}

TEST(Catalog, AFullTableListsSongsUpToItsLastSlot) {
  // 20300 slots and no terminator: slot 20299 is song 55718 in mode V and 76658 in mode C.
  Catalog catalog("repeat 20301 entry 0 0 2\n");
  EXPECT_EQ(catalog.of(only(LanguageMode::V, 55718, 55719)),
            std::string(csv_header) + "55718,V,40300,65590,0,\r\n");
  EXPECT_EQ(catalog.of(only(LanguageMode::C, 76658, 76659)),
            std::string(csv_header) + "76658,C,40300,65590,0,\r\n");
}

// Song data presented by pieces at any offset: the index table from a description, and records
// anywhere, also beyond 2^31 - 1, without a file of that size. A read at `failing_offset` or
// beyond fails with EIO.
class PieceSource final : public songdata::ByteSource {
 public:
  explicit PieceSource(const std::string& description)
      : low_(songfile::parse_song_description(description).bytes()) {}

  void add(std::uint64_t offset, std::vector<std::uint8_t> bytes) {
    pieces_.push_back({offset, std::move(bytes)});
  }
  void fail_from(std::uint64_t offset) { failing_offset_ = offset; }

  songdata::ByteView read(std::uint64_t offset, std::size_t length) override {
    if (offset >= failing_offset_) return {{}, EIO};
    for (const Piece& piece : pieces_) {
      if (offset >= piece.offset && offset < piece.offset + piece.bytes.size()) {
        const auto start = static_cast<std::size_t>(offset - piece.offset);
        return {std::span(piece.bytes).subspan(start, std::min(length, piece.bytes.size() - start)),
                0};
      }
    }
    return songdata::MemorySource(low_).read(offset, length);
  }

 private:
  struct Piece {
    std::uint64_t offset;
    std::vector<std::uint8_t> bytes;
  };
  songfile::Bytes low_;
  std::vector<Piece> pieces_;
  std::uint64_t failing_offset_ = UINT64_MAX;
};

TEST(Catalog, ReadsRecordsBeyondSigned32BitPositions) {
  // (255, 255, 65534) is the largest entry: 2,389,837,846.
  PieceSource source("song 0x10036 key 00 \"low\"\nentry 255 255 65534 flag\nentry 234 0 0\nend\n");
  source.add(2'389'837'846, {0x5A, 0, 0, 0, 'h' ^ 0x5A, 'i' ^ 0x5A, ',' ^ 0x5A, 0x5A});
  const Written written = catalog_from(source, {});
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.text, std::string(csv_header) + "20001,C,20001,65590,0,low\r\n" +
                              "20002,C,20002,2389837846,1,\"hi,\"\r\n" + "20003,C,20003," +
                              std::to_string(songfile::location_of(234, 0, 0)) + ",0,\r\n");
}

TEST(Catalog, AFailedReadEndsTheCatalogueAfterTheRowsBeforeIt) {
  PieceSource source(
      "song 0x10036 key 00 \"one\"\nentry 1 0 0\nsong 0x10236 key 00 \"three\"\nend\n");
  source.fail_from(static_cast<std::uint64_t>(songfile::location_of(1, 0, 0)));
  const Written written = catalog_from(source, {});
  EXPECT_EQ(written.error, EIO);
  EXPECT_EQ(written.text, std::string(csv_header) + "20001,C,20001,65590,0,one\r\n");

  PieceSource unreadable_table("end\n");
  unreadable_table.fail_from(0);
  EXPECT_EQ(catalog_from(unreadable_table, {}).error, EIO);
}

}  // namespace
