/*
 * Loads a file into a string in one go, keeping its bytes as they are, and reports a path that
 * cannot be opened or is a directory by exception.
 */
#include "tools/songfile/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace songfile {

namespace {

[[noreturn]] void throw_file_error(const std::string& path, int error_number) {
  throw std::runtime_error(path + ": " + std::strerror(error_number));
}

}  // namespace

std::string read_text_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw_file_error(path, errno);
  // A directory opens as a stream but reads as nothing.
  if (std::filesystem::is_directory(path)) throw_file_error(path, EISDIR);
  std::ostringstream text;
  // An empty file sets a failure state on `text`, not on `file`, so it gives an empty string.
  text << file.rdbuf();
  if (file.bad()) throw_file_error(path, errno);
  return text.str();
}

}  // namespace songfile
