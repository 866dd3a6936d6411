#pragma once

#include <string_view>

#include "platform/output.hpp"

namespace platform {

// "<program>: <what>: <reason>", on a line of its own: after a line feed when `err` stands in
// the middle of a line. Control characters of `what` and `reason` (a path may hold any) are
// shown escaped, as \n, \r, \t or \xHH, so that a message is always one line and cannot pass
// for another. Writes into the buffer only: a message costs no allocation.
void write_message(OutputFile& err, std::string_view program, std::string_view what,
                   std::string_view reason);
// "<program>: <reason>".
void write_message(OutputFile& err, std::string_view program, std::string_view reason);

}  // namespace platform
