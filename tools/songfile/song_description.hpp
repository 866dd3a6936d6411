#pragma once

#include <string_view>

#include "tools/songfile/song_file_builder.hpp"

namespace songfile {

// Builds from a readable text description; throws std::invalid_argument("line N: <what>") on bad
// input. One command per line, `#` starts a comment:
//   fill ff                       gap byte
//   entry 1 2 0x0a00 [flag]       index entry: block page unit
//   entry-bytes 00 00 00 03       raw index entry
//   end [flag]                    terminator
//   song 0x10036 key 5a "Hi"      index entry and record
//   record 0x10036 key 5a "Hi" [unterminated] [middle 01 02 03]
//   bytes 0xd24 ff ff 00          raw bytes at an offset
//   size 3366                     file size
//   repeat 20301 entry 1 0 0      the rest of the line, N times
// Strings take \xHH, \\ and \" and may be repeated: "A"*300.
SongFileBuilder parse_song_description(std::string_view text);

}  // namespace songfile
