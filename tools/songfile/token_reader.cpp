/*
 * Hands out a command's arguments one by one, checking the form of each as it is taken. Each
 * reading method takes the front token and shortens the view; a failed check throws through
 * fail(), so parsing does not resume after an error.
 */
#include "tools/songfile/token_reader.hpp"

#include <algorithm>
#include <stdexcept>

#include "tools/songfile/description_numbers.hpp"

namespace songfile {

namespace {

std::string quote(std::string_view text) {
  std::string quoted(text.size() + 2, '\'');
  std::copy(text.begin(), text.end(), quoted.begin() + 1);
  return quoted;
}

}  // namespace

// Needs at least one token, the command's name. The name is copied, but the arguments are only
// viewed and must outlive the reader.
TokenReader::TokenReader(std::span<const Token> tokens)
    : command_(tokens.front().text), tokens_(tokens.subspan(1)) {}

std::int64_t TokenReader::number(std::string_view what, std::int64_t largest) {
  const Token& token = next(what);
  // A quoted token is refused even when its text is all digits.
  const std::optional<std::int64_t> value = token.quoted ? std::nullopt : parse_number(token.text);
  if (!value) fail(std::string(what) + " " + quote(token.text) + " is not a number");
  if (*value > largest) {
    fail(std::string(what) + " " + token.text + " is above " + std::to_string(largest));
  }
  return *value;
}

std::uint8_t TokenReader::hex_byte(std::string_view what) {
  const Token& token = next(what);
  const std::optional<std::uint8_t> value =
      token.quoted ? std::nullopt : parse_hex_byte(token.text);
  if (!value) fail(std::string(what) + " " + quote(token.text) + " is not a two-digit hex byte");
  return *value;
}

std::string TokenReader::quoted(std::string_view what) {
  const Token& token = next(what);
  if (!token.quoted) fail(std::string(what) + " " + quote(token.text) + " is not a quoted string");
  return token.text;
}

bool TokenReader::optional_word(std::string_view word) {
  // A mismatch consumes nothing, so expect_word can still quote the token it found.
  if (at_end() || tokens_.front().quoted || tokens_.front().text != word) return false;
  tokens_ = tokens_.subspan(1);
  return true;
}

void TokenReader::expect_word(std::string_view word) {
  if (optional_word(word)) return;
  if (at_end()) fail("missing " + quote(word));
  fail("expected " + quote(word) + ", not " + quote(tokens_.front().text));
}

void TokenReader::finish() const {
  if (!at_end()) fail("unexpected " + quote(tokens_.front().text));
}

void TokenReader::fail(const std::string& what) const {
  throw std::invalid_argument(command_ + ": " + what);
}

const Token& TokenReader::next(std::string_view what) {
  if (at_end()) fail("missing " + std::string(what));
  // Refers to the token behind the view, so it stays valid after the view is shortened.
  const Token& token = tokens_.front();
  tokens_ = tokens_.subspan(1);
  return token;
}

}  // namespace songfile
