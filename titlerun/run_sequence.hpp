#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/output.hpp"
#include "songdata/byte_source.hpp"

namespace titlerun {

// The files a run writes, opened when the run reaches them: real files for the program, memory
// for the page. Each operation that fails has said why on the listing before it returns.
class RunOutputs {
 public:
  virtual ~RunOutputs() = default;
  // The title list, created or emptied; null when it cannot be.
  virtual platform::OutputFile* open_title_list() = 0;
  // Completes the title list, if it is open; false when what was written does not all reach it.
  virtual bool close_title_list() = 0;
  // Both dump files of record index `index`, created or emptied.
  virtual bool open_dumps(std::int32_t index) = 0;
  // Writes the dumps' bytes and closes both files; empty bytes leave them empty.
  virtual bool finish_dumps(std::span<const std::uint8_t> raw,
                            std::span<const std::uint8_t> masked) = 0;
};

// A run over the song data in `source`, named `song_name` in messages, from creating the title
// list on: the rows, the shortest line and the dump. The listing and the messages go to
// `listing`, which is standard error. Returns the exit status; the title list is closed on
// every way out, so that what was written stays.
int run_titles(songdata::ByteSource& source, std::string_view song_name, std::int32_t song_number,
               platform::OutputFile& listing, RunOutputs& outputs);

}  // namespace titlerun
