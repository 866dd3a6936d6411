// The catalogue of a song data file: one row per song with its mode, record index, record
// location, index flag and title as UTF-8, written as CSV, TSV or JSON Lines into any sink.
// Pure: bytes come in through a ByteSource, rows go out through a RowSink; no I/O, no command
// line. Every front end includes this header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "catalog/catalog_options.hpp"
#include "catalog/catalog_row.hpp"
#include "catalog/catalog_rows.hpp"
#include "catalog/row_sink.hpp"
#include "catalog/row_writer.hpp"
#include "catalog/song_bounds.hpp"
#include "songdata/song_data.hpp"

namespace catalog {

// Writes the header and the rows of CatalogRows in the options' format into `sink`, which has
// the members of a RowSink. Stops at the first failed read, whose errno it returns, or once the
// sink has failed, which the sink keeps; 0 otherwise. A front end whose sink is a final class
// has its calls compiled into the row loop.
template <typename Sink>
int write_catalog_to(songdata::ByteSource& source, const songdata::SongIndex& index,
                     const CatalogOptions& options, Sink& sink) {
  RowWriter writer(options.format, options.bytes);
  const std::string_view header = writer.header();
  if (!header.empty()) {
    std::copy(header.begin(), header.end(), sink.reserve(header.size()));
    sink.commit(header.size());
  }
  CatalogRows rows(source, index, options);
  return rows.for_each([&](const CatalogRow& row) {
    if (sink.failed()) return false;
    std::uint8_t* const start = sink.reserve(longest_row);
    sink.commit(static_cast<std::size_t>(writer.write(start, row) - start));
    return true;
  });
}

// The same into any RowSink.
int write_catalog(songdata::ByteSource& source, const songdata::SongIndex& index,
                  const CatalogOptions& options, RowSink& sink);

}  // namespace catalog
