/*
 * Checks the conversions of UTF-16LE units and of Latin-1 bytes to UTF-8 against literal strings
 * and against a one-character reference encoder. Both go through a helper that turns the text into
 * input bytes, gives the converter a buffer of the largest size and cuts the result to the count
 * returned. The listed cases fix the edges, such as lone surrogates and zero units, and the loops
 * then move wider characters through texts of many lengths.
 */
#include "textconv/utf8_encoding.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/case_name.hpp"
#include "tests/textconv/utf8_reference.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifts and masks rather than a memory copy keep the low byte first on any host: U+4F60 becomes
// 60 4F.
Bytes units_le(const std::u16string& units) {
  Bytes bytes;
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

std::string from_utf16(const std::u16string& units) {
  const Bytes input = units_le(units);
  // The converter gets a bare pointer and cannot check the room, so the string must have its full
  // size before the call.
  std::string out(textconv::utf8_bytes_per_unit * units.size() + textconv::utf8_slack_bytes, '\0');
  out.resize(textconv::utf16le_to_utf8(input, reinterpret_cast<std::uint8_t*>(out.data())));
  return out;
}

std::string from_latin1(const std::string& text) {
  // Where char is signed, 0xE9 is a negative char; the conversion to uint8_t wraps it back to
  // 0xE9.
  const Bytes input(text.begin(), text.end());
  std::string out(textconv::utf8_bytes_per_latin1_byte * text.size() + textconv::utf8_slack_bytes,
                  '\0');
  out.resize(textconv::latin1_to_utf8(input, reinterpret_cast<std::uint8_t*>(out.data())));
  return out;
}

struct Utf16Case {
  const char* name;
  std::u16string units;
  std::string utf8;
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, EncodesEachCharacter) {
  EXPECT_EQ(from_utf16(GetParam().units), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Units, Utf16ToUtf8,
    testing::Values(
        Utf16Case{"Empty", u"", ""}, Utf16Case{"Ascii", u"Hi, you", "Hi, you"},
        Utf16Case{"ControlUnits", u"\u0001\u001f\u007f", "\x01\x1f\x7f"},
        Utf16Case{"SingleBytesOfModeC", u"\u0080\u00ff", "\xC2\x80\xC3\xBF"},
        Utf16Case{"TwoByteEdge", u"\u07ff\u0800", "\xDF\xBF\xE0\xA0\x80"},
        Utf16Case{"Hanzi", u"\u4f60\u597d", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        Utf16Case{"VietnameseLetters", u"\u1ef4\u01b0", "\xE1\xBB\xB4\xC6\xB0"},
        Utf16Case{"PrivateUseAndLastBmp", u"\ue815\uffff", "\xEE\xA0\x95\xEF\xBF\xBF"},
        Utf16Case{"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        Utf16Case{"LastSupplementary", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        Utf16Case{"LoneHighAtTheEnd", std::u16string{u'a', char16_t{0xD800}}, "a\xEF\xBF\xBD"},
        Utf16Case{"LoneHighBeforeAscii", std::u16string{char16_t{0xDBFF}, u'b'},
                  "\xEF\xBF\xBD"
                  "b"},
        Utf16Case{"LoneLow", std::u16string{char16_t{0xDC00}, u'c'},
                  "\xEF\xBF\xBD"
                  "c"},
        Utf16Case{"TwoHighs", std::u16string{char16_t{0xD800}, char16_t{0xD800}, char16_t{0xDC00}},
                  "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        Utf16Case{"StopsAtAZeroUnit", std::u16string{u'A', 0, u'B'}, "A"},
        Utf16Case{"StopsAtAZeroUnitInsideAnAsciiBlock",
                  std::u16string{u'A', u'B', u'C', 0, u'D', u'E', u'F', u'G', u'H', u'I'}, "ABC"},
        Utf16Case{"StopsAtAZeroUnitAfterABlock",
                  std::u16string{u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', 0, u'9'},
                  "12345678"}),
    tests_support::CaseName{});

// Texts of every length up to 40 units, with one or two characters beyond ASCII at every
// place, so that each block boundary meets text of every kind.
TEST(Utf16ToUtf8, BlocksOfAsciiMeetOtherCharactersAnywhere) {
  // One character takes two bytes in UTF-8 and the other three, so output offsets shift
  // differently after each.
  for (const char16_t other : {u'\u00e9', u'\u4f60'}) {
    for (std::size_t length = 0; length <= 40; ++length) {
      // With `at` equal to `length` no position matches, which leaves a text of ASCII alone. The
      // second character, nine units on, appears only if `at + 9` is below `length`.
      for (std::size_t at = 0; at <= length; ++at) {
        std::u16string units;
        std::string expected;
        for (std::size_t k = 0; k < length; ++k) {
          const char16_t unit =
              (k == at || k == at + 9) ? other : static_cast<char16_t>('a' + k % 26);
          units += unit;
          expected += textconv_test::utf8_of(unit);
        }
        EXPECT_EQ(from_utf16(units), expected) << "length " << length << ", at " << at;
      }
    }
  }
}

TEST(Latin1ToUtf8, EachByteIsTheCharacterOfItsValue) {
  EXPECT_EQ(from_latin1(""), "");
  EXPECT_EQ(from_latin1("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(from_latin1("\x01\x7F\x80\xBF\xC0\xFF"), "\x01\x7F\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF");
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'x');
      text[at] = '\xE9';
      std::string expected(at, 'x');
      // The text is one byte longer in UTF-8: length 3 with `at` 1 expects x, C3 A9, x.
      expected += "\xC3\xA9" + std::string(length - at - 1, 'x');
      EXPECT_EQ(from_latin1(text), expected) << "length " << length << ", at " << at;
    }
  }
}

// Texts of random bytes of every value, dense and sparse in bytes above ASCII, so that blocks
// meet every mix of them.
TEST(Latin1ToUtf8, EveryMixOfBytesEncodesByteByByte) {
  // The fixed seed repeats the same texts on each run with a given standard library, so a reported
  // text number can be found again.
  std::mt19937 random(30001);
  for (int n = 0; n < 2000; ++n) {
    const int length = std::uniform_int_distribution<int>(0, 100)(random);
    const int high_in_16 = std::uniform_int_distribution<int>(0, 16)(random);
    std::string text;
    std::string expected;
    for (int k = 0; k < length; ++k) {
      // The draw is 0 to 15, so a share of 0 gives pure ASCII, 16 gives only high bytes and 4
      // about a quarter of them.
      const bool high = std::uniform_int_distribution<int>(0, 15)(random) < high_in_16;
      const auto byte =
          static_cast<unsigned char>(high ? std::uniform_int_distribution<int>(0x80, 0xFF)(random)
                                          : std::uniform_int_distribution<int>(0x00, 0x7F)(random));
      text += static_cast<char>(byte);
      expected += textconv_test::utf8_of(byte);
    }
    ASSERT_EQ(from_latin1(text), expected) << "text " << n;
  }
}

}  // namespace
