/*
 * Holds what running a tool needs whatever the system: turning the collected files into a
 * ToolResult, and listing and naming the redirections to test. Which handovers are listed is
 * decided by handovers(), which each system's source defines.
 */
#include "tests/support/tool_run.hpp"

#include "tests/support/temp_dir.hpp"

namespace test_support::detail {

// Call it once the program has ended and while the directory of both files still exists; read_file
// throws when one is missing.
ToolResult result_of_run(int status, const std::string& out_path, const std::string& err_path) {
  const Bytes out = read_file(out_path);
  const Bytes err = read_file(err_path);
  return {status, std::string(out.begin(), out.end()), std::string(err.begin(), err.end())};
}

}  // namespace test_support::detail

namespace test_support {

const char* name_of(Handover handover) {
  return handover == Handover::opened ? "opened by the parent" : "a bare descriptor under wine";
}

std::vector<Redirection> redirections_onto(const std::string& path) {
  std::vector<Redirection> redirections;
  // Each handover gives four redirections, two streams by two openings: four in all with one
  // handover, eight with two.
  for (const Handover handover : handovers()) {
    for (const Redirection::Stream stream :
         {Redirection::Stream::output, Redirection::Stream::error}) {
      for (const Redirection::Opening opening :
           {Redirection::Opening::append, Redirection::Opening::read_write})
        redirections.push_back({stream, opening, path, handover});
    }
  }
  return redirections;
}

std::string name_of(const Redirection& redirection) {
  const bool output = redirection.stream == Redirection::Stream::output;
  const bool append = redirection.opening == Redirection::Opening::append;
  // Standard error opened for reading and writing by the parent gives "2<> (opened by the
  // parent)".
  return std::string(output ? "1" : "2") + (append ? ">>" : "<>") + " (" +
         name_of(redirection.handover) + ")";
}

}  // namespace test_support
