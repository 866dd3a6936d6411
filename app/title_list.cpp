#include "app/title_list.hpp"

#include <array>
#include <cstring>

#include "songdata/text_format.hpp"

namespace songtitles {

namespace {

constexpr std::array<std::uint8_t, 2> byte_order_mark{0xFF, 0xFE};
constexpr std::array<std::uint8_t, 2> row_end{0x0D, 0x00};
constexpr int song_number_width = 5;

// Bytes before the end unit. Words of four units are tested at once, since most rows are long
// and hold no zero unit before their end.
std::size_t length_before_end_unit(std::span<const std::uint8_t> units) {
  constexpr std::uint64_t low_bits = 0x0001'0001'0001'0001;
  constexpr std::uint64_t high_bits = 0x8000'8000'8000'8000;
  std::size_t j = 0;
  for (; j + sizeof(std::uint64_t) <= units.size(); j += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, units.data() + j, sizeof word);
    if (((word - low_bits) & ~word & high_bits) != 0) break;
  }
  for (; j + 1 < units.size(); j += 2) {
    if (units[j] == 0 && units[j + 1] == 0) return j;
  }
  return j;
}

}  // namespace

void write_byte_order_mark(songdata::OutputFile& file, textconv::LanguageMode mode) {
  if (mode != textconv::LanguageMode::E) file.append(byte_order_mark);
}

void write_title_row(songdata::OutputFile& file, std::span<const std::uint8_t> code_units) {
  file.append(code_units.first(length_before_end_unit(code_units)));
  file.append(row_end);
}

void start_row_text(std::vector<std::uint8_t>& row_text, std::int32_t song_number) {
  songdata::TextLine prefix;
  const std::string_view text = prefix.decimal(song_number, song_number_width).text(" ").view();
  row_text.assign(text.begin(), text.end());
}

}  // namespace songtitles
