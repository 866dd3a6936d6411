#pragma once

#include <string_view>

#include "tools/songfile/song_file_builder.hpp"

namespace songfile {

// Builds a song data file from its text description. One command per line; `#` starts a
// comment, blank lines are skipped. Numbers are decimal or 0x hexadecimal, bytes two hex digits.
//   fill ff                       the byte of every place no command covers (default 00)
//   entry 1 2 0x0a00 [flag]       the next index entry: block page unit (even)
//   entry-bytes 00 00 00 03       the next index entry, raw
//   end [flag]                    the terminator entry 00 00 00 00 (or 01)
//   song 0x10036 key 5a "Hi"      the index entry for a location and its record there
//   record 0x10036 key 5a "Hi" [unterminated] [middle 01 02 03]
//                                 a record alone: key, middle bytes, masked title, key
//   bytes 0xd24 ff ff 00          raw bytes at an offset
//   size 3366                     the file size, cutting or extending
//   repeat 20301 entry 1 0 0      the rest of the line, N times
// Strings take \xHH, \\ and \" and may be repeated: "A"*300. Commands apply in order, a later
// one overwriting where they overlap. Throws std::invalid_argument("line N: <what>") on bad
// input.
SongFileBuilder parse_song_description(std::string_view text);

}  // namespace songfile
