// The catalogue of a song data file: one row per song with its mode, record index, record
// location, index flag and title as UTF-8, written as CSV, TSV or JSON Lines into any sink.
// Pure: bytes come in through a ByteSource, rows go out through a RowSink; no I/O, no command
// line. Every front end includes this header.
#pragma once

#include "catalog/catalog_options.hpp"
#include "catalog/catalog_row.hpp"
#include "catalog/catalog_rows.hpp"
#include "catalog/row_sink.hpp"
#include "catalog/row_writer.hpp"
#include "catalog/song_bounds.hpp"
#include "songdata/song_data.hpp"

namespace catalog {

// Writes the header and the rows of CatalogRows in the options' format. Stops at the first
// failed read, whose errno it returns, or once the sink has failed, which the sink keeps; 0
// otherwise.
int write_catalog(songdata::ByteSource& source, const songdata::SongIndex& index,
                  const CatalogOptions& options, RowSink& sink);

}  // namespace catalog
