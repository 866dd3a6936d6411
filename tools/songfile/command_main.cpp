#include "tools/songfile/command_main.hpp"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "platform/os.hpp"

namespace songfile {

namespace {

// The error number is a parameter, so a caller's errno is read before the message is built.
[[noreturn]] void throw_file_error(const std::string& path, int error_number) {
  throw std::runtime_error(path + ": " + std::strerror(error_number));
}

}  // namespace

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
  } catch (const std::bad_alloc&) {
    // Said with nothing more to allocate, as the programs say it.
    std::cerr << name << ": out of memory\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}

std::string read_text_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw_file_error(path, errno);
  // A directory opens as a stream but reads as nothing.
  if (std::filesystem::is_directory(path)) throw_file_error(path, EISDIR);
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file sets the fail state on the string stream, not on the file, so it gives an empty
  // string and no error.
  if (file.bad()) throw_file_error(path, errno);
  return text.str();
}

}  // namespace songfile
