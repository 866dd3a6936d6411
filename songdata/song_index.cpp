#include "songdata/song_index.hpp"

#include <cstring>

#include "textconv/simd.hpp"

namespace songdata {

namespace {

bool is_terminator(const std::uint8_t* entry) {
  return entry[0] == 0 && entry[1] == 0 && SongIndex::unit_of(entry) == 0;
}

struct TableScan {
  std::size_t entries_before_terminator;
  std::int32_t flags;
};

// Copies `count` entries from `table` to `out` up to the terminator, which it finds, counting
// the flags of the entries up to and including it (of all of them when there is none). Entries
// after the terminator may be copied too.
TableScan copy_and_scan(const std::uint8_t* table, std::size_t count, std::uint8_t* out) {
  std::size_t k = 0;
  std::int32_t flags = 0;
#if defined(SONGTITLES_SSE2)
  // Sixteen entries at a time, each read as a little-endian 32-bit lane whose top byte is the
  // entry's last byte: an entry is the terminator when it is zero apart from its flag bit. A
  // block that holds the terminator is left to the entry by entry loop.
  constexpr std::size_t lanes = 4;
  constexpr std::size_t vectors = 4;
  constexpr std::size_t block_entries = lanes * vectors;
  constexpr int last_byte_shift = (index_entry_size - 1) * bits_per_byte;
  constexpr std::uint32_t lane_flag_bit = std::uint32_t{index_flag_bit} << last_byte_shift;
  const __m128i all_but_flag = _mm_set1_epi32(static_cast<int>(~lane_flag_bit));
  const __m128i flag_bits = _mm_set1_epi32(static_cast<int>(lane_flag_bit));
  const __m128i zero = _mm_setzero_si128();
  __m128i flag_sums = zero;
  for (; k + block_entries <= count; k += block_entries) {
    const auto* from = reinterpret_cast<const __m128i*>(table + k * index_entry_size);
    const __m128i a = _mm_loadu_si128(from);
    const __m128i b = _mm_loadu_si128(from + 1);
    const __m128i c = _mm_loadu_si128(from + 2);
    const __m128i d = _mm_loadu_si128(from + 3);
    auto* to = reinterpret_cast<__m128i*>(out + k * index_entry_size);
    _mm_storeu_si128(to, a);
    _mm_storeu_si128(to + 1, b);
    _mm_storeu_si128(to + 2, c);
    _mm_storeu_si128(to + 3, d);
    const __m128i ends =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(a, all_but_flag), zero),
                                  _mm_cmpeq_epi32(_mm_and_si128(b, all_but_flag), zero)),
                     _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(c, all_but_flag), zero),
                                  _mm_cmpeq_epi32(_mm_and_si128(d, all_but_flag), zero)));
    if (_mm_movemask_epi8(ends) != 0) break;
    // Each lane adds at most four flags of 2^24 here, summed down before the next block.
    const __m128i block_flags =
        _mm_add_epi32(_mm_add_epi32(_mm_and_si128(a, flag_bits), _mm_and_si128(b, flag_bits)),
                      _mm_add_epi32(_mm_and_si128(c, flag_bits), _mm_and_si128(d, flag_bits)));
    flag_sums = _mm_add_epi32(flag_sums, _mm_srli_epi32(block_flags, last_byte_shift));
  }
  alignas(16) std::int32_t sums[lanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(sums), flag_sums);
  flags = sums[0] + sums[1] + sums[2] + sums[3];
#endif
  for (; k < count; ++k) {
    const std::uint8_t* entry = table + k * index_entry_size;
    std::memcpy(out + k * index_entry_size, entry, index_entry_size);
    if ((entry[3] & index_flag_bit) != 0) ++flags;
    if (is_terminator(entry)) break;
  }
  return {k, flags};
}

}  // namespace

int load_song_index(ByteSource& source, SongIndex& index) {
  // The table is scanned where the source shows it and copied into the index on the way;
  // entries from the terminator on are never looked at again. A table that the data lost while
  // it was scanned is read again as the data is now.
  TableScan scan{};
  do {
    const ByteView table = source.peek(index_table_offset, index.entries.size());
    if (table.error != 0) return table.error;
    const std::size_t whole_entries = table.bytes.size() / index_entry_size;
    scan = copy_and_scan(table.bytes.data(), whole_entries, index.entries.data());
  } while (!source.intact());
  index.entry_count = static_cast<std::int32_t>(scan.entries_before_terminator);
  index.flag_count = scan.flags;
  return 0;
}

}  // namespace songdata
