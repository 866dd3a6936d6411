#include "songdata/song_index.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace songdata {

namespace {

bool is_terminator(const std::uint8_t* entry) {
  return entry[0] == 0 && entry[1] == 0 && SongIndex::unit_of(entry) == 0;
}

struct TableScan {
  std::size_t entries_before_terminator;
  std::int32_t flags;
};

// Finds the terminator among `count` entries, counting the flags of the entries up to and
// including it (of all of them when there is none), and copies the entries before it to
// `copy`, which has room for all `count`.
TableScan scan_table(const std::uint8_t* table, std::size_t count, std::uint8_t* copy) {
  std::size_t k = 0;
  std::int32_t flags = 0;
#if defined(__SSE2__)
  // Four entries at a time: an entry is the terminator when it is zero apart from its flag bit.
  const __m128i all_but_flag = _mm_set1_epi32(static_cast<int>(0xFEFF'FFFFu));
  const __m128i flag_bits = _mm_set1_epi32(1);
  __m128i flag_sums = _mm_setzero_si128();
  for (; k + 4 <= count; k += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + k * 4));
    const __m128i zero = _mm_cmpeq_epi32(_mm_and_si128(four, all_but_flag), _mm_setzero_si128());
    if (_mm_movemask_epi8(zero) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + k * 4), four);
    flag_sums = _mm_add_epi32(flag_sums, _mm_and_si128(_mm_srli_epi32(four, 24), flag_bits));
  }
  alignas(16) std::int32_t sums[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(sums), flag_sums);
  flags = sums[0] + sums[1] + sums[2] + sums[3];
#endif
  for (; k < count; ++k) {
    const std::uint8_t* entry = table + k * index_entry_size;
    if ((entry[3] & index_flag_bit) != 0) ++flags;
    if (is_terminator(entry)) break;
    std::memcpy(copy + k * index_entry_size, entry, index_entry_size);
  }
  return {k, flags};
}

}  // namespace

int load_song_index(ByteSource& source, SongIndex& index) {
  const ByteView table = source.read(index_table_offset, index_slot_count * index_entry_size);
  if (table.error != 0) return table.error;
  const std::size_t whole_entries = table.bytes.size() / index_entry_size;
  const TableScan scan = scan_table(table.bytes.data(), whole_entries, index.entries.data());
  index.entry_count = static_cast<std::int32_t>(scan.entries_before_terminator);
  index.flag_count = scan.flags;
  return 0;
}

}  // namespace songdata
