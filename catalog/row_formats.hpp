// The row of each format; each writes at most longest_row bytes.
#pragma once

#include <cstdint>

#include "catalog/catalog_row.hpp"
#include "catalog/row_numbers.hpp"
#include "textconv/number_text.hpp"

namespace catalog::detail {

using textconv::put_bytes;
using textconv::put_decimal;
using textconv::put_hex_bytes;
using textconv::put_text;

std::uint8_t* write_csv_row(std::uint8_t* out, const CatalogRow& row, const RowNumbers& numbers,
                            bool with_bytes);
std::uint8_t* write_tsv_row(std::uint8_t* out, const CatalogRow& row, const RowNumbers& numbers,
                            bool with_bytes);
std::uint8_t* write_jsonl_row(std::uint8_t* out, const CatalogRow& row, const RowNumbers& numbers,
                              bool with_bytes);

inline std::uint8_t mode_letter(textconv::LanguageMode mode) {
  return static_cast<std::uint8_t>(mode);
}

// The fields of a CSV or TSV row, without its line end: they differ only in the separator and
// in how `put_title` writes the title.
template <typename PutTitle>
std::uint8_t* put_delimited_fields(std::uint8_t* out, const CatalogRow& row,
                                   const RowNumbers& numbers, bool with_bytes,
                                   std::uint8_t separator, PutTitle put_title) {
  out = numbers.song().put(out);
  *out++ = separator;
  *out++ = mode_letter(row.mode);
  *out++ = separator;
  out = numbers.record().put(out);
  *out++ = separator;
  out = put_decimal(out, row.location);
  *out++ = separator;
  *out++ = row.flag ? '1' : '0';
  *out++ = separator;
  out = row.plain_title ? put_bytes(out, row.title) : put_title(out, row.title);
  if (with_bytes) {
    *out++ = separator;
    out = put_hex_bytes(out, row.title_bytes);
  }
  return out;
}

}  // namespace catalog::detail
