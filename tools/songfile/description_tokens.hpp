#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace songfile {

// One word of a description line, or one quoted string with its escapes and repeat count
// already applied.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into tokens and drops its comment; throws std::invalid_argument on a broken
// string.
std::vector<Token> tokenize_line(std::string_view line);

}  // namespace songfile
