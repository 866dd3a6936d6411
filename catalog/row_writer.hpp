#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/catalog_options.hpp"
#include "catalog/catalog_row.hpp"
#include "catalog/row_numbers.hpp"
#include "songdata/layout.hpp"

namespace catalog {

// Every field but the title and the bytes fits in this many bytes, with the separators, the
// quotes, the keys and the line end of any format.
inline constexpr std::size_t row_frame_bytes = 256;
// A title holds at most one code unit per title byte, three bytes of UTF-8 each; escaping at
// most doubles a byte of UTF-8, or turns a one-byte control character into six ("\u001f").
inline constexpr std::size_t escaped_bytes_per_unit = 6;
inline constexpr std::size_t longest_row = row_frame_bytes +
                                           escaped_bytes_per_unit * songdata::max_title_length +
                                           2 * songdata::max_title_length;

// Writes the rows of one format: CSV, TSV or JSON Lines, with or without the field bytes.
class RowWriter {
 public:
  RowWriter(OutputFormat format, bool with_bytes) : format_(format), with_bytes_(with_bytes) {}

  // The header row with its line end; empty for JSON Lines, which has none.
  std::string_view header() const;
  // Writes `row` with its line end at `out`, which has room for longest_row bytes; returns the
  // end of what was written.
  std::uint8_t* write(std::uint8_t* out, const CatalogRow& row);

 private:
  OutputFormat format_;
  bool with_bytes_;
  RowNumbers numbers_;
};

}  // namespace catalog
