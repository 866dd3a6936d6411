#pragma once

#include <vector>

#include "tools/sample/titles_file.hpp"
#include "tools/songfile/song_file_builder.hpp"

namespace sample {

// The sample song data file: title t of a section is stored in the index slot that row t of the
// tool's run for the section's song number reads, every slot up to the highest used gets an
// entry (with an empty title where no section puts one), and the records follow the index table
// in slot order, each under its own key. Throws LineError for a song number that the tool reads
// in another mode or in none, a title that its encoding cannot hold, a slot beyond the index and
// two titles in one slot.
songfile::SongFileBuilder sample_song_file(const std::vector<TitleSection>& sections);

}  // namespace sample
