#pragma once

#include <vector>

#include "tools/sample/title_encoding.hpp"
#include "tools/sample/titles_file.hpp"

namespace sample {

// The stored titles of all sections by index slot, from slot 0 through the highest slot a title
// uses; slots that no title uses hold empty titles. Title t of a section goes to the slot that
// row t of the tool's run for the section's song number reads. Throws LineError for a song
// number that the tool reads in another mode or in none, a title that does not fit its encoding
// or does not read back as written, a slot beyond the index and two titles in one slot.
std::vector<Bytes> stored_titles_by_slot(const std::vector<TitleSection>& sections);

}  // namespace sample
