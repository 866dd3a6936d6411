#pragma once

#include <string>

namespace songfile {

// The whole of a text file; throws std::runtime_error("<path>: <reason>") when it cannot be read.
std::string read_text_file(const std::string& path);

}  // namespace songfile
