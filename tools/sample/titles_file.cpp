/*
 * Turns the text of a titles file into sections, one line at a time. The splitting loop numbers
 * each line and hands it to add_line, which skips it, opens a section or appends a title to the
 * section opened last, so the order of lines decides where a title belongs. Faults are thrown as
 * LineError with the line's number, and the first one ends the parse.
 */
#include "tools/sample/titles_file.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <sstream>

namespace sample {

namespace {

constexpr char comment_mark = '#';
constexpr char section_mark = '@';
constexpr const char* header_form = "section header: expected \"@ <song number> <C|E|V>\"";

// A UTF-8 sequence is a lead byte, whose high bits tell the sequence's length, followed by
// continuation bytes 10xxxxxx carrying six bits each.
struct SequenceForm {
  unsigned char lead_mask;
  unsigned char lead_tag;
  std::size_t continuations;
  // Below this value the form is overlong.
  char32_t smallest;
};

// A lead byte picks its row by masking: 0xE2 & 0xF0 is 0xE0, the three-byte form. The tags exclude
// one another, so at most one row fits; a stray continuation byte such as 0x82 fits none.
constexpr std::array<SequenceForm, 4> sequence_forms{{
    {0x80, 0x00, 0, 0x0},
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
}};

constexpr unsigned char continuation_mask = 0xC0;
constexpr unsigned char continuation_tag = 0x80;
constexpr char32_t continuation_payload = 0x3F;
constexpr int continuation_bits = 6;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;
constexpr char32_t last_code_point = 0x10FFFF;

[[noreturn]] void throw_not_utf8() {
  throw std::invalid_argument("not valid UTF-8");
}

const SequenceForm& form_of(unsigned char lead) {
  for (const SequenceForm& form : sequence_forms) {
    if ((lead & form.lead_mask) == form.lead_tag) return form;
  }
  throw_not_utf8();
}

bool is_scalar_value(char32_t value) {
  return value <= last_code_point && (value < first_surrogate || value > last_surrogate);
}

// The code point starting at text[position]; advances position past it. Throws for a stray or
// missing continuation byte, an overlong form, a surrogate or a value above U+10FFFF.
char32_t decode_one(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  const SequenceForm& form = form_of(lead);
  // Clearing the mask bits leaves the lead's share of the value. For C3 A9 that is 0x03, and the
  // loop then makes 0x03 << 6 | 0x29, which is U+00E9.
  char32_t value = static_cast<char32_t>(lead & ~form.lead_mask);
  // The remaining length counts the lead byte too, so it must exceed the number of continuations.
  // Testing it first keeps the loop inside the text.
  if (form.continuations >= text.size() - position) throw_not_utf8();
  for (std::size_t k = 1; k <= form.continuations; ++k) {
    const auto byte = static_cast<unsigned char>(text[position + k]);
    if ((byte & continuation_mask) != continuation_tag) throw_not_utf8();
    value = (value << continuation_bits) | (byte & continuation_payload);
  }
  // C0 80 would decode to 0, below the two-byte form's 0x80, and is refused here.
  if (value < form.smallest || !is_scalar_value(value)) throw_not_utf8();
  position += form.continuations + 1;
  return value;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string code_points;
  std::size_t position = 0;
  while (position < text.size()) code_points.push_back(decode_one(text, position));
  return code_points;
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::int32_t> parse_number(const std::string& token) {
  std::int32_t value = 0;
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  // from_chars stops quietly at the first character it cannot use, so "12a" is caught only by
  // comparing stop with the end. An empty token or a value too large for 32 bits sets error.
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
  // A missing field leaves its string empty, which neither parser accepts. The mark is read as a
  // whole word, so "@12 C" fails for want of a blank, and the last test refuses a fourth word.
  if (mark != std::string(1, section_mark) || !song_number || !language || fields >> rest) {
    throw LineError(line_number, header_form);
  }
  return TitleSection{line_number, *song_number, *language, {}};
}

// Decoding errors know nothing of lines, so they are thrown again as LineError with the same
// reason.
SampleTitle parse_title(std::string_view line, int line_number) {
  try {
    return SampleTitle{line_number, decode_utf8(line)};
  } catch (const std::invalid_argument& error) {
    throw LineError(line_number, error.what());
  }
}

void add_line(std::vector<TitleSection>& sections, std::string_view line, int line_number) {
  // Must come before the blank test, which counts only spaces and tabs as blank: a lone CR would
  // otherwise become a title.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The blank test comes first because front() needs a non-empty line. Only the very first
  // character is compared, so an indented '#' or '@' belongs to a title, whose leading blanks are
  // kept.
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
    // Without a final LF, find gives npos: the last line is then the whole remainder and the text
    // is emptied. A final LF does not produce an extra empty line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return sections;
}

}  // namespace sample
