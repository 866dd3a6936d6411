#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "textconv/convert_title.hpp"

namespace sample {

// A fault of the titles file, at its line `line` (counted from 1).
class LineError : public std::invalid_argument {
 public:
  LineError(int line, const std::string& reason) : std::invalid_argument(reason), line_(line) {}

  int line() const noexcept { return line_; }

 private:
  int line_;
};

struct SampleTitle {
  int line;
  std::u32string text;
};

// The titles of one song number and the songs after it, in the mode they are stored in.
struct TitleSection {
  int line;
  std::int32_t song_number;
  textconv::LanguageMode mode;
  std::vector<SampleTitle> titles;
};

// Parses a titles file, UTF-8 text in lines: a line "@ <song number> <C|E|V>" starts a section,
// every other line is a title of the current section, except blank lines and lines starting with
// '#'. A CR before a line's LF is dropped. Throws LineError.
std::vector<TitleSection> parse_titles_file(std::string_view text);

}  // namespace sample
