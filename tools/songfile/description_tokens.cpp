/*
 * Splits a description line into words and quoted strings with a scanner that eats the line from
 * the front. Each helper removes what it has read, so whatever remains is the scanner's whole
 * state, and the helpers depend on being called at the right character. Tokens own their text,
 * while the scanner only views the line, which must outlive it.
 */
#include "tools/songfile/description_tokens.hpp"

#include <stdexcept>

#include "tools/songfile/description_numbers.hpp"

namespace songfile {

namespace {

constexpr char comment_mark = '#';
constexpr char quote = '"';
constexpr char escape_mark = '\\';
constexpr char repeat_mark = '*';
constexpr std::size_t hex_escape_digits = 2;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// A quote also ends a word, so ab"c" gives two tokens even without a blank between them.
bool ends_word(char c) {
  return is_blank(c) || c == comment_mark || c == quote;
}

class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : rest_(line) {}

  std::vector<Token> tokens() {
    std::vector<Token> found;
    while (skip_blanks()) {
      // skip_blanks has ruled out a blank and a comment mark, and a quote goes the other way, so
      // word() takes at least one character and the loop always advances.
      found.push_back(rest_.front() == quote ? quoted_string() : word());
    }
    return found;
  }

 private:
  // Returns whether a token follows.
  bool skip_blanks() {
    while (!rest_.empty() && is_blank(rest_.front())) rest_.remove_prefix(1);
    return !rest_.empty() && rest_.front() != comment_mark;
  }

  std::string_view take_while_not(bool (*stop)(char)) {
    std::size_t length = 0;
    while (length < rest_.size() && !stop(rest_[length])) ++length;
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return taken;
  }

  Token word() { return Token{std::string(take_while_not(ends_word)), false}; }

  // Expects the opening quote at the front. An escaped quote does not end the string because
  // next_character takes both of its characters at once, and a '#' inside is ordinary text.
  Token quoted_string() {
    rest_.remove_prefix(1);
    std::string text;
    while (!rest_.empty() && rest_.front() != quote) text += next_character();
    if (rest_.empty()) throw std::invalid_argument("unterminated string");
    rest_.remove_prefix(1);
    return Token{repeated(text), true};
  }

  char next_character() {
    const char c = rest_.front();
    rest_.remove_prefix(1);
    if (c != escape_mark) return c;
    if (rest_.empty()) throw std::invalid_argument("unterminated string");
    const char kind = rest_.front();
    rest_.remove_prefix(1);
    if (kind == escape_mark || kind == quote) return kind;
    if (kind == 'x') return hex_escape();
    throw std::invalid_argument(std::string("unknown escape '\\") + kind + "'");
  }

  // Takes exactly two digits: \x414 gives the byte 0x41 and then the character 4. Near the end of
  // the line substr returns fewer, and the size test in parse_hex_byte refuses them.
  char hex_escape() {
    const std::string_view digits = rest_.substr(0, hex_escape_digits);
    const std::optional<std::uint8_t> byte = parse_hex_byte(digits);
    if (!byte) throw std::invalid_argument("bad escape '\\x" + std::string(digits) + "'");
    rest_.remove_prefix(hex_escape_digits);
    return static_cast<char>(*byte);
  }

  // The '*' must follow the closing quote directly: "ab"*3 gives ababab, but after a blank *3 is a
  // word of its own. The count may be hexadecimal, and 0 gives an empty token that still counts as
  // quoted.
  std::string repeated(const std::string& text) {
    if (rest_.empty() || rest_.front() != repeat_mark) return text;
    rest_.remove_prefix(1);
    const std::string_view count_text = take_while_not(ends_word);
    const std::optional<std::int64_t> count = parse_number(count_text);
    if (!count) {
      throw std::invalid_argument("bad repeat count '*" + std::string(count_text) + "'");
    }
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(*count));
    for (std::int64_t i = 0; i < *count; ++i) result += text;
    return result;
  }

  std::string_view rest_;
};

}  // namespace

std::vector<Token> tokenize_line(std::string_view line) {
  return LineScanner(line).tokens();
}

}  // namespace songfile
