// The catalogue's titles against the conversion itself: textconv's code units, encoded as
// UTF-8 here one character at a time.
#include "textconv/title_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/textconv/utf8_reference.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using textconv::LanguageMode;

// What the title list shows: the units up to the first zero unit (C, V), or the bytes as
// ISO 8859-1 (E). The conversion tables hold no surrogates.
std::string reference(const Bytes& title, LanguageMode mode) {
  std::string text;
  if (mode == LanguageMode::E) {
    for (const std::uint8_t byte : title) text += textconv_test::utf8_of(byte);
    return text;
  }
  const Bytes units = textconv::convert_title(title, mode);
  for (std::size_t k = 0; k + 1 < units.size(); k += 2) {
    const auto unit = static_cast<char32_t>(units[k] | units[k + 1] << 8);
    if (unit == 0) break;
    EXPECT_FALSE(unit >= 0xD800 && unit <= 0xDFFF);
    text += textconv_test::utf8_of(unit);
  }
  return text;
}

bool holds_field_special(const std::string& text) {
  for (const char c : text)
    if (textconv::is_field_special(static_cast<unsigned char>(c))) return true;
  return false;
}

// The text, checked on the way: a text called plain holds nothing that a format escapes.
std::string encoded(textconv::TitleText& text, const Bytes& title, LanguageMode mode) {
  const auto utf8 = text.encode(title, mode);
  std::string result(utf8.begin(), utf8.end());
  if (text.plain()) {
    EXPECT_FALSE(holds_field_special(result))
        << "mode " << static_cast<char>(mode) << ", " << title.size() << " bytes";
  }
  return result;
}

// A title of `length` bytes: printable ASCII only, or any byte but 0 (a title holds none).
Bytes random_title(std::mt19937& random, std::size_t length, bool printable) {
  Bytes title(length);
  for (std::uint8_t& byte : title)
    byte = static_cast<std::uint8_t>(printable ? 0x20 + random() % 95 : 1 + random() % 255);
  return title;
}

TEST(TitleText, GivesTheConversionsCharactersInEveryMode) {
  textconv::TitleText text;
  std::mt19937 random(20001);
  for (const LanguageMode mode : {LanguageMode::C, LanguageMode::V, LanguageMode::E}) {
    for (int round = 0; round < 400; ++round) {
      const std::size_t length = random() % 256;
      const Bytes title = random_title(random, length, round % 4 == 0);
      EXPECT_EQ(encoded(text, title, mode), reference(title, mode))
          << "mode " << static_cast<char>(mode) << ", round " << round;
    }
  }
}

TEST(TitleText, EveryByteValueOnItsOwnAndBeforeAnother) {
  textconv::TitleText text;
  for (const LanguageMode mode : {LanguageMode::C, LanguageMode::V, LanguageMode::E}) {
    for (int byte = 1; byte < 256; ++byte) {
      for (const Bytes& title :
           {Bytes{static_cast<std::uint8_t>(byte)}, Bytes{static_cast<std::uint8_t>(byte), 0x41},
            Bytes{0xC4, 0xE3, static_cast<std::uint8_t>(byte), 0xA1, 0xAA}}) {
        EXPECT_EQ(encoded(text, title, mode), reference(title, mode))
            << "mode " << static_cast<char>(mode) << ", byte " << byte;
      }
    }
  }
}

// Every two-byte code, eight to a title of twenty bytes and more, with an ASCII character or
// two among them, so that the codes of each slot meet every position of a block.
TEST(TitleText, EveryCodeInTitlesLongerThanABlock) {
  textconv::TitleText text;
  constexpr int codes_per_title = 8;
  int round = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int first_trail = 0x40; first_trail <= 0xFF; first_trail += codes_per_title, ++round) {
      Bytes title(static_cast<std::size_t>(round % 3), 'x');
      for (int trail = first_trail; trail < first_trail + codes_per_title; ++trail) {
        title.insert(title.end(),
                     {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)});
        if (trail % 5 == round % 5) title.push_back('a');
      }
      EXPECT_EQ(encoded(text, title, LanguageMode::C), reference(title, LanguageMode::C))
          << std::hex << "lead " << lead << ", trails from " << first_trail;
    }
  }
}

// Mode V's characters are read from one table, which knows which are plain: a title is plain
// exactly when its text holds no special character, wherever in the title, among the groups
// the table is read in or after them, the special one lies.
TEST(TitleText, ModeVKnowsWhetherTheWholeTitleIsPlain) {
  textconv::TitleText text;
  for (const std::uint8_t special : Bytes{',', '"', '\\', '\t', '\n', '\r', 0x01, 0x02, '~'}) {
    for (std::size_t at = 0; at < 20; ++at) {
      Bytes title(19, 0xE1);
      title.insert(title.begin() + static_cast<std::ptrdiff_t>(at), special);
      const std::string utf8 = encoded(text, title, LanguageMode::V);
      EXPECT_EQ(text.plain(), !holds_field_special(utf8))
          << "byte " << int{special} << " at " << at;
    }
  }
  encoded(text, Bytes(30, 'a'), LanguageMode::V);
  EXPECT_TRUE(text.plain());
}

TEST(TitleText, ATitleOfPrintableAsciiIsItself) {
  textconv::TitleText text;
  const Bytes title{'a', ',', '"', ' ', '~'};
  for (const LanguageMode mode : {LanguageMode::C, LanguageMode::E})
    EXPECT_EQ(encoded(text, title, mode), "a,\" ~");
  // In mode V three of them are letters: '~' (0x7E) reads slot 5, U+1EA0.
  EXPECT_EQ(encoded(text, title, LanguageMode::V), "a,\" \xE1\xBA\xA0");
}

}  // namespace
