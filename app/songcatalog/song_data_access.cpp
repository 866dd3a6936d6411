/*
 * Wraps the song data reader for the catalogue: it loads the index, looks up entries with their
 * flag, and reads titles with their mask removed. An index has to be loaded before its entries
 * mean anything.
 */
#include "app/songcatalog/song_data_access.hpp"

#include "songdata/song_index.hpp"

namespace songcatalog::core {

namespace {

constexpr std::size_t title_offset = 4;
constexpr std::uint8_t past_end_byte = 0xFF;
constexpr std::uint8_t flag_bit = 0x01;
constexpr std::size_t flag_byte = 3;

}  // namespace

SongIndex::SongIndex() : index_(std::make_unique<songdata::SongIndex>()) {}
SongIndex::~SongIndex() = default;

IndexEntry SongIndex::entry_for_record(std::int32_t record_index) const {
  const songdata::IndexEntry entry = index_->entry_for_record(record_index);
  // Subtracting in 64 bits keeps an extreme record index from overflowing before the range check.
  const std::int64_t slot = std::int64_t{record_index} - songdata::first_indexed_record;
  if (slot < 0 || slot >= index_->entry_count) return {};
  const std::size_t at = static_cast<std::size_t>(slot) * songdata::index_entry_size;
  return {entry.block, entry.page, entry.unit, (index_->entries[at + flag_byte] & flag_bit) != 0};
}

int load_song_index(songdata::ByteSource& source, SongIndex& index) {
  const int error = songdata::load_song_index(source, *index.index_);
  index.entry_count = index.index_->entry_count;
  return error;
}

int read_unmasked_title(songdata::ByteSource& source, std::uint64_t location,
                        UnmaskedTitle& title) {
  // Cleared before the read, so a failed read leaves an empty title, not the previous one.
  title.length_ = 0;
  const songdata::ByteView record = source.read(location, title_offset + UnmaskedTitle::capacity);
  if (record.error != 0) return record.error;
  // With no data at all, key and stored bytes are both 0xFF, so the title comes out empty.
  const std::uint8_t key = record.bytes.empty() ? past_end_byte : record.bytes[0];
  for (std::size_t k = 0; k < UnmaskedTitle::capacity; ++k) {
    const std::size_t at = title_offset + k;
    const std::uint8_t stored = at < record.bytes.size() ? record.bytes[at] : past_end_byte;
    // With key 0x5A, a stored 0x1B unmasks to 0x41, 'A', while a stored 0x5A would unmask to zero
    // and ends the title.
    if (stored == key) break;
    title.bytes_[k] = stored ^ key;
    title.length_ = k + 1;
  }
  return 0;
}

}  // namespace songcatalog::core
