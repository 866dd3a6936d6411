#include "golden_file.hpp"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace textconv_test {
namespace {

constexpr char comment_mark = '#';
// A checkout that turns line ends into CR LF leaves the CR at the end of each line.
constexpr char carriage_return = '\r';
constexpr char field_separator = ' ';
constexpr int hexadecimal = 16;

// The whole of text as one hexadecimal number, or false when anything else is there.
bool parse_hex(std::string_view text, std::uint32_t& value) {
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, hexadecimal);
  return !text.empty() && error == std::errc{} && stop == end;
}

bool parse_line(std::string_view line, GoldenLine& parsed) {
  const std::size_t separator = line.find(field_separator);
  return separator != std::string_view::npos && parse_hex(line.substr(0, separator), parsed.key) &&
         parse_hex(line.substr(separator + 1), parsed.value);
}

}  // namespace

std::vector<GoldenLine> read_golden_file(const std::string& name) {
  const std::string path = std::string(TEXTCONV_GOLDEN_DIR) + "/" + name;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error(path + ": cannot be read");
  }
  std::vector<GoldenLine> lines;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == carriage_return) {
      line.pop_back();
    }
    if (!line.empty() && line.front() == comment_mark) {
      continue;
    }
    GoldenLine parsed{};
    if (!parse_line(line, parsed)) {
      throw std::runtime_error(path + ":" + std::to_string(number) +
                               ": not two hexadecimal fields");
    }
    lines.push_back(parsed);
  }
  return lines;
}

}  // namespace textconv_test
