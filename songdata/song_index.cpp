#include "songdata/song_index.hpp"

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

// Finds the terminator among `count` entries, counting the flags of the entries up to and
// including it (of all of them when there is none).
TableScan scan_table(const std::uint8_t* table, std::size_t count) {
  std::size_t k = 0;
  std::int32_t flags = 0;
#if defined(SONGTITLES_SSE2)
  // Four entries at a time, each read as a little-endian 32-bit lane whose top byte is the
  // entry's last byte: an entry is the terminator when it is zero apart from its flag bit.
  constexpr std::size_t lanes = 4;
  constexpr int last_byte_shift = (index_entry_size - 1) * bits_per_byte;
  constexpr std::uint32_t lane_flag_bit = std::uint32_t{index_flag_bit} << last_byte_shift;
  const __m128i all_but_flag = _mm_set1_epi32(static_cast<int>(~lane_flag_bit));
  const __m128i flag_bits = _mm_set1_epi32(index_flag_bit);
  __m128i flag_sums = _mm_setzero_si128();
  for (; k + lanes <= count; k += lanes) {
    const __m128i four =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + k * index_entry_size));
    const __m128i zero = _mm_cmpeq_epi32(_mm_and_si128(four, all_but_flag), _mm_setzero_si128());
    if (_mm_movemask_epi8(zero) != 0) break;
    flag_sums =
        _mm_add_epi32(flag_sums, _mm_and_si128(_mm_srli_epi32(four, last_byte_shift), flag_bits));
  }
  alignas(16) std::int32_t sums[lanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(sums), flag_sums);
  flags = sums[0] + sums[1] + sums[2] + sums[3];
#endif
  for (; k < count; ++k) {
    const std::uint8_t* entry = table + k * index_entry_size;
    if ((entry[3] & index_flag_bit) != 0) ++flags;
    if (is_terminator(entry)) break;
  }
  return {k, flags};
}

}  // namespace

int load_song_index(ByteSource& source, SongIndex& index) {
  // The table is read straight into the index and scanned where it lies; entries from the
  // terminator on are never looked at again.
  const ByteView table = source.read_into(index_table_offset, index.entries);
  if (table.error != 0) return table.error;
  const std::size_t whole_entries = table.bytes.size() / index_entry_size;
  const TableScan scan = scan_table(table.bytes.data(), whole_entries);
  index.entry_count = static_cast<std::int32_t>(scan.entries_before_terminator);
  index.flag_count = scan.flags;
  return 0;
}

}  // namespace songdata
