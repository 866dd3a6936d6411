// Two of the song ranges use many of the same records: a mode V song and a mode C song share
// each of them. The catalogue reads such a record once, for the earlier range's row, and keeps
// its unmasked title for the later range's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "catalog/catalog_options.hpp"
#include "songdata/layout.hpp"

namespace catalog {

// The records that two ranges of song_ranges share, by the ranges' places in it.
struct SharedRecords {
  std::size_t earlier = 0;
  std::size_t later = 0;
  std::int64_t first = 0;
  std::int64_t last = -1;

  constexpr std::size_t count() const { return static_cast<std::size_t>(last - first + 1); }
  constexpr bool holds(std::int64_t record) const { return record >= first && record <= last; }
};

namespace detail {

constexpr std::int64_t first_record_of(const songdata::SongRange& range) {
  return range.first_record;
}
constexpr std::int64_t last_record_of(const songdata::SongRange& range) {
  return std::int64_t{range.first_record} + range.last_song - range.first_song;
}

// The one pair of ranges whose records overlap.
constexpr SharedRecords find_shared_records() {
  SharedRecords shared;
  int pairs = 0;
  for (std::size_t earlier = 0; earlier < songdata::song_ranges.size(); ++earlier) {
    for (std::size_t later = earlier + 1; later < songdata::song_ranges.size(); ++later) {
      const auto& a = songdata::song_ranges[earlier];
      const auto& b = songdata::song_ranges[later];
      const std::int64_t first = std::max(first_record_of(a), first_record_of(b));
      const std::int64_t last = std::min(last_record_of(a), last_record_of(b));
      if (first > last) continue;
      shared = {earlier, later, first, last};
      ++pairs;
    }
  }
  return pairs == 1 ? shared : SharedRecords{};
}

}  // namespace detail

inline constexpr SharedRecords shared_records = detail::find_shared_records();
static_assert(shared_records.count() > 0, "exactly two ranges share records");

// The titles of the shared records as the earlier range's rows read them. Room for them is
// taken once, the first time one is kept; without it the later range reads them again.
class SharedTitles {
 public:
  // Keeps titles only when the options let the catalogue reach the later range.
  explicit SharedTitles(const CatalogOptions& options);

  // True when the rows of the range at `place` in song_ranges keep their shared titles, or
  // may find them kept.
  bool keeps_for(std::size_t place) const { return wanted_ && place == shared_records.earlier; }
  bool finds_for(std::size_t place) const { return wanted_ && place == shared_records.later; }
  // Sets `title` to the title kept for `record` and returns true, when the record is shared and
  // the earlier range kept it.
  bool find(std::int64_t record, std::span<const std::uint8_t>& title) const;
  // Keeps `title` of `record`, read by the earlier range, when the record is shared.
  void keep(std::int64_t record, std::span<const std::uint8_t> title);

 private:
  bool allocate();

  // A record not kept has no start.
  static constexpr std::uint32_t not_kept = UINT32_MAX;

  bool wanted_ = false;
  bool tried_ = false;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::unique_ptr<std::uint32_t[]> starts_;
  std::unique_ptr<std::uint8_t[]> lengths_;
  std::uint32_t used_ = 0;
};

}  // namespace catalog
