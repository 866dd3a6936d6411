/*
 * Reads the two stream files of a finished run whole into its result; both must still exist at
 * that point.
 */
#include "tests/support/tool_run.hpp"

#include "tests/support/temp_dir.hpp"

namespace test_support::detail {

ToolResult result_of_run(int status, const std::string& out_path, const std::string& err_path) {
  const Bytes out = read_file(out_path);
  const Bytes err = read_file(err_path);
  return {status, std::string(out.begin(), out.end()), std::string(err.begin(), err.end())};
}

}  // namespace test_support::detail
