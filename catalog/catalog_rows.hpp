#pragma once

#include <algorithm>
#include <cstdint>

#include "catalog/catalog_options.hpp"
#include "catalog/catalog_row.hpp"
#include "catalog/shared_titles.hpp"
#include "songdata/song_data.hpp"
#include "textconv/title_text.hpp"

namespace catalog {

// The songs of a catalogue, one after the other: every song of the four ranges, in ascending
// song number order, whose index slot lies before the end of the loaded table and that the
// options' mode and song bounds keep. The loop is in the header so that the caller's handling
// of each row is compiled into it: a catalogue has some 24,000 rows.
class CatalogRows {
 public:
  CatalogRows(songdata::ByteSource& source, const songdata::SongIndex& index,
              const CatalogOptions& options)
      : source_(source), index_(index), options_(options), shared_(options) {}

  // Calls `take(row)` for each row in order until it returns false; the row and its texts are
  // valid during the call. Returns 0, or the errno of the failed read that ended the rows.
  template <typename Take>
  int for_each(Take&& take) {
    for (std::size_t place = 0; place < songdata::song_ranges.size(); ++place) {
      const songdata::SongRange& range = songdata::song_ranges[place];
      if (options_.mode && *options_.mode != range.mode) continue;
      const bool keeping = shared_.keeps_for(place);
      const bool finding = shared_.finds_for(place);
      const std::int32_t last = std::min(range.last_song, options_.songs.last);
      for (std::int64_t song = std::max(range.first_song, options_.songs.first); song <= last;
           ++song) {
        const std::int64_t record = range.record_of(song);
        // Slots rise with the song numbers of a range: the first song past the table ends it.
        if (!index_.holds_record(record)) break;
        const songdata::RecordLocation located = songdata::locate_record(index_, record);
        std::span<const std::uint8_t> bytes;
        if (!finding || !shared_.find(record, bytes)) {
          if (const int error = read_title(record, located.location, keeping); error != 0)
            return error;
          bytes = title_.bytes();
        }
        const std::span<const std::uint8_t> title = title_text_.encode(bytes, range.mode);
        const CatalogRow row{static_cast<std::int32_t>(song),
                             range.mode,
                             static_cast<std::int32_t>(record),
                             located.location,
                             located.entry.flag,
                             title,
                             bytes,
                             title_text_.plain()};
        if (!take(row)) return 0;
      }
    }
    return 0;
  }

 private:
  // Reads the title of `record` into title_, keeps it for a later range when asked, and asks
  // for the record a few rows ahead, which is on its way while this row and the next are
  // written. Out of the row loop, which the compiler keeps tighter without it.
  [[gnu::noinline]] int read_title(std::int64_t record, std::int64_t location, bool keeping) {
    if (const int error =
            songdata::read_unmasked_title(source_, static_cast<std::uint64_t>(location), title_);
        error != 0)
      return error;
    if (keeping) shared_.keep(record, title_.bytes());
    if (index_.holds_record(record + rows_ahead))
      source_.prefetch(static_cast<std::uint64_t>(
          songdata::locate_record(index_, record + rows_ahead).location));
    return 0;
  }

  // How far ahead the rows' records are asked for. A mapped file's pages are mapped a window
  // at a time, on the first read of one of them, and a prefetch of a page not mapped yet is
  // dropped: asked for after this row's read, which may have mapped a new window, a record two
  // rows ahead is most often in a window already mapped, and two rows of work cover the wait
  // for memory. Eight rows ahead, half the records lay in windows not mapped yet when asked
  // for, and the rows took some 8 % more time with the file cached as written.
  static constexpr std::int64_t rows_ahead = 2;

  songdata::ByteSource& source_;
  const songdata::SongIndex& index_;
  const CatalogOptions& options_;
  songdata::UnmaskedTitle title_;
  SharedTitles shared_;
  textconv::TitleText title_text_;
};

}  // namespace catalog
