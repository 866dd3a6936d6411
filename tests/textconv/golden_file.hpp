#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace textconv_test {

// One data line of a golden file: two hexadecimal fields, such as a byte and its code unit.
struct GoldenLine {
  std::uint32_t key;
  std::uint32_t value;
};

// The data lines of golden/<name>, in file order. Lines starting with '#' are comments; every
// other line must be exactly two hexadecimal fields separated by one blank. Throws
// std::runtime_error, naming the file and line, when the file cannot be read or a line is
// malformed.
std::vector<GoldenLine> read_golden_file(const std::string& name);

}  // namespace textconv_test
