// songtitles-make-song-data <description file> <output file>: builds a song data file from its text
// description.
#include <stdexcept>
#include <string>

#include "tools/songfile/command_main.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

constexpr const char* command_name = "songtitles-make-song-data";

// Parses the whole description before writing, so a faulty one never reaches write_file. The
// parser sees only text, so the path is added to its message here; read_text_file already names
// the path in its own errors.
void build(const std::string& description_path, const std::string& output_path) {
  const std::string description = songfile::read_text_file(description_path);
  songfile::SongFileBuilder file;
  try {
    file = songfile::parse_song_description(description);
  } catch (const std::invalid_argument& error) {
    throw std::runtime_error(description_path + ": " + error.what());
  }
  file.write_file(output_path);
}

}  // namespace

int main(int argc, char** argv) {
  // The two '<' in the usage text make run_command insist on two arguments, so both indexes below
  // exist.
  return songfile::run_command(
      argc, argv, command_name, "<description file> <output file>",
      [](std::span<char* const> arguments) { build(arguments[0], arguments[1]); });
}
