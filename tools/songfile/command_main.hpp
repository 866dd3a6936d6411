#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace songfile {

// The main of a small tool that takes a fixed list of arguments: a wrong count is answered with
// "<name>: arguments: expected <usage>", anything `work` throws with "<name>: <what>" (and
// std::bad_alloc with "<name>: out of memory"), all on standard error with status 1; otherwise
// the status is 0.
int run_command(int argc, char** argv, std::string_view name, std::string_view usage,
                const std::function<void(std::span<char* const> arguments)>& work);

// The whole of a tool's text input file; throws std::runtime_error("<path>: <reason>") when it
// cannot be read.
std::string read_text_file(const std::string& path);

}  // namespace songfile
