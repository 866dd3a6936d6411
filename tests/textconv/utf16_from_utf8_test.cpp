#include "textconv/utf16_from_utf8.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using textconv::Utf16FromUtf8;

constexpr char16_t fffd = Utf16FromUtf8::replacement;

struct TextCase {
  const char* name;
  std::string bytes;
  std::u16string units;
};

// The characters at the edges of each sequence length, and the ways a sequence breaks.
const TextCase text_cases[] = {
    {"Ascii", "Hi,\r\n\t", u"Hi,\r\n\t"},
    {"EachLength", "\xc3\xa9\xf0\x9f\x98\x80\xe6\x9c\x88", u"\u00e9\U0001F600\u6708"},
    {"EdgesOfEachLength",
     "\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80"
     "\xf4\x8f\xbf\xbf",
     u"\u0080\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010FFFF"},
    {"StrayContinuations", "a\x80\xbf", {u'a', fffd, fffd}},
    {"OverlongLeads", "\xc0\xaf\xc1\xbf", {fffd, fffd, fffd, fffd}},
    {"OverlongThreeBytes", "\xe0\x9f\xbf", {fffd, fffd, fffd}},
    {"OverlongFourBytes", "\xf0\x8f\xbf\xbf", {fffd, fffd, fffd, fffd}},
    {"Surrogate", "\xed\xa0\x80", {fffd, fffd, fffd}},
    {"PastTheLastCharacter", "\xf4\x90\x80\x80\xf5\xff", {fffd, fffd, fffd, fffd, fffd, fffd}},
    // A begun character that something else cuts short is one U+FFFD, whatever cuts it.
    {"CutByAscii", "x\xe6\x9c-", {u'x', fffd, u'-'}},
    {"CutByALead", "\xf0\x9f\x98\xe6\x9c\x88", {fffd, u'\u6708'}},
    {"UnfinishedAtTheEnd", "x\xf0\x9f\x98", {u'x', fffd}},
};

constexpr char16_t guard = u'#';

// `bytes` in the pieces that `cuts` marks, each converted into `room` units at a time, and the
// end of the text. The unit past the room must stay as it was.
std::u16string convert(const std::string& bytes, const std::vector<std::size_t>& cuts,
                       std::size_t room) {
  Utf16FromUtf8 converter;
  std::u16string text;
  std::vector<char16_t> buffer(room + 1, guard);
  const std::span<char16_t> units(buffer.data(), room);
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  ends.push_back(bytes.size());
  for (const std::size_t end : ends) {
    std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(bytes.data()) + from,
                                        end - from);
    while (!piece.empty()) {
      const Utf16FromUtf8::Progress progress = converter.convert(piece, units);
      text.append(units.data(), progress.written);
      EXPECT_EQ(buffer[room], guard);
      piece = piece.subspan(progress.read);
    }
    from = end;
  }
  text.append(units.data(), converter.finish(units));
  return text;
}

TEST(Utf16FromUtf8, ConvertsWholeOrCutAnywhere) {
  for (const TextCase& c : text_cases) {
    EXPECT_EQ(convert(c.bytes, {}, 64), c.units) << c.name;
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(convert(c.bytes, {cut}, 64), c.units) << c.name << " cut at " << cut;
    }
    std::vector<std::size_t> every_byte;
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) every_byte.push_back(cut);
    EXPECT_EQ(convert(c.bytes, every_byte, 64), c.units) << c.name << " byte by byte";
  }
}

// The least room a call takes: a character of two units, or a broken sequence and the byte that
// broke it.
TEST(Utf16FromUtf8, NeverWritesPastTheRoomGiven) {
  for (const TextCase& c : text_cases) {
    EXPECT_EQ(convert(c.bytes, {}, Utf16FromUtf8::most_units_per_byte), c.units) << c.name;
  }
}

}  // namespace
