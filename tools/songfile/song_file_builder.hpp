#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/songfile/record_location.hpp"

namespace songfile {

using Bytes = std::vector<std::uint8_t>;

// The largest file the builder makes, 1 TiB: far past the furthest record an index entry can
// place (2389837846) and past what 32-bit sizes hold, so that readers are tried on files larger
// than they can ever need to read. Bytes that no piece covers cost no memory. No piece may end
// beyond it.
inline constexpr std::int64_t largest_file_size = std::int64_t{1} << 40;
// Pieces hold their bytes in memory: no string is longer, and no run of index entries reaches
// further, than a file of 4 GiB, as far as a 32-bit file position reaches.
inline constexpr std::int64_t largest_piece_size = std::int64_t{1} << 32;

// Assembles a song data file from pieces: index entries, title records and raw bytes. Pieces are
// laid in the order they were added, so a later piece overwrites earlier bytes where they
// overlap; bytes that no piece covers hold the fill byte.
class SongFileBuilder {
 public:
  // The next index entry, raw.
  SongFileBuilder& entry_bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
  // The next index entry; the unit's bit 0 is ignored, as it is the flag bit's place.
  SongFileBuilder& entry(std::uint8_t block, std::uint8_t page, std::uint16_t unit,
                         bool flag = false);
  // The entry that ends the table: 00 00 00 00, or 00 00 00 01 with the flag.
  SongFileBuilder& terminator(bool flag = false);
  // A title record at `location`: key, the three bytes `middle`, title XOR key, then the key
  // (omitted when !terminated).
  SongFileBuilder& record(std::int64_t location, std::uint8_t key, std::string_view title,
                          bool terminated = true, std::array<std::uint8_t, 3> middle = {0, 0, 0});
  // The index entry for `location` (throws std::invalid_argument if no entry gives it) plus its
  // record.
  SongFileBuilder& song(std::int64_t location, std::uint8_t key, std::string_view title);
  // Raw bytes at `offset`; throws std::invalid_argument for a negative offset.
  //
  // Every piece throws std::invalid_argument when it would end past largest_file_size.
  SongFileBuilder& bytes_at(std::int64_t offset, std::span<const std::uint8_t> bytes);
  // The byte for everything no piece covers (default 0).
  SongFileBuilder& fill(std::uint8_t byte);
  // The final file size, cutting or extending; by default the end of the furthest piece. Throws
  // std::invalid_argument when it is negative or above largest_file_size.
  SongFileBuilder& size(std::int64_t total);

  std::int64_t file_size() const;
  // The whole file in memory.
  Bytes bytes() const;
  // Throws std::runtime_error with the path and the system's reason on failure. With fill 0 only
  // the pieces are written, so a large file with few pieces stays sparse and is quick to write.
  void write_file(const std::string& path) const;

 private:
  struct Piece {
    std::int64_t offset;
    Bytes data;
  };

  // `what` names the piece in the message when it would end past largest_file_size.
  void add_piece(std::int64_t offset, std::span<const std::uint8_t> data, std::string_view what);
  // The part of a piece that lies inside the file's final size.
  std::span<const std::uint8_t> visible_part(const Piece& piece) const;
  void write_pieces(std::ofstream& file, const std::string& path) const;
  // The fill over the whole size, `fill_chunk` at a time, then the pieces over it.
  void write_whole(std::ofstream& file, const std::string& path,
                   std::span<const std::uint8_t> fill_chunk) const;

  std::vector<Piece> pieces_;
  std::int64_t entry_count_ = 0;
  std::int64_t furthest_end_ = 0;
  std::optional<std::int64_t> size_;
  std::uint8_t fill_ = 0;
};

}  // namespace songfile
