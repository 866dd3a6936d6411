#include "catalog/catalog_rows.hpp"

#include <algorithm>

namespace catalog {

const CatalogRow* CatalogRows::next() {
  if (error_ != 0) return nullptr;
  while (range_ != nullptr || enter_next_range()) {
    // Slots rise with the song numbers of a range: the first song past the table ends it.
    if (song_ <= last_song_ && index_.holds_record(range_->record_of(song_)))
      return read_row(*range_, static_cast<std::int32_t>(song_++));
    range_ = nullptr;
  }
  return nullptr;
}

bool CatalogRows::enter_next_range() {
  while (next_range_ < songdata::song_ranges.size()) {
    const songdata::SongRange& range = songdata::song_ranges[next_range_++];
    if (options_.mode && *options_.mode != range.mode) continue;
    range_ = &range;
    song_ = std::max(range.first_song, options_.songs.first);
    last_song_ = std::min(range.last_song, options_.songs.last);
    return true;
  }
  return false;
}

const CatalogRow* CatalogRows::read_row(const songdata::SongRange& range, std::int32_t song) {
  const auto record = static_cast<std::int32_t>(range.record_of(song));
  // The records of the rows some way ahead are on their way while this one is written.
  constexpr std::int32_t rows_ahead = 8;
  if (index_.holds_record(record + rows_ahead))
    source_.prefetch(
        static_cast<std::uint64_t>(songdata::locate_record(index_, record + rows_ahead).location));
  const songdata::RecordLocation located = songdata::locate_record(index_, record);
  error_ =
      songdata::read_unmasked_title(source_, static_cast<std::uint64_t>(located.location), title_);
  if (error_ != 0) return nullptr;
  row_ = {song,
          range.mode,
          record,
          located.location,
          located.entry.flag,
          title_text_.encode(title_.bytes(), range.mode),
          title_.bytes()};
  return &row_;
}

}  // namespace catalog
