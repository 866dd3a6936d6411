#pragma once

#include <string>
#include <string_view>

namespace songcatalog {

inline constexpr std::string_view program_name = "songcatalog";

// The usage and the options, for --help.
std::string_view help_text();
// "songcatalog <version>\n".
std::string version_text();
// The line after a usage error's message.
std::string_view help_hint();

}  // namespace songcatalog
