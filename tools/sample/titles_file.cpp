#include "tools/sample/titles_file.hpp"

#include <charconv>
#include <optional>
#include <sstream>

#include "tools/sample/line_error.hpp"
#include "tools/sample/utf8_text.hpp"

namespace sample {

namespace {

constexpr char comment_mark = '#';
constexpr char section_mark = '@';
constexpr const char* header_form = "section header: expected \"@ <song number> <C|E|V>\"";

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::int32_t> parse_number(const std::string& token) {
  std::int32_t value = 0;
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<textconv::LanguageMode> parse_mode(const std::string& token) {
  if (token == "C") return textconv::LanguageMode::C;
  if (token == "E") return textconv::LanguageMode::E;
  if (token == "V") return textconv::LanguageMode::V;
  return std::nullopt;
}

TitleSection parse_header(std::string_view line, int line_number) {
  std::istringstream fields{std::string(line)};
  std::string mark, number, mode, rest;
  fields >> mark >> number >> mode;
  const std::optional<std::int32_t> song_number = parse_number(number);
  const std::optional<textconv::LanguageMode> language = parse_mode(mode);
  if (mark != std::string(1, section_mark) || !song_number || !language || fields >> rest) {
    throw LineError(line_number, header_form);
  }
  return TitleSection{line_number, *song_number, *language, {}};
}

SampleTitle parse_title(std::string_view line, int line_number) {
  try {
    return SampleTitle{line_number, decode_utf8(line)};
  } catch (const std::invalid_argument& error) {
    throw LineError(line_number, error.what());
  }
}

void add_line(std::vector<TitleSection>& sections, std::string_view line, int line_number) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (is_blank(line) || line.front() == comment_mark) return;
  if (line.front() == section_mark) {
    sections.push_back(parse_header(line, line_number));
    return;
  }
  if (sections.empty()) throw LineError(line_number, "title before the first section header");
  sections.back().titles.push_back(parse_title(line, line_number));
}

}  // namespace

std::vector<TitleSection> parse_titles_file(std::string_view text) {
  std::vector<TitleSection> sections;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    add_line(sections, line, ++line_number);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return sections;
}

}  // namespace sample
