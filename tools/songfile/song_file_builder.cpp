#include "tools/songfile/song_file_builder.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace songfile {

namespace {

constexpr int bits_per_byte = 8;
constexpr std::uint8_t low_byte_mask = 0xFF;

std::uint8_t as_byte(unsigned value) {
  return static_cast<std::uint8_t>(value & low_byte_mask);
}

void require_not_negative(std::int64_t value, const char* what) {
  if (value < 0) throw std::invalid_argument(std::string("negative ") + what);
}

std::string largest_size_text() {
  return std::to_string(largest_file_size);
}

// With key 5a, the title "Hi" and a zero middle give 5a 00 00 00 12 33 5a: 48 XOR 5a is 12 and 69
// XOR 5a is 33. The closing key is what a zero byte becomes under the same mask.
Bytes masked_record(std::uint8_t key, std::string_view title, bool terminated,
                    std::array<std::uint8_t, 3> middle) {
  Bytes data{key, middle[0], middle[1], middle[2]};
  for (const char c : title) data.push_back(as_byte(static_cast<unsigned char>(c) ^ key));
  if (terminated) data.push_back(key);
  return data;
}

}  // namespace

SongFileBuilder& SongFileBuilder::entry_bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                              std::uint8_t b3) {
  const std::array<std::uint8_t, index_entry_size> data{b0, b1, b2, b3};
  add_piece(index_table_offset + entry_count_ * index_entry_size, data, "index entry");
  ++entry_count_;
  return *this;
}

SongFileBuilder& SongFileBuilder::entry(std::uint8_t block, std::uint8_t page, std::uint16_t unit,
                                        bool flag) {
  // Bytes 2 and 3 hold the unit big-endian, with the flag in place of the unit's bit 0.
  const unsigned stored = (unit & ~unsigned{unit_flag_bit}) | (flag ? unit_flag_bit : 0U);
  // Unit 0x0a00 with the flag is stored as 0x0a01 and gives bytes 0a and 01; as_byte drops the
  // high half for the second.
  return entry_bytes(block, page, as_byte(stored >> bits_per_byte), as_byte(stored));
}

// Counts as an entry like the rest, so an entry added later goes after it in the table.
SongFileBuilder& SongFileBuilder::terminator(bool flag) {
  return entry(0, 0, 0, flag);
}

SongFileBuilder& SongFileBuilder::record(std::int64_t location, std::uint8_t key,
                                         std::string_view title, bool terminated,
                                         std::array<std::uint8_t, 3> middle) {
  require_not_negative(location, "record location");
  add_piece(location, masked_record(key, title, terminated, middle), "record");
  return *this;
}

SongFileBuilder& SongFileBuilder::song(std::int64_t location, std::uint8_t key,
                                       std::string_view title) {
  // Looked up before anything is added, so a location without an entry leaves the builder
  // unchanged.
  const std::optional<EntryFields> fields = entry_for_location(location);
  if (!fields) {
    throw std::invalid_argument("no index entry gives location " + std::to_string(location));
  }
  entry(fields->block, fields->page, fields->unit);
  return record(location, key, title);
}

SongFileBuilder& SongFileBuilder::bytes_at(std::int64_t offset,
                                           std::span<const std::uint8_t> bytes) {
  require_not_negative(offset, "offset");
  add_piece(offset, bytes, "bytes");
  return *this;
}

SongFileBuilder& SongFileBuilder::fill(std::uint8_t byte) {
  fill_ = byte;
  return *this;
}

SongFileBuilder& SongFileBuilder::size(std::int64_t total) {
  require_not_negative(total, "file size");
  if (total > largest_file_size) {
    throw std::invalid_argument("file size " + std::to_string(total) + " is above " +
                                largest_size_text());
  }
  size_ = total;
  return *this;
}

std::int64_t SongFileBuilder::file_size() const {
  // An explicit size wins even when it is smaller than the furthest piece.
  return size_.value_or(furthest_end_);
}

Bytes SongFileBuilder::bytes() const {
  Bytes file(static_cast<std::size_t>(file_size()), fill_);
  for (const Piece& piece : pieces_) {
    const std::span<const std::uint8_t> part = visible_part(piece);
    std::copy(part.begin(), part.end(), file.begin() + static_cast<std::ptrdiff_t>(piece.offset));
  }
  return file;
}

void SongFileBuilder::add_piece(std::int64_t offset, std::span<const std::uint8_t> data,
                                std::string_view what) {
  const auto length = static_cast<std::int64_t>(data.size());
  // Checked before anything grows, and written so that neither side can overflow.
  if (offset > largest_file_size || length > largest_file_size - offset) {
    throw std::invalid_argument(std::string(what) + " at " + std::to_string(offset) +
                                " would end past the largest file size, " + largest_size_text());
  }
  // Long runs of index entries are contiguous; growing the latest piece keeps them cheap and
  // leaves the overlap order as it was.
  const bool continues_last =
      !pieces_.empty() &&
      pieces_.back().offset + static_cast<std::int64_t>(pieces_.back().data.size()) == offset;
  if (continues_last) {
    pieces_.back().data.insert(pieces_.back().data.end(), data.begin(), data.end());
  } else {
    pieces_.push_back(Piece{offset, Bytes(data.begin(), data.end())});
  }
  furthest_end_ = std::max(furthest_end_, offset + length);
}

std::span<const std::uint8_t> SongFileBuilder::visible_part(const Piece& piece) const {
  // With size 3366, a piece at 3364 has room for 2 bytes; one at 4000 would have -634, which is
  // raised to 0 and gives an empty part.
  const std::int64_t room = std::max<std::int64_t>(file_size() - piece.offset, 0);
  const std::int64_t length = std::min(static_cast<std::int64_t>(piece.data.size()), room);
  return std::span<const std::uint8_t>(piece.data).first(static_cast<std::size_t>(length));
}

}  // namespace songfile
