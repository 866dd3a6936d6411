#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/catalog_options.hpp"
#include "catalog/catalog_row.hpp"
#include "songdata/song_data.hpp"
#include "textconv/title_text.hpp"

namespace catalog {

// The songs of a catalogue, one after the other: every song of the four ranges, in ascending
// song number order, whose index slot lies before the end of the loaded table and that the
// options' mode and song bounds keep.
class CatalogRows {
 public:
  CatalogRows(songdata::ByteSource& source, const songdata::SongIndex& index,
              const CatalogOptions& options)
      : source_(source), index_(index), options_(options) {}

  // The next row, valid until the next call; null after the last one and after a failed read,
  // whose errno error() then gives.
  const CatalogRow* next();
  int error() const { return error_; }

 private:
  // Moves to the first song of the next range that the options keep; false after the last.
  bool enter_next_range();
  const CatalogRow* read_row(const songdata::SongRange& range, std::int32_t song);

  songdata::ByteSource& source_;
  const songdata::SongIndex& index_;
  const CatalogOptions& options_;
  std::size_t next_range_ = 0;
  const songdata::SongRange* range_ = nullptr;
  // The next song of the current range and the last one listed.
  std::int64_t song_ = 0;
  std::int64_t last_song_ = 0;
  int error_ = 0;
  songdata::UnmaskedTitle title_;
  textconv::TitleText title_text_;
  CatalogRow row_;
};

}  // namespace catalog
