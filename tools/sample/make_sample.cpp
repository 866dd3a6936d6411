// make_sample <titles file> <output file>: builds the sample song data file, in which a run of
// songtitles for each section's song number shows that section's titles in its first rows.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sample/line_error.hpp"
#include "tools/sample/sample_layout.hpp"
#include "tools/sample/slot_titles.hpp"
#include "tools/sample/titles_file.hpp"
#include "tools/songfile/text_file.hpp"

namespace {

constexpr const char* command_name = "make_sample";
constexpr int expected_argument_count = 3;

void build(const std::string& titles_path, const std::string& output_path) {
  const std::string text = songfile::read_text_file(titles_path);
  std::vector<sample::Bytes> titles_by_slot;
  try {
    titles_by_slot = sample::stored_titles_by_slot(sample::parse_titles_file(text));
  } catch (const sample::LineError& error) {
    throw std::runtime_error(titles_path + ":" + std::to_string(error.line()) + ": " +
                             error.what());
  }
  sample::sample_song_file(titles_by_slot).write_file(output_path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != expected_argument_count) {
    std::cerr << command_name << ": arguments: expected <titles file> <output file>\n";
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
