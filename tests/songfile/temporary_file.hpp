#pragma once

#include <string>
#include <string_view>

#include "tools/songfile/song_file_builder.hpp"

namespace songfile::testing {

// A path in the temporary directory, unique to this process and `name`, removed on destruction.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view name);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  const std::string& path() const { return path_; }
  Bytes contents() const;
  void write(std::string_view text) const;

 private:
  std::string path_;
};

}  // namespace songfile::testing
