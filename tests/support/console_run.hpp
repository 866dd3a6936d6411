// Runs a program whose standard streams are a console, and reads back what the console shows.
// Windows only: there a console takes characters, not bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ConsoleResult {
  int status = -1;
  // The console's lines up to its cursor as UTF-8, each without the blanks that end it and
  // ended by a line feed; the cursor's own line unended.
  std::string shown;
};

// A console of this many columns and lines: a run shows no more lines than it has.
constexpr short console_columns = 200;
constexpr short console_lines = 50;

// Runs `binary` with `args` (program name first) in `cwd` on a console of its own, made without
// a window (a pseudo console); nothing when the system cannot make one.
std::optional<ConsoleResult> run_on_console(const std::string& binary,
                                            const std::vector<std::string>& args,
                                            const std::string& cwd);

}  // namespace test_support
