#pragma once

#include <string>
#include <string_view>

#include "catalog/catalog_options.hpp"

namespace catalog {

// The bounds of a song range written "A-B", "A-" or "-B" (decimal digits only), or why the
// text is not one: `problem` is empty when the bounds are well formed.
struct SongBoundsText {
  SongBounds bounds;
  std::string_view problem;
};

SongBoundsText parse_song_bounds(std::string_view text);

// "invalid song range 'TEXT': PROBLEM", as songcatalog and the page say it.
std::string song_bounds_message(std::string_view text, std::string_view problem);

}  // namespace catalog
