// gen_gbk_table <output file>: writes textconv/tables/gbk_to_unicode.cpp from the system's GBK
// decoder and the overrides of gbk_table_rules.hpp, or refuses when the result fails its checks.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/gbk_table/gbk_table_builder.hpp"
#include "tools/gbk_table/gbk_table_source.hpp"
#include "tools/gbk_table/system_gbk_decoder.hpp"

namespace {

constexpr const char* command_name = "gen_gbk_table";
constexpr int failure_status = 1;
constexpr std::size_t problems_shown = 20;
// argc counts the program name too, so 2 stands for one path argument.
constexpr int expected_argument_count = 2;

void report(const std::string& what, const std::string& reason) {
  std::cerr << command_name << ": " << what << ": " << reason << '\n';
}

// Prints the first problems_shown entries and then only a count of the rest: 25 problems give 20
// lines and "5 more problems", while exactly 20 give no count line.
void report_problems(const std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < problems.size() && i < problems_shown; ++i) {
    std::cerr << command_name << ": " << problems[i] << '\n';
  }
  if (problems.size() > problems_shown) {
    report("table", std::to_string(problems.size() - problems_shown) + " more problems");
  }
}

bool write_file(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  // Closing flushes what is still buffered, so the stream state must be read after it; a failed
  // open, write or flush all leave the stream false.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != expected_argument_count) {
    report("arguments", "expected the path of the table source to write");
    return failure_status;
  }
  const std::string path = argv[1];
  try {
    // The constructor throws std::system_error if no conversion can be opened, which the handler
    // below turns into a message and the failure status.
    gbk_table::SystemGbkDecoder decoder;
    const gbk_table::BuiltTable built = gbk_table::build_gbk_table(
        [&decoder](gbk_table::GbkCode code) { return decoder.decode(code); });
    // This test has to precede write_file, which truncates its target on opening; a table with
    // problems thus leaves an existing output file untouched.
    if (!built.problems.empty()) {
      report_problems(built.problems);
      report(path, "not written: the table fails its checks");
      return failure_status;
    }
    if (!write_file(path, gbk_table::gbk_table_source(built.slots))) {
      report(path, std::strerror(errno));
      return failure_status;
    }
  } catch (const std::system_error& error) {
    report("GBK decoder", error.code().message());
    return failure_status;
  }
  return 0;
}
