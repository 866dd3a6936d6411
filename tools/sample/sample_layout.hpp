#pragma once

#include <vector>

#include "tools/sample/title_encoding.hpp"
#include "tools/songfile/song_file_builder.hpp"

namespace sample {

// A song data file whose index holds one entry for every slot of `titles_by_slot`, then the
// terminator, and whose records follow the index table in slot order, each under its own key.
// Throws std::runtime_error if a record would lie where no index entry reaches.
songfile::SongFileBuilder sample_song_file(const std::vector<Bytes>& titles_by_slot);

}  // namespace sample
