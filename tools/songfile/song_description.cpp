#include "tools/songfile/song_description.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace songfile {

namespace {

// Numbers: decimal or 0x-prefixed hexadecimal, never negative; bytes: exactly two hex digits.

constexpr int decimal_base = 10;
constexpr int hex_base = 16;
constexpr std::size_t hex_byte_digits = 2;
constexpr auto largest_number =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
constexpr auto largest_string_bytes = static_cast<std::uint64_t>(largest_piece_size);

// Succeeds only when the whole of `digits` is one number that fits Number: from_chars stops at the
// first foreign character, so "12ab" leaves `stop` short of `end` and gives nullopt. It takes no
// base prefix, which is why parse_number strips 0x first.
template <typename Number>
std::optional<Number> parse_digits(std::string_view digits, int base) {
  Number value{};
  const char* const end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parse_number(std::string_view text) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  // Read as unsigned, which takes no sign, then kept to what a signed offset holds.
  const std::optional<std::uint64_t> value =
      hex ? parse_digits<std::uint64_t>(text.substr(2), hex_base)
          : parse_digits<std::uint64_t>(text, decimal_base);
  // 9223372036854775808 fits the unsigned type but is one above the limit, so it is refused here
  // instead of turning negative in the cast.
  if (!value || *value > largest_number) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

std::optional<std::uint8_t> parse_hex_byte(std::string_view text) {
  // from_chars alone would take one digit or a leading zero more, so the length is checked first:
  // "5" and "05a" fail, "5a" gives 90.
  if (text.size() != hex_byte_digits) return std::nullopt;
  return parse_digits<std::uint8_t>(text, hex_base);
}

// Tokens: the words of a line and its quoted strings, with escapes and repeat counts applied.

struct Token {
  std::string text;
  // Keeps "flag" in quotes apart from the bare word flag, and "12" in quotes apart from the number
  // 12.
  bool quoted = false;
};

constexpr char comment_mark = '#';
constexpr char quote_mark = '"';
constexpr char escape_mark = '\\';
constexpr char repeat_mark = '*';

// The carriage return counts as blank because lines are split at the newline alone, so text with
// CR LF endings reads the same.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// A comment or a string ends a word without a blank between them: ff#note is the word ff and a
// comment.
bool ends_word(char c) {
  return is_blank(c) || c == comment_mark || c == quote_mark;
}

class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : rest_(line) {}

  std::vector<Token> tokens() {
    std::vector<Token> found;
    while (skip_blanks()) {
      found.push_back(rest_.front() == quote_mark ? quoted_string() : word());
    }
    return found;
  }

 private:
  // Returns whether a token follows.
  bool skip_blanks() {
    while (!rest_.empty() && is_blank(rest_.front())) rest_.remove_prefix(1);
    // The comment mark stays in rest_; returning false is what ends the loop in tokens(). A #
    // inside a string does not get here, since quoted_string() consumes it.
    return !rest_.empty() && rest_.front() != comment_mark;
  }

  // The character that stops the run is left in rest_ for the caller to look at.
  std::string_view take_while_not(bool (*stop)(char)) {
    std::size_t length = 0;
    while (length < rest_.size() && !stop(rest_[length])) ++length;
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return taken;
  }

  Token word() { return Token{std::string(take_while_not(ends_word)), false}; }

  Token quoted_string() {
    rest_.remove_prefix(1);
    // next_character() consumes an escaped quote whole, so only a bare quote or the end of the
    // line stops this loop.
    std::string text;
    while (!rest_.empty() && rest_.front() != quote_mark) text += next_character();
    if (rest_.empty()) throw std::invalid_argument("unterminated string");
    // The closing quote has to go before repeated() runs, because that looks for the repeat mark
    // at the very front of rest_.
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
    if (kind == escape_mark || kind == quote_mark) return kind;
    if (kind == 'x') return hex_escape();
    throw std::invalid_argument(std::string("unknown escape '\\") + kind + "'");
  }

  char hex_escape() {
    // substr gives fewer than two characters near the end of the line, so a short escape such as
    // \x4 throws before the removal below. Just two digits are taken: \x41B is A followed by B.
    const std::string_view digits = rest_.substr(0, hex_byte_digits);
    const std::optional<std::uint8_t> byte = parse_hex_byte(digits);
    if (!byte) throw std::invalid_argument("bad escape '\\x" + std::string(digits) + "'");
    rest_.remove_prefix(hex_byte_digits);
    return static_cast<char>(*byte);
  }

  std::string repeated(const std::string& text) {
    if (rest_.empty() || rest_.front() != repeat_mark) return text;
    rest_.remove_prefix(1);
    const std::string_view count_text = take_while_not(ends_word);
    const std::optional<std::int64_t> count = parse_number(count_text);
    if (!count) {
      throw std::invalid_argument("bad repeat count '*" + std::string(count_text) + "'");
    }
    // No string longer than the largest file can be right; none is made in memory.
    if (text.empty()) return text;
    if (static_cast<std::uint64_t>(*count) > largest_string_bytes / text.size()) {
      throw std::invalid_argument("repeat count '*" + std::string(count_text) +
                                  "' makes a string longer than " +
                                  std::to_string(largest_string_bytes) + " bytes");
    }
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(*count));
    for (std::int64_t i = 0; i < *count; ++i) result += text;
    return result;
  }

  std::string_view rest_;
};

// Arguments: read in order; every fault is reported as "<command>: <what>".

// Built in place: concatenating the quotes trips a false -Wrestrict of GCC 12 once inlined.
std::string in_quotes(std::string_view text) {
  std::string quoted(text.size() + 2, '\'');
  std::copy(text.begin(), text.end(), quoted.begin() + 1);
  return quoted;
}

class ArgumentReader {
 public:
  // `repeats`: how often the repeats around the command apply it, 1 outside any.
  ArgumentReader(std::span<const Token> tokens, std::int64_t repeats)
      : command_(tokens.front().text), tokens_(tokens.subspan(1)), repeats_(repeats) {}

  const std::string& command() const { return command_; }
  std::int64_t repeats() const { return repeats_; }
  bool at_end() const { return tokens_.empty(); }
  // The arguments not read yet, for a command that carries another one.
  std::span<const Token> rest() const { return tokens_; }

  // `largest` is inclusive. Callers that narrow the result rely on it, and zero is the least value
  // parse_number gives.
  std::int64_t number(std::string_view what,
                      std::int64_t largest = std::numeric_limits<std::int64_t>::max()) {
    const Token& token = next(what);
    const std::optional<std::int64_t> value =
        token.quoted ? std::nullopt : parse_number(token.text);
    if (!value) fail(std::string(what) + " " + in_quotes(token.text) + " is not a number");
    if (*value > largest) {
      fail(std::string(what) + " " + token.text + " is above " + std::to_string(largest));
    }
    return *value;
  }

  std::uint8_t hex_byte(std::string_view what) {
    const Token& token = next(what);
    const std::optional<std::uint8_t> value =
        token.quoted ? std::nullopt : parse_hex_byte(token.text);
    if (!value) {
      fail(std::string(what) + " " + in_quotes(token.text) + " is not a two-digit hex byte");
    }
    return *value;
  }

  std::string quoted(std::string_view what) {
    const Token& token = next(what);
    if (!token.quoted) {
      fail(std::string(what) + " " + in_quotes(token.text) + " is not a quoted string");
    }
    return token.text;
  }

  // Takes the next argument when it is `word`.
  bool optional_word(std::string_view word) {
    // Nothing is consumed on a mismatch, so a caller can try one word after another.
    if (at_end() || tokens_.front().quoted || tokens_.front().text != word) return false;
    tokens_ = tokens_.subspan(1);
    return true;
  }

  void expect_word(std::string_view word) {
    if (optional_word(word)) return;
    if (at_end()) fail("missing " + in_quotes(word));
    fail("expected " + in_quotes(word) + ", not " + in_quotes(tokens_.front().text));
  }

  // Parsers call this after their last argument, so surplus words are an error and not silently
  // dropped.
  void finish() const {
    if (!at_end()) fail("unexpected " + in_quotes(tokens_.front().text));
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument(command_ + ": " + what);
  }

 private:
  const Token& next(std::string_view what) {
    if (at_end()) fail("missing " + std::string(what));
    // The reference is to the caller's token, not to the view, so it stays valid after the view
    // moves on.
    const Token& token = tokens_.front();
    tokens_ = tokens_.subspan(1);
    return token;
  }

  std::string command_;
  std::span<const Token> tokens_;
  std::int64_t repeats_;
};

// Commands: each line is read whole, and every fault found, before it changes the file.

using DescriptionAction = std::function<void(SongFileBuilder&)>;

constexpr std::int64_t largest_byte_field = std::numeric_limits<std::uint8_t>::max();
constexpr std::int64_t largest_unit = std::numeric_limits<std::uint16_t>::max();
// The most index entries a file of 4 GiB holds: no repeat, and no repeats inside each other
// taken together, can be right that apply a command more often.
constexpr std::int64_t largest_repeat = (largest_piece_size - index_table_offset) / index_entry_size;
constexpr std::size_t record_middle_bytes = 3;

DescriptionAction parse_command(std::span<const Token> tokens, std::int64_t repeats);

std::string describe_location(std::int64_t location) {
  std::ostringstream text;
  // The decimal form comes first because std::hex stays in force on the stream: 65590 gives "65590
  // (0x10036)".
  text << location << " (0x" << std::hex << location << ")";
  return text.str();
}

DescriptionAction parse_fill(ArgumentReader& line) {
  const std::uint8_t byte = line.hex_byte("byte");
  line.finish();
  // Values are captured by copy, here and in the parsers below, because the ArgumentReader is gone
  // by the time the closure runs.
  return [=](SongFileBuilder& file) { file.fill(byte); };
}

DescriptionAction parse_entry(ArgumentReader& line) {
  // The bound makes the narrowing exact: 256 is refused instead of wrapping to 0.
  const auto block = static_cast<std::uint8_t>(line.number("block", largest_byte_field));
  const auto page = static_cast<std::uint8_t>(line.number("page", largest_byte_field));
  const std::int64_t unit = line.number("unit", largest_unit);
  // The builder ignores bit 0, so without this check unit 3 would be stored as 2 with no message.
  if ((unit & unit_flag_bit) != 0) line.fail("unit " + std::to_string(unit) + " is odd");
  const bool flag = line.optional_word("flag");
  line.finish();
  return [=](SongFileBuilder& file) {
    file.entry(block, page, static_cast<std::uint16_t>(unit), flag);
  };
}

DescriptionAction parse_entry_bytes(ArgumentReader& line) {
  std::array<std::uint8_t, index_entry_size> entry{};
  for (std::uint8_t& byte : entry) byte = line.hex_byte("byte");
  line.finish();
  return [=](SongFileBuilder& file) { file.entry_bytes(entry[0], entry[1], entry[2], entry[3]); };
}

DescriptionAction parse_end(ArgumentReader& line) {
  const bool flag = line.optional_word("flag");
  line.finish();
  return [=](SongFileBuilder& file) { file.terminator(flag); };
}

std::uint8_t record_key(ArgumentReader& line) {
  line.expect_word("key");
  return line.hex_byte("key");
}

DescriptionAction parse_song(ArgumentReader& line) {
  const std::int64_t location = line.number("location", largest_file_size);
  if (!entry_for_location(location)) {
    line.fail("no index entry gives location " + describe_location(location));
  }
  const std::uint8_t key = record_key(line);
  const std::string title = line.quoted("title");
  line.finish();
  return [=](SongFileBuilder& file) { file.song(location, key, title); };
}

DescriptionAction parse_record(ArgumentReader& line) {
  const std::int64_t location = line.number("location", largest_file_size);
  const std::uint8_t key = record_key(line);
  const std::string title = line.quoted("title");
  bool terminated = true;
  std::array<std::uint8_t, record_middle_bytes> middle{};
  while (!line.at_end()) {
    if (line.optional_word("unterminated")) {
      terminated = false;
    } else if (line.optional_word("middle")) {
      for (std::uint8_t& byte : middle) byte = line.hex_byte("middle byte");
    } else {
      line.finish();
    }
  }
  return [=](SongFileBuilder& file) { file.record(location, key, title, terminated, middle); };
}

DescriptionAction parse_bytes(ArgumentReader& line) {
  const std::int64_t offset = line.number("offset", largest_file_size);
  Bytes data{line.hex_byte("byte")};
  while (!line.at_end()) data.push_back(line.hex_byte("byte"));
  return [=](SongFileBuilder& file) { file.bytes_at(offset, data); };
}

DescriptionAction parse_size(ArgumentReader& line) {
  const std::int64_t total = line.number("size", largest_file_size);
  line.finish();
  return [=](SongFileBuilder& file) { file.size(total); };
}

DescriptionAction parse_repeat(ArgumentReader& line) {
  const std::int64_t count = line.number("count", largest_repeat);
  if (count > largest_repeat / line.repeats()) {
    line.fail("count " + std::to_string(count) + " inside " + std::to_string(line.repeats()) +
              " repeats is above " + std::to_string(largest_repeat) + " in all");
  }
  if (line.at_end()) line.fail("missing command");
  // A count of 0 still has its command checked, with the counts around it.
  const DescriptionAction repeated =
      parse_command(line.rest(), line.repeats() * std::max<std::int64_t>(count, 1));
  return [=](SongFileBuilder& file) {
    for (std::int64_t i = 0; i < count; ++i) repeated(file);
  };
}

struct Command {
  std::string_view name;
  DescriptionAction (*parse)(ArgumentReader&);
};

// A new command needs a parser and a row here; names are matched exactly, case included.
constexpr std::array commands{
    Command{"fill", parse_fill},
    Command{"entry", parse_entry},
    Command{"entry-bytes", parse_entry_bytes},
    Command{"end", parse_end},
    Command{"song", parse_song},
    Command{"record", parse_record},
    Command{"bytes", parse_bytes},
    Command{"size", parse_size},
    Command{"repeat", parse_repeat},
};

// `tokens` holds at least the command's name.
DescriptionAction parse_command(std::span<const Token> tokens, std::int64_t repeats) {
  ArgumentReader line(tokens, repeats);
  for (const Command& command : commands) {
    if (!tokens.front().quoted && command.name == line.command()) return command.parse(line);
  }
  throw std::invalid_argument("unknown command '" + line.command() + "'");
}

void apply_line(std::string_view line, SongFileBuilder& file) {
  const std::vector<Token> tokens = LineScanner(line).tokens();
  if (!tokens.empty()) parse_command(tokens, 1)(file);
}

}  // namespace

SongFileBuilder parse_song_description(std::string_view text) {
  SongFileBuilder file;
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t line_end = text.find('\n');
    const std::string_view line = text.substr(0, line_end);
    // The last line may lack a newline; npos + 1 would wrap to 0 and the loop would never end, so
    // that case removes all that is left.
    text.remove_prefix(line_end == std::string_view::npos ? text.size() : line_end + 1);
    try {
      apply_line(line, file);
    } catch (const std::invalid_argument& error) {
      throw std::invalid_argument("line " + std::to_string(line_number) + ": " + error.what());
    }
  }
  return file;
}

}  // namespace songfile
