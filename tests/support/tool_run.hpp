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

namespace detail {
// The result of a run whose standard output and standard error went to the files at `out_path`
// and `err_path`; shared by the sources of each system.
ToolResult result_of_run(int status, const std::string& out_path, const std::string& err_path);
}  // namespace detail

// Runs the program at `binary` with `args` (its name not included) through the POSIX shell,
// after the shell command `setup` (a limit, a redirection) in the same shell.
inline ToolResult run_in_shell(const std::string& binary, const std::string& setup,
                               const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> argv{"/bin/sh", "-c", setup + "; exec \"$0\" \"$@\"", binary};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_tool("/bin/sh", argv, cwd);
}

}  // namespace test_support
