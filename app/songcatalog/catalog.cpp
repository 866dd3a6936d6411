/*
 * Lists songs as formatted rows, walking the song ranges in table order and reading one title per
 * song. For each song the writer turns the number into a record, looks up its index entry, reads
 * the title at the entry's location and formats the row straight into the output's buffer. Read
 * errors travel up as return values, while write errors stay in the output and are polled after
 * each row.
 */
#include "app/songcatalog/catalog.hpp"

#include <algorithm>

#include "app/songcatalog/row_writer.hpp"
#include "app/songcatalog/title_text.hpp"
#include "songdata/layout.hpp"
#include "songdata/title_reader.hpp"

namespace songcatalog {

namespace {

class CatalogWriter {
 public:
  CatalogWriter(songdata::ByteSource& source, const songdata::SongIndex& index,
                const CatalogOptions& options, platform::OutputFile& output)
      : source_(source),
        index_(index),
        options_(options),
        output_(output),
        rows_(options.format, options.bytes) {}

  int write() {
    output_.append(rows_.header());
    if (output_.error() != 0) return 0;
    for (const songdata::SongRange& range : songdata::song_ranges) {
      if (options_.mode && *options_.mode != range.mode) continue;
      if (const int error = write_range(range); error != 0) return error;
      // A write failure returns 0 like success, so the caller has to ask the output for its error
      // as well.
      if (output_.error() != 0) return 0;
    }
    return 0;
  }

 private:
  int write_range(const songdata::SongRange& range) {
    // The overlap of the range and the requested bounds; when they do not meet, first ends up
    // above last and the loop below does not run.
    const std::int32_t first = std::max(range.first_song, options_.songs.first);
    const std::int32_t last = std::min(range.last_song, options_.songs.last);
    for (std::int32_t song = first; song <= last; ++song) {
      const std::int32_t record = range.first_record + (song - range.first_song);
      // Slots rise with the song numbers of a range: the first song past the table ends it.
      if (record - songdata::first_indexed_record >= index_.entry_count) return 0;
      if (const int error = write_row(range.mode, song, record); error != 0) return error;
      if (output_.error() != 0) return 0;
    }
    return 0;
  }

  int write_row(textconv::LanguageMode mode, std::int32_t song, std::int32_t record) {
    const songdata::IndexEntry entry = index_.entry_for_record(record);
    const std::int64_t location = songdata::record_location(entry.block, entry.page, entry.unit);
    if (const int error =
            songdata::read_unmasked_title(source_, static_cast<std::uint64_t>(location), title_);
        error != 0)
      return error;
    // The row's spans own nothing, so it has to be written before the next read replaces the
    // contents of title_.
    const CatalogRow row{song,          mode,       record,
                         location,      entry.flag, title_text_.encode(title_.bytes(), mode),
                         title_.bytes()};
    // Reserves for the worst case, then commits just the distance the writer advanced; longest_row
    // must therefore bound any row of any format.
    std::uint8_t* const start = output_.reserve(longest_row);
    output_.commit(static_cast<std::size_t>(rows_.write(start, row) - start));
    return 0;
  }

  songdata::ByteSource& source_;
  const songdata::SongIndex& index_;
  const CatalogOptions& options_;
  platform::OutputFile& output_;
  RowWriter rows_;
  songdata::UnmaskedTitle title_;
  TitleText title_text_;
};

}  // namespace

int write_catalog(songdata::ByteSource& source, const songdata::SongIndex& index,
                  const CatalogOptions& options, platform::OutputFile& output) {
  return CatalogWriter(source, index, options, output).write();
}

}  // namespace songcatalog
