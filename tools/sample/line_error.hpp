#pragma once

#include <stdexcept>
#include <string>

namespace sample {

// A fault of the titles file, at its line `line` (counted from 1).
class LineError : public std::invalid_argument {
 public:
  LineError(int line, const std::string& reason) : std::invalid_argument(reason), line_(line) {}

  int line() const noexcept { return line_; }

 private:
  int line_;
};

}  // namespace sample
