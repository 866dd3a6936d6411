#include "titlerun/title_list.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/temp_dir.hpp"

namespace {

using test_support::Bytes;

// What the title list writer puts into a file for these calls.
template <typename Write>
Bytes written_by(Write write) {
  platform::MemorySink sink;
  platform::OutputFile file("titles.txt");
  file.attach(sink);
  write(file);
  // The file is closed before the sink is read, so that the bytes compared are the finished
  // output.
  EXPECT_TRUE(file.close());
  return sink.bytes();
}

TEST(TitleList, ByteOrderMarkOnlyForUtf16Modes) {
  using textconv::LanguageMode;
  for (const LanguageMode mode : {LanguageMode::C, LanguageMode::V}) {
    EXPECT_EQ(written_by([&](auto& f) { titlerun::write_byte_order_mark(f, mode); }),
              (Bytes{0xFF, 0xFE}));
  }
  EXPECT_EQ(written_by([](auto& f) { titlerun::write_byte_order_mark(f, LanguageMode::E); }),
            Bytes{});
}

// `count` units A, B, C, ... as UTF-16LE.
Bytes utf16_letters(int count) {
  Bytes units;
  for (int k = 0; k < count; ++k) units.insert(units.end(), {std::uint8_t('A' + k), 0});
  return units;
}

TEST(TitleList, RowsEndAtTheFirstUnitOfTwoZeroBytes) {
  const struct {
    const char* name;
    Bytes units;
    Bytes row;
  } cases[] = {
      {"EndUnitOnly", {0, 0}, {0x0D, 0}},
      {"UnitsThenEnd", {'A', 0, 0x60, 0x4F, 0, 0}, {'A', 0, 0x60, 0x4F, 0x0D, 0}},
      // U+4E00 is 00 4E: a zero low byte alone does not end the row.
      {"ZeroLowByte", {0x00, 0x4E, 'B', 0, 0, 0}, {0x00, 0x4E, 'B', 0, 0x0D, 0}},
      // Only whole units count: the zero bytes 1 and 2 straddle two units.
      {"ZerosAcrossUnits", {'A', 0, 0, 'B', 0, 0}, {'A', 0, 0, 'B', 0x0D, 0}},
      {"StopsAtTheFirstZeroUnit", {'A', 0, 0, 0, 'B', 0, 0, 0}, {'A', 0, 0x0D, 0}},
      {"LongRowEndingInsideAWord",
       {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 7, 0},
       {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0x0D, 0}},
      {"ZeroUnitAfterTwoBlocksOfEight",
       [] {
         Bytes units = utf16_letters(20);
         units[34] = units[35] = 0;
         return units;
       }(),
       [] {
         Bytes row = utf16_letters(17);
         row.insert(row.end(), {0x0D, 0});
         return row;
       }()},
      {"NoEndUnit", {'A', 0, 'B'}, {'A', 0, 0x0D, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written_by([&](auto& f) { titlerun::write_title_row(f, c.units); }), c.row) << c.name;
  }
}

TEST(TitleList, RowTextIsTheSongNumberInFiveCharactersABlankAndTheTitle) {
  const auto text = [](const titlerun::RowText& row) {
    return std::string(row.bytes().begin(), row.bytes().end());
  };
  titlerun::RowText row;
  row.start(textconv::DecimalCounter(20001));
  EXPECT_EQ(text(row), "20001 ");
  row.append(test_support::bytes_of("Hi"));
  EXPECT_EQ(text(row), "20001 Hi");
  row.start(textconv::DecimalCounter(80998));
  EXPECT_EQ(text(row), "80998 ");
  row.start(textconv::DecimalCounter(-2147483647 - 1));
  row.append(Bytes(300, 'x'));
  EXPECT_EQ(text(row), "-2147483648 " + std::string(255, 'x'));
}

// A number text longer than any song number's is held to the longest, in the row text and in a
// row converted straight into the file alike.
TEST(TitleList, ANumberTextBeyondThirtyTwoBitsIsHeldToTheLongest) {
  const textconv::DecimalCounter number(std::numeric_limits<std::int64_t>::max());
  const Bytes title{0xC4, 0xE3};
  titlerun::RowText row;
  row.start(number);
  row.append(title);
  EXPECT_EQ(std::string(row.bytes().begin(), row.bytes().end()), "92233720368 \xC4\xE3");
  const std::vector<std::uint8_t> units =
      textconv::convert_title(row.bytes(), textconv::LanguageMode::C);
  EXPECT_EQ(written_by([&](auto& f) {
              titlerun::write_converted_row(f, number, title, textconv::LanguageMode::C);
            }),
            written_by([&](auto& f) { titlerun::write_title_row(f, units); }));
}

// A row converted straight into the file is the row text converted and written unit by unit.
TEST(TitleList, ConvertedRowsAreTheRowTextConverted) {
  using textconv::LanguageMode;
  const struct {
    const char* name;
    std::int32_t song;
    Bytes title;
  } cases[] = {
      {"Empty", 20001, {}},
      {"Hanzi", 20001, {0xC4, 0xE3, 'A', 0xBA, 0xC3}},
      // An undefined code (AA A1) ends the row, also inside a block of eight codes.
      {"UndefinedCodeEndsTheRow", 70001, {0xC4, 0xE3, 0xAA, 0xA1, 'B'}},
      {"UndefinedCodeInABlock",
       20100,
       {0xC4, 0xE3, 0xC4, 0xE3, 0xC4, 0xE3, 0xAA, 0xA1, 0xC4, 0xE3, 0xC4, 0xE3, 0xC4, 0xE3, 0xC4,
        0xE3, 0xC4, 0xE3}},
      {"LongAscii", 50001, Bytes(255, 'x')},
      {"ControlBytesAndLoneLead", 59999, {0x01, 'a', 0x7F, 0x80, 0xC4}},
      {"VietnameseLetters", 50002, {0x5E, 0x60, 0x7B, 0xFE, 0xFF}},
      {"LongestNumber", -2147483647 - 1, {0xC4, 0xE3}},
  };
  for (const auto& c : cases) {
    for (const LanguageMode mode : {LanguageMode::C, LanguageMode::V}) {
      titlerun::RowText row;
      row.start(textconv::DecimalCounter(c.song));
      row.append(c.title);
      const std::vector<std::uint8_t> units = textconv::convert_title(row.bytes(), mode);
      EXPECT_EQ(written_by([&](auto& f) {
                  titlerun::write_converted_row(f, textconv::DecimalCounter(c.song), c.title, mode);
                }),
                written_by([&](auto& f) { titlerun::write_title_row(f, units); }))
          << c.name << " " << static_cast<char>(mode);
    }
  }
}

}  // namespace
