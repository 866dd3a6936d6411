#pragma once

#include <cstdint>
#include <span>

#include "textconv/convert_title.hpp"

namespace catalog {

// One song of the catalogue, as its fields are written.
struct CatalogRow {
  std::int32_t song = 0;
  textconv::LanguageMode mode = textconv::LanguageMode::C;
  std::int32_t record = 0;
  std::int64_t location = 0;
  bool flag = false;
  // UTF-8.
  std::span<const std::uint8_t> title;
  // The unmasked title bytes, for the field bytes.
  std::span<const std::uint8_t> title_bytes;
  // The title is known to hold no character that any format escapes (textconv's
  // is_field_special), so that it is written as it is, unscanned.
  bool plain_title = false;
};

}  // namespace catalog
