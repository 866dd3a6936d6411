// The calls the catalogue makes into the song data reader, all in this one place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "songdata/byte_source.hpp"

namespace songdata {
struct SongIndex;
}

namespace songcatalog::core {

// Record indexes whose slot lies beyond the loaded table read as zero entries.
struct IndexEntry {
  std::uint8_t block = 0;
  std::uint8_t page = 0;
  std::uint16_t unit = 0;
  bool flag = false;
};

class SongIndex {
 public:
  SongIndex();
  ~SongIndex();
  SongIndex(const SongIndex&) = delete;
  SongIndex& operator=(const SongIndex&) = delete;

  IndexEntry entry_for_record(std::int32_t record_index) const;

  // The entries before the terminator, as songtitles loads them.
  std::int32_t entry_count = 0;

 private:
  friend int load_song_index(songdata::ByteSource& source, SongIndex& index);
  std::unique_ptr<songdata::SongIndex> index_;
};

// 0, or the errno of a failed read.
int load_song_index(songdata::ByteSource& source, SongIndex& index);

// The title of one record with its mask removed: up to the first stored byte equal to the key,
// at most 255 bytes. Bytes past the end of the data read as 0xFF.
class UnmaskedTitle {
 public:
  static constexpr std::size_t capacity = 255;
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }

 private:
  friend int read_unmasked_title(songdata::ByteSource& source, std::uint64_t location,
                                 UnmaskedTitle& title);
  std::array<std::uint8_t, capacity> bytes_{};
  std::size_t length_ = 0;
};

// Reads the record at `location`, anywhere a 64-bit position reaches; 0 or the errno of a
// failed read.
int read_unmasked_title(songdata::ByteSource& source, std::uint64_t location, UnmaskedTitle& title);

}  // namespace songcatalog::core
