// The row of each format; each writes at most longest_row bytes.
#pragma once

#include <cstdint>

#include "app/songcatalog/catalog_row.hpp"

namespace songcatalog::detail {

std::uint8_t* write_csv_row(std::uint8_t* out, const CatalogRow& row, bool with_bytes);
std::uint8_t* write_tsv_row(std::uint8_t* out, const CatalogRow& row, bool with_bytes);
std::uint8_t* write_jsonl_row(std::uint8_t* out, const CatalogRow& row, bool with_bytes);

inline std::uint8_t mode_letter(textconv::LanguageMode mode) {
  return static_cast<std::uint8_t>(mode);
}

}  // namespace songcatalog::detail
