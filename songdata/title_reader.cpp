#include "songdata/title_reader.hpp"

#include <bit>
#include <cstring>

#include "songdata/block_scan.hpp"
#include "textconv/simd.hpp"
#include "textconv/wide_simd.hpp"

namespace songdata {

namespace {

// Unmasks the stored bytes up to the first one equal to the key (which unmasks to 0) into
// `out`; returns how many came before it, or stored.size() when none does. 32 bytes at a time
// where the machine allows: titles are up to 255 bytes long.
#if defined(SONGTITLES_WIDE_SIMD)
// Unmasks the 32 bytes at `from` into `to`; returns a bit for each of them equal to the key.
SONGTITLES_WIDE_TARGET inline std::uint32_t unmask_block(const std::uint8_t* from, std::uint8_t* to,
                                                         __m256i keys) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_xor_si256(bytes, keys));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, keys)));
}

// unmask_until_key 32 bytes in one register on an AVX2 machine, for `stored` of 32 bytes or more.
// scan_blocks' loop is written out: its block function would not be inlined into AVX2 code.
SONGTITLES_WIDE_TARGET std::size_t unmask_until_key_wide(std::span<const std::uint8_t> stored,
                                                         std::uint8_t key, std::uint8_t* out) {
  const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
  std::size_t j = 0;
  for (; j + scan_block_size <= stored.size(); j += scan_block_size) {
    if (const std::uint32_t ends = unmask_block(stored.data() + j, out + j, keys); ends != 0)
      return j + static_cast<std::size_t>(std::countr_zero(ends));
  }
  if (j == stored.size()) return j;
  // The last block overlaps the one before it, whose bytes unmask to the same values twice.
  const std::size_t last = stored.size() - scan_block_size;
  const std::uint32_t ends = unmask_block(stored.data() + last, out + last, keys);
  return ends != 0 ? last + static_cast<std::size_t>(std::countr_zero(ends)) : stored.size();
}
#endif

std::size_t unmask_until_key(std::span<const std::uint8_t> stored, std::uint8_t key,
                             std::uint8_t* out) {
#if defined(SONGTITLES_WIDE_SIMD)
  if (stored.size() >= scan_block_size && textconv::detail::wide_simd_available())
    return unmask_until_key_wide(stored, key, out);
#endif
#if defined(SONGTITLES_SSE2)
  if (stored.size() >= scan_block_size) {
    const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
    // Bytes of an overlapped block unmask to the same values twice, and hold no key.
    return scan_blocks(stored.size(), [&](std::size_t j) {
      const auto* from = reinterpret_cast<const __m128i*>(stored.data() + j);
      auto* to = reinterpret_cast<__m128i*>(out + j);
      const __m128i low = _mm_loadu_si128(from);
      const __m128i high = _mm_loadu_si128(from + 1);
      _mm_storeu_si128(to, _mm_xor_si128(low, keys));
      _mm_storeu_si128(to + 1, _mm_xor_si128(high, keys));
      const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, keys))) |
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, keys))) << 16;
      return ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends)) : scan_block_size;
    });
  }
#endif
  std::size_t j = 0;
  for (; j < stored.size(); ++j) {
    if (stored[j] == key) return j;
    out[j] = stored[j] ^ key;
  }
  return j;
}

// One attempt at the title: the bytes as the source shows them, unmasked into `title`.
int unmask_title(ByteSource& source, std::uint64_t location, std::uint8_t* title,
                 std::size_t& length) {
  length = 0;
  const ByteView record = source.peek(location, record_title_offset + max_title_length);
  if (record.error != 0) return record.error;
  const std::uint8_t key = record.bytes.empty() ? past_end_byte : record.bytes[0];
  const std::span<const std::uint8_t> stored = record.bytes.size() > record_title_offset
                                                   ? record.bytes.subspan(record_title_offset)
                                                   : std::span<const std::uint8_t>{};
  length = unmask_until_key(stored, key, title);
  // Past the end of the data every stored byte is 0xFF: it ends the title only under key 0xFF.
  if (length == stored.size() && key != past_end_byte) {
    const auto unmasked = static_cast<std::uint8_t>(past_end_byte ^ key);
    for (; length < max_title_length; ++length) title[length] = unmasked;
  }
  return 0;
}

}  // namespace

int read_unmasked_title(ByteSource& source, std::uint64_t location, UnmaskedTitle& title) {
  std::size_t length = 0;
  int error = 0;
  // The bytes are vouched for once they are unmasked; a title whose bytes the data lost on the
  // way is read again as the data is now.
  do {
    error = unmask_title(source, location, title.buffer_.data(), length);
  } while (!source.intact());
  if (error != 0) length = 0;
  title.buffer_[length] = 0;
  title.length_ = length;
  return error;
}

TitleRead TitleReader::read_title(ByteSource& source, const SongIndex& index,
                                  std::int32_t record_index) {
  TitleRead read;
  read.record_index = record_index;
  const RecordLocation record = locate_record(index, record_index);
  read.entry = record.entry;
  read.location = record.location;
  if (read.location > largest_location) {
    title_.clear();
    read.status = ReadStatus::out_of_reach;
    return read;
  }
  track_gap(read.location, record_index);
  read.error = read_unmasked_title(source, static_cast<std::uint64_t>(read.location), title_);
  if (read.error != 0) read.status = ReadStatus::read_error;
  return read;
}

void TitleReader::track_gap(std::int64_t location, std::int32_t record_index) {
  // Both locations lie in 0 to 2^31 - 1, so the gap fits in 32 bits.
  const auto gap = static_cast<std::int32_t>(location - last_location_);
  if (gap < shortest_.gap) shortest_ = {record_index, last_location_, gap};
  last_location_ = static_cast<std::int32_t>(location);
}

}  // namespace songdata
