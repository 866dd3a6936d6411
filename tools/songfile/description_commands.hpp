#pragma once

#include <functional>
#include <span>

#include "tools/songfile/description_tokens.hpp"
#include "tools/songfile/song_file_builder.hpp"

namespace songfile {

// What one description line does to the file being built.
using DescriptionAction = std::function<void(SongFileBuilder&)>;

// Reads one command from a line's tokens (at least one); throws std::invalid_argument on bad
// input, before anything is built.
DescriptionAction parse_command(std::span<const Token> tokens);

}  // namespace songfile
