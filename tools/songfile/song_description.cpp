#include "tools/songfile/song_description.hpp"

#include <stdexcept>
#include <string>

#include "tools/songfile/description_commands.hpp"
#include "tools/songfile/description_tokens.hpp"

namespace songfile {

namespace {

void apply_line(std::string_view line, SongFileBuilder& file) {
  const std::vector<Token> tokens = tokenize_line(line);
  if (!tokens.empty()) parse_command(tokens)(file);
}

}  // namespace

SongFileBuilder parse_song_description(std::string_view text) {
  SongFileBuilder file;
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t line_end = text.find('\n');
    const std::string_view line = text.substr(0, line_end);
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
