/*
 * Starts a program with posix_spawn, its output streams redirected to files in a temporary
 * directory, waits for it to end and then reads the files back. Files cannot fill up as a pipe
 * can, so the child never blocks on a parent that is only waiting.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

extern char** environ;

namespace test_support {

ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd) {
  TempDir streams;
  const std::string out_path = streams.file("out");
  const std::string err_path = streams.file("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added, so the stream files are opened before the
  // directory changes and a relative path to them still holds.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which outlive the call.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, 0 for success.
  if (spawned != 0) throw std::runtime_error("cannot start " + binary);
  int wait_status = 0;
  if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");
  return detail::result_of_run(WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, out_path,
                               err_path);
}

}  // namespace test_support
