/*
 * Keeps the unmasked titles that the earlier range reads, packed end to end in one buffer, so that
 * the later range can take them from memory. A record's distance from the first shared record is
 * its slot in the arrays of starts and lengths.
 */
#include "catalog/shared_titles.hpp"

#include <cstring>
#include <new>

namespace catalog {

namespace {

bool visits(const CatalogOptions& options, const songdata::SongRange& range) {
  return (!options.mode || *options.mode == range.mode) && options.songs.first <= range.last_song &&
         options.songs.last >= range.first_song;
}

}  // namespace

SharedTitles::SharedTitles(const CatalogOptions& options)
    : wanted_(visits(options, songdata::song_ranges[shared_records.earlier]) &&
              visits(options, songdata::song_ranges[shared_records.later])) {}

// A null starts_ covers both nothing kept yet and a failed allocation. The span points into
// bytes_, which is never reallocated once titles are in it, so it stays valid as long as this
// object.
bool SharedTitles::find(std::int64_t record, std::span<const std::uint8_t>& title) const {
  if (!starts_ || !shared_records.holds(record)) return false;
  const auto slot = static_cast<std::size_t>(record - shared_records.first);
  if (starts_[slot] == not_kept) return false;
  title = std::span<const std::uint8_t>(bytes_.get() + starts_[slot], lengths_[slot]);
  return true;
}

void SharedTitles::keep(std::int64_t record, std::span<const std::uint8_t> title) {
  if (!shared_records.holds(record) || (!starts_ && !allocate())) return;
  const auto slot = static_cast<std::size_t>(record - shared_records.first);
  // Each record has room once: a second pass over the rows keeps nothing more.
  if (starts_[slot] != not_kept) return;
  // Titles of 5 and then 7 bytes start at 0 and 5 and leave used_ at 12. The length is held in one
  // byte, so a title must not exceed 255.
  starts_[slot] = used_;
  lengths_[slot] = static_cast<std::uint8_t>(title.size());
  if (!title.empty()) std::memcpy(bytes_.get() + used_, title.data(), title.size());
  used_ += static_cast<std::uint32_t>(title.size());
}

bool SharedTitles::allocate() {
  // A failed allocation is not tried again for each further record.
  if (tried_) return false;
  tried_ = true;
  // Every shared record at the longest title: some 2.3 MB, of which only the pages the titles
  // fill are ever touched.
  const std::size_t count = shared_records.count();
  bytes_.reset(new (std::nothrow) std::uint8_t[count * songdata::max_title_length]);
  starts_.reset(new (std::nothrow) std::uint32_t[count]);
  lengths_.reset(new (std::nothrow) std::uint8_t[count]);
  if (!bytes_ || !starts_ || !lengths_) {
    bytes_.reset();
    starts_.reset();
    lengths_.reset();
    return false;
  }
  // Only the starts need a first value: a length is read only after its start is found set.
  std::fill_n(starts_.get(), count, not_kept);
  return true;
}

}  // namespace catalog
