#include "songdata/title_reader.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "songdata/text_format.hpp"

namespace songdata {

namespace {

constexpr std::int64_t units_per_page = 19200;
constexpr std::int64_t units_per_block = 60 * units_per_page;
constexpr std::int64_t unit_size = 8;
constexpr std::int64_t first_record_byte = 0x10026;
// Reads at or past the end of the data yield this byte.
constexpr std::uint8_t past_end_byte = 0xFF;

// Unmasks the stored bytes up to the first one equal to the key (which unmasks to 0) into
// `out`; returns how many came before it, or stored.size() when none does. 32 bytes at a time
// where the machine allows: titles are up to 255 bytes long.
std::size_t unmask_until_key(std::span<const std::uint8_t> stored, std::uint8_t key,
                             std::uint8_t* out) {
#if defined(__SSE2__)
  constexpr std::size_t block = 32;
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  // Unmasks the 32 bytes at `j`; returns the offset of the key among them, or `block`.
  const auto unmask_block = [&](std::size_t j) {
    const auto* from = reinterpret_cast<const __m128i*>(stored.data() + j);
    auto* to = reinterpret_cast<__m128i*>(out + j);
    const __m128i low = _mm_loadu_si128(from);
    const __m128i high = _mm_loadu_si128(from + 1);
    _mm_storeu_si128(to, _mm_xor_si128(low, keys));
    _mm_storeu_si128(to + 1, _mm_xor_si128(high, keys));
    const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, keys))) |
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, keys))) << 16;
    return ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends)) : block;
  };
  if (stored.size() >= block) {
    std::size_t j = 0;
    for (; j + block <= stored.size(); j += block) {
      if (const std::size_t end = unmask_block(j); end < block) return j + end;
    }
    if (j == stored.size()) return j;
    // The last block overlaps the one before it, whose bytes hold no key.
    const std::size_t last = stored.size() - block;
    return last + unmask_block(last);
  }
#endif
  std::size_t j = 0;
  for (; j < stored.size(); ++j) {
    if (stored[j] == key) return j;
    out[j] = stored[j] ^ key;
  }
  return j;
}

}  // namespace

std::int64_t record_location(std::uint8_t block, std::uint8_t page, std::uint16_t unit) {
  return (block * units_per_block + page * units_per_page + unit) * unit_size + first_record_byte;
}

TitleRead TitleReader::read_title(ByteSource& source, const SongIndex& index,
                                  std::int32_t record_index) {
  TitleRead read;
  read.record_index = record_index;
  read.entry = index.entry_for_record(record_index);
  read.location = record_location(read.entry.block, read.entry.page, read.entry.unit);
  title_length_ = 0;
  title_buffer_[0] = 0;
  if (read.location > largest_location) {
    read.status = ReadStatus::seek_failed;
    return read;
  }
  track_gap(read.location, record_index);
  const ByteView record = source.read(static_cast<std::uint64_t>(read.location),
                                      record_title_offset + max_title_length);
  if (record.error != 0) {
    read.status = ReadStatus::read_error;
    read.error = record.error;
    return read;
  }
  unmask_title(record.bytes);
  return read;
}

void TitleReader::track_gap(std::int64_t location, std::int32_t record_index) {
  // Both locations lie in 0 to 2^31 - 1, so the gap fits in 32 bits.
  const auto gap = static_cast<std::int32_t>(location - last_location_);
  if (gap < shortest_.gap) shortest_ = {record_index, last_location_, gap};
  last_location_ = static_cast<std::int32_t>(location);
}

void TitleReader::unmask_title(std::span<const std::uint8_t> record) {
  const std::uint8_t key = record.empty() ? past_end_byte : record[0];
  const std::span<const std::uint8_t> stored = record.size() > record_title_offset
                                                   ? record.subspan(record_title_offset)
                                                   : std::span<const std::uint8_t>{};
  std::size_t length = unmask_until_key(stored, key, title_buffer_.data());
  // Past the end of the data every stored byte is 0xFF: it ends the title only under key 0xFF.
  if (length == stored.size() && key != past_end_byte) {
    const auto unmasked = static_cast<std::uint8_t>(past_end_byte ^ key);
    for (; length < max_title_length; ++length) title_buffer_[length] = unmasked;
  }
  title_buffer_[length] = 0;
  title_length_ = length;
}

void print_location_line(OutputFile& out, const TitleRead& read) {
  // "%08x  %02x %02x  %04x  %d\n": 8 + 2 + 2 + 1 + 2 + 2 + 4 + 2 + 11 + 1 characters at most.
  constexpr std::size_t longest_line = 35;
  char* const start = reinterpret_cast<char*>(out.reserve(longest_line));
  char* p = put_hex32(start, static_cast<std::uint32_t>(read.location));
  *p++ = ' ';
  *p++ = ' ';
  p = put_hex_byte(p, read.entry.block);
  *p++ = ' ';
  p = put_hex_byte(p, read.entry.page);
  *p++ = ' ';
  *p++ = ' ';
  p = put_hex16(p, read.entry.unit);
  *p++ = ' ';
  *p++ = ' ';
  p = put_decimal(p, read.record_index);
  *p++ = '\n';
  out.commit(static_cast<std::size_t>(p - start));
}

}  // namespace songdata
