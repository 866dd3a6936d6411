/*
 * Manages a scratch file for a test by its path: the constructor only forms the path, write() and
 * contents() open the file anew, and the destructor removes it.
 */
#include "tests/songfile/temporary_file.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace songfile::testing {

TemporaryFile::TemporaryFile(std::string_view name)
    : path_((std::filesystem::temp_directory_path() /
             ("songfile_" + std::to_string(::getpid()) + "_" + std::string(name)))
                .string()) {}

TemporaryFile::~TemporaryFile() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

Bytes TemporaryFile::contents() const {
  Bytes data(std::filesystem::file_size(path_));
  std::ifstream file(path_, std::ios::binary);
  file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return data;
}

void TemporaryFile::write(std::string_view text) const {
  std::ofstream file(path_, std::ios::binary);
  file << text;
}

}  // namespace songfile::testing
