#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "tools/songfile/description_tokens.hpp"

namespace songfile {

// Reads the arguments of one description command in order. Every error throws
// std::invalid_argument with a message led by the command's name.
class TokenReader {
 public:
  explicit TokenReader(std::span<const Token> tokens);

  const std::string& command() const { return command_; }
  bool at_end() const { return tokens_.empty(); }

  std::int64_t number(std::string_view what,
                      std::int64_t largest = std::numeric_limits<std::int64_t>::max());
  std::uint8_t hex_byte(std::string_view what);
  std::string quoted(std::string_view what);
  // Takes the next token when it is `word`.
  bool optional_word(std::string_view word);
  void expect_word(std::string_view word);
  // The arguments not read yet, for a command that carries another one.
  std::span<const Token> rest() const { return tokens_; }
  // Throws when arguments are left over.
  void finish() const;

  [[noreturn]] void fail(const std::string& what) const;

 private:
  const Token& next(std::string_view what);

  std::string command_;
  std::span<const Token> tokens_;
};

}  // namespace songfile
