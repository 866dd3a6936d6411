#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/output.hpp"
#include "songdata/layout.hpp"
#include "textconv/convert_title.hpp"
#include "textconv/number_text.hpp"

namespace titlerun {

// UTF-16LE title lists start with FF FE; the 8-bit text of mode E has no mark.
void write_byte_order_mark(platform::OutputFile& file, textconv::LanguageMode mode);

// Writes the code units up to the end unit (the first pair of two zero bytes), then the row
// end 0D 00. A unit with one zero byte, such as U+4E00 (00 4E), is written like any other.
void write_title_row(platform::OutputFile& file, std::span<const std::uint8_t> code_units);

// Writes the row of `song_number` and `title` in mode C or V, converted straight
// into the file's buffer: the same bytes as the row text converted and written with
// write_title_row. The number text is printable ASCII, which both modes convert byte by byte to
// units of the same values, so the title converts on its own. Mode E pairs the bytes of the whole
// row and goes through RowText.
void write_converted_row(platform::OutputFile& file, const textconv::DecimalCounter& song_number,
                         std::span<const std::uint8_t> title, textconv::LanguageMode mode);

// The bytes of one row before conversion: the song number in "%5d " and the title. The song
// numbers of a run all have five digits, so the number text is the number and a blank.
class RowText {
 public:
  // "-2147483648 " is the longest number text; a title holds at most 255 bytes.
  static constexpr std::size_t longest_prefix = 12;
  static constexpr std::size_t capacity = longest_prefix + songdata::max_title_length;

  void start(const textconv::DecimalCounter& song_number);
  // Appends as much of `title` as fits.
  void append(std::span<const std::uint8_t> title);
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), size_}; }

 private:
  std::array<std::uint8_t, capacity> bytes_;
  std::size_t size_ = 0;
};

}  // namespace titlerun
