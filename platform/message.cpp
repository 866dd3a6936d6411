/*
 * Builds one-line messages directly in the output's buffer. Both forms of write_message begin with
 * start_line, which writes the program name unescaped, and pass the caller's texts through
 * append_escaped. That function copies stretches of plain characters whole and replaces only the
 * control characters between them.
 */
#include "platform/message.hpp"

#include <cstdint>

namespace platform {

namespace {

constexpr unsigned char first_printable = 0x20;
constexpr unsigned char delete_character = 0x7F;
// "\xHH"
constexpr std::size_t longest_escape = 4;

bool is_control(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the cast
  // keeps UTF-8 text unescaped.
  const auto byte = static_cast<unsigned char>(c);
  return byte < first_printable || byte == delete_character;
}

void append_escaped(OutputFile& err, std::string_view text) {
  std::size_t plain = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (!is_control(text[k])) continue;
    err.append(text.substr(plain, k - plain));
    plain = k + 1;
    // Room for the longest form is reserved, but only the bytes used are committed: 2 for \n, 4
    // for \x1b.
    char* out = reinterpret_cast<char*>(err.reserve(longest_escape));
    const auto byte = static_cast<unsigned char>(text[k]);
    std::size_t length = 2;
    out[0] = '\\';
    switch (byte) {
      case '\n':
        out[1] = 'n';
        break;
      case '\r':
        out[1] = 'r';
        break;
      case '\t':
        out[1] = 't';
        break;
      default:
        out[1] = 'x';
        // The high four bits come first: byte 0x1B gives '1', then 'b'.
        out[2] = "0123456789abcdef"[byte >> 4];
        out[3] = "0123456789abcdef"[byte & 0x0F];
        length = longest_escape;
    }
    err.commit(length);
  }
  err.append(text.substr(plain));
}

void start_line(OutputFile& err, std::string_view program) {
  if (!err.at_line_start()) err.append("\n");
  err.append(program);
  err.append(": ");
}

}  // namespace

void write_message(OutputFile& err, std::string_view program, std::string_view what,
                   std::string_view reason) {
  start_line(err, program);
  append_escaped(err, what);
  err.append(": ");
  append_escaped(err, reason);
  err.append("\n");
}

void write_message(OutputFile& err, std::string_view program, std::string_view reason) {
  start_line(err, program);
  append_escaped(err, reason);
  err.append("\n");
}

}  // namespace platform
