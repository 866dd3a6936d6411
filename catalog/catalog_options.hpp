// What a catalogue lists and how it writes it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "textconv/convert_title.hpp"

namespace catalog {

enum class OutputFormat { csv, tsv, jsonl };

// Inclusive bounds on the song numbers listed; a bound left open is the extreme of its type.
struct SongBounds {
  std::int32_t first = std::numeric_limits<std::int32_t>::min();
  std::int32_t last = std::numeric_limits<std::int32_t>::max();
};

struct CatalogOptions {
  OutputFormat format = OutputFormat::csv;
  // Only the songs of this language mode; all when empty.
  std::optional<textconv::LanguageMode> mode;
  SongBounds songs;
  // A last field with the unmasked title bytes in hexadecimal.
  bool bytes = false;
};

}  // namespace catalog
