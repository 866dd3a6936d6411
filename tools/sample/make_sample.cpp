// songtitles-make-sample <titles file> <output file>: builds the sample song data file, in which
// a run of songtitles for each section's song number shows that section's titles in its first
// rows.
#include <stdexcept>
#include <string>

#include "tools/sample/sample_file.hpp"
#include "tools/sample/titles_file.hpp"
#include "tools/songfile/command_main.hpp"

namespace {

constexpr const char* command_name = "songtitles-make-sample";

void build(const std::string& titles_path, const std::string& output_path) {
  const std::string text = songfile::read_text_file(titles_path);
  songfile::SongFileBuilder file;
  try {
    file = sample::sample_song_file(sample::parse_titles_file(text));
  } catch (const sample::LineError& error) {
    throw std::runtime_error(titles_path + ":" + std::to_string(error.line()) + ": " +
                             error.what());
  }
  file.write_file(output_path);
}

}  // namespace

int main(int argc, char** argv) {
  return songfile::run_command(
      argc, argv, command_name, "<titles file> <output file>",
      [](std::span<char* const> arguments) { build(arguments[0], arguments[1]); });
}
