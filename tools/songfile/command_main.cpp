#include "tools/songfile/command_main.hpp"

#include <exception>
#include <iostream>

#include "platform/os.hpp"

namespace songfile {

int run_command(int argc, char** argv, std::string_view name, std::string_view usage,
                const std::function<void(std::span<char* const> arguments)>& work) {
  // Messages end in 0A on every system, as those of songtitles do.
  platform::prepare_process();
  std::size_t expected = 1;
  for (const char c : usage) expected += c == '<' ? 1 : 0;
  if (argc < 0 || static_cast<std::size_t>(argc) != expected) {
    std::cerr << name << ": arguments: expected " << usage << '\n';
    return 1;
  }
  try {
    work(std::span<char* const>(argv + 1, expected - 1));
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace songfile
