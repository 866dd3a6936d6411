// make_song_data <description file> <output file>: builds a song data file from its text
// description.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/songfile/song_description.hpp"
#include "tools/songfile/text_file.hpp"

namespace {

constexpr const char* command_name = "make_song_data";
constexpr int expected_argument_count = 3;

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
  if (argc != expected_argument_count) {
    std::cerr << command_name << ": arguments: expected <description file> <output file>\n";
    return 1;
  }
  try {
    build(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << command_name << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}
