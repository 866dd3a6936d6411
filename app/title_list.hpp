#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "songdata/output_file.hpp"
#include "textconv/convert_title.hpp"

namespace songtitles {

// UTF-16LE title lists start with FF FE; the 8-bit text of mode E has no mark.
void write_byte_order_mark(songdata::OutputFile& file, textconv::LanguageMode mode);

// Writes the code units up to the end unit (the first pair of two zero bytes), then the row
// end 0D 00. A unit with one zero byte, such as U+4E00 (00 4E), is written like any other.
void write_title_row(songdata::OutputFile& file, std::span<const std::uint8_t> code_units);

// Starts a row text: the song number right-aligned in five characters and a blank.
void start_row_text(std::vector<std::uint8_t>& row_text, std::int32_t song_number);

}  // namespace songtitles
