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

// How a parent hands a stream opened onto a file to the program. `opened`: what it opened
// itself, as a POSIX shell or cmd does. `wine_descriptor`, under wine only: what wine makes of a
// stream that a POSIX parent hands to a Windows program, a handle of the bare descriptor, with
// no name behind it.
enum class Handover { opened, wine_descriptor };

// The handovers this system can make: `opened`, and under wine `wine_descriptor` too.
std::vector<Handover> handovers();
const char* name_of(Handover handover);

// One standard stream of a run opened onto the file `path` (as this process names it) rather
// than collected, as a shell's redirection `>>path` (append) or `<>path` (read_write) opens it.
struct Redirection {
  enum class Stream { output, error };
  enum class Opening { append, read_write };
  Stream stream = Stream::error;
  Opening opening = Opening::append;
  std::string path;
  Handover handover = Handover::opened;
};

// Every stream, opening and handover of this system, onto `path`.
std::vector<Redirection> redirections_onto(const std::string& path);
// As a shell would write it, with the handover: "2>> (opened by the parent)".
std::string name_of(const Redirection& redirection);

// run_tool with `redirection`; the stream it redirects is collected as "".
ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd, const Redirection& redirection);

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
