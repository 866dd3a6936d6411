#pragma once

#include "app/songcatalog/catalog_options.hpp"
#include "platform/output.hpp"
#include "songdata/byte_source.hpp"
#include "songdata/song_index.hpp"

namespace songcatalog {

// Writes the header and one row for each song of the four ranges, in ascending song number
// order, whose index slot lies before the end of the loaded table, and that the options' mode
// and song bounds keep. Stops at the first failed read, whose errno it returns, or at the first
// failed write, which `output` keeps; 0 otherwise.
int write_catalog(songdata::ByteSource& source, const songdata::SongIndex& index,
                  const CatalogOptions& options, platform::OutputFile& output);

}  // namespace songcatalog
