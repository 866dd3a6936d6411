/*
 * Runs a program through posix_spawn with its output streams sent to files in a TempDir, waits for
 * it, and reads the files back. Files rather than pipes mean that the child never blocks on a full
 * pipe while the parent only waits. Both run_tool overloads end in run, which differs only by one
 * more open when a redirection is given.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

// POSIX leaves this declaration to the program; the child gets this process's environment through
// it.
extern char** environ;

namespace test_support {

namespace {

constexpr mode_t created_mode = 0644;

int descriptor_of(Redirection::Stream stream) {
  return stream == Redirection::Stream::output ? STDOUT_FILENO : STDERR_FILENO;
}

int flags_of(Redirection::Opening opening) {
  // Nothing truncates here: append writes after what the file holds, while read_write starts at
  // its beginning and overwrites in place.
  return (opening == Redirection::Opening::append ? O_WRONLY | O_APPEND : O_RDWR) | O_CREAT;
}

ToolResult run(const std::string& binary, const std::vector<std::string>& args,
               const std::string& cwd, const std::optional<Redirection>& redirection) {
  TempDir streams;
  const std::string out_path = streams.file("out");
  const std::string err_path = streams.file("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, created_mode);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, created_mode);
  // The collecting file is still made, and stays empty.
  if (redirection) {
    // File actions run in the order they were added, so this open replaces the collecting file on
    // the same descriptor.
    posix_spawn_file_actions_addopen(&actions, descriptor_of(redirection->stream),
                                     redirection->path.c_str(), flags_of(redirection->opening),
                                     created_mode);
  }
  // Comes after the opens, so a relative redirection path is resolved in this process's directory.
  // A relative `binary` is looked up from `cwd`, since the program is loaded after the change.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  // The pointers refer into `args`, which outlives the call; posix_spawn asks for char* but does
  // not modify the strings.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself. The actions are already destroyed, so the throw
  // leaks nothing.
  if (spawned != 0) throw std::runtime_error("cannot start " + binary);
  int wait_status = 0;
  if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");
  // An exit with 3 gives 3; death by a signal gives -1. The files are complete only after the
  // wait, and are read before `streams` removes them.
  return detail::result_of_run(WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, out_path,
                               err_path);
}

}  // namespace

ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd) {
  return run(binary, args, cwd, std::nullopt);
}

ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd, const Redirection& redirection) {
  if (redirection.handover != Handover::opened)
    throw std::invalid_argument("a POSIX system hands over the streams it opened only");
  return run(binary, args, cwd, redirection);
}

std::vector<Handover> handovers() {
  return {Handover::opened};
}

}  // namespace test_support
