#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program at `binary` with `args` (program name first) in the directory `cwd`, with
// no standard input, and collects its two output streams and its exit status (-1 if it did not
// exit normally, for instance on a signal).
ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd);

}  // namespace test_support
