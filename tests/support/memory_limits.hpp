// Runs of a program under address space limits (`ulimit -v`), from too small to load it up to
// enough for a whole run, for the tests of running out of memory.
#pragma once

#include <functional>
#include <string>

#include "tests/support/tool_run.hpp"

namespace test_support {

// Whether a run ended before the program's own code ran: the system killed it while loading it,
// or the dynamic loader or the C library's start-up gave up with a message of its own and the
// status 127, which the programs never give.
inline bool did_not_load(const ToolResult& result) {
  constexpr int start_up_gave_up = 127;
  return result.status == -1 || result.status == start_up_gave_up;
}

// Calls `run` with the shell command that sets each limit, from 64 KiB up in steps of 64 KiB to
// 32 MiB, and `check` with the limit and the result of each run from the first that loaded on,
// until a run ends with status 0 or `check` returns false.
inline void step_up_memory_limits(const std::function<ToolResult(const std::string&)>& run,
                                  const std::function<bool(int, const ToolResult&)>& check) {
  constexpr int step_kibibytes = 64;
  constexpr int most_kibibytes = 32 * 1024;
  bool loaded = false;
  for (int kibibytes = step_kibibytes; kibibytes <= most_kibibytes; kibibytes += step_kibibytes) {
    const ToolResult result = run("ulimit -v " + std::to_string(kibibytes));
    if (!loaded && did_not_load(result)) continue;
    loaded = true;
    if (!check(kibibytes, result) || result.status == 0) return;
  }
}

}  // namespace test_support
