#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "songdata/byte_source.hpp"

namespace titlerun {

// What a run of songtitles leaves behind, kept in memory: its exit status, standard error, and
// each file it creates, by the name the program gives it.
struct MemoryRun {
  int status = 0;
  std::vector<std::uint8_t> listing;
  bool title_list_made = false;
  std::vector<std::uint8_t> title_list;
  bool dumps_made = false;
  std::string raw_name;
  std::string masked_name;
  std::vector<std::uint8_t> raw;
  std::vector<std::uint8_t> masked;
};

// The run that `songtitles <song number> <song data file> <title list file>` makes over the
// song data in `source`, with the song number given as its command-line text and the song data
// file named `song_name` in messages: byte for byte the same outputs and status.
MemoryRun run_in_memory(songdata::ByteSource& source, std::string_view song_name,
                        const std::string& song_number);

}  // namespace titlerun
