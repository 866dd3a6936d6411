// make_song_data <description file> <output file>: builds a song data file from its text
// description.
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/songfile/song_description.hpp"

namespace {

constexpr const char* command_name = "make_song_data";
constexpr int expected_argument_count = 3;

[[noreturn]] void throw_file_error(const std::string& path, int error_number) {
  throw std::runtime_error(path + ": " + std::strerror(error_number));
}

std::string read_description(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw_file_error(path, errno);
  // A directory opens as a stream but reads as nothing.
  if (std::filesystem::is_directory(path)) throw_file_error(path, EISDIR);
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw_file_error(path, errno);
  return text.str();
}

void build(const std::string& description_path, const std::string& output_path) {
  const std::string description = read_description(description_path);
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
