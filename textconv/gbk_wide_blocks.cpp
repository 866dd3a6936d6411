#include "textconv/gbk_wide_blocks.hpp"

#if defined(SONGTITLES_WIDE_SIMD)

#include <array>
#include <bit>
#include <cstddef>

#include "textconv/convert_title.hpp"
#include "textconv/gbk_rules.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"
#include "textconv/utf8_encoding.hpp"

namespace textconv::detail {

namespace {

constexpr std::ptrdiff_t block_bytes = 16;
constexpr std::size_t half_lanes = 8;
constexpr std::size_t lane_sets = 1U << half_lanes;
constexpr std::uint32_t half_mask = lane_sets - 1;
constexpr std::uint32_t block_mask = 0xFFFF;
constexpr std::uint32_t even_lanes = 0x5555;
constexpr std::uint32_t odd_lanes = 0xAAAA;
constexpr int last_lane = 15;
// pshufb writes a zero byte for a control byte with its top bit set.
constexpr std::uint8_t zero_control = 0x80;

// For each set of kept lanes among eight 16-bit lanes, the byte shuffle that moves them to the
// front in their order.
constexpr std::array<std::array<std::uint8_t, sizeof(__m128i)>, lane_sets> pack_controls = [] {
  std::array<std::array<std::uint8_t, sizeof(__m128i)>, lane_sets> controls{};
  for (std::size_t kept = 0; kept < controls.size(); ++kept) {
    std::size_t to = 0;
    for (std::size_t lane = 0; lane < half_lanes; ++lane) {
      if ((kept >> lane & 1U) == 0) continue;
      controls[kept][to++] = static_cast<std::uint8_t>(lane * code_unit_bytes);
      controls[kept][to++] = static_cast<std::uint8_t>(lane * code_unit_bytes + 1);
    }
    while (to < sizeof(__m128i)) controls[kept][to++] = zero_control;
  }
  return controls;
}();

// One bit per 16-bit lane of a mask, lane 0 lowest.
SONGTITLES_WIDE_TARGET inline std::uint32_t lane_bits_of(__m256i mask) noexcept {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(
      _mm_packs_epi16(_mm256_castsi256_si128(mask), _mm256_extracti128_si256(mask, 1))));
}

// The units of the table for eight slots, in the low halves of 32-bit lanes, 0 where `wanted`
// is not set. A lane reads four bytes from its unit on, so the table's last slot, which holds 0
// as every slot of trail byte FF does, is never read: nothing past the table is.
SONGTITLES_WIDE_TARGET inline __m256i table_units(__m128i slots, __m128i wanted) noexcept {
  const int* const table = reinterpret_cast<const int*>(gbk_to_unicode.data());
  constexpr int unit_bytes = 2;
  constexpr int unit_bits = 16;
  const __m256i units =
      _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), table, _mm256_cvtepu16_epi32(slots),
                                  _mm256_cvtepi16_epi32(wanted), unit_bytes);
  return _mm256_and_si256(units, _mm256_set1_epi32((1 << unit_bits) - 1));
}

// Stores the units of the lanes in `kept` of eight, in order, with one 16-byte store; returns
// the end of the kept units.
SONGTITLES_WIDE_TARGET inline std::uint8_t* put_kept(std::uint8_t* out, __m128i units,
                                                     std::uint32_t kept) noexcept {
  const __m128i control =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(pack_controls[kept].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(units, control));
  return out + static_cast<std::size_t>(std::popcount(kept)) * code_unit_bytes;
}

// For each count of units from 0 to 8, the 32-bit lanes that hold them: the last lane of an odd
// count holds the unit after them too.
constexpr std::array<std::array<std::int32_t, half_lanes / 2>, half_lanes + 1> unit_lanes = [] {
  std::array<std::array<std::int32_t, half_lanes / 2>, half_lanes + 1> lanes{};
  for (std::size_t count = 0; count < lanes.size(); ++count)
    for (std::size_t lane = 0; 2 * lane < count; ++lane) lanes[count][lane] = -1;
  return lanes;
}();

// put_kept with stores that reach no further than the unit after the kept ones.
SONGTITLES_WIDE_TARGET inline std::uint8_t* put_kept_exactly(std::uint8_t* out, __m128i units,
                                                             std::uint32_t kept) noexcept {
  const __m128i control =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(pack_controls[kept].data()));
  const auto count = static_cast<std::size_t>(std::popcount(kept));
  _mm_maskstore_epi32(reinterpret_cast<int*>(out),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit_lanes[count].data())),
                      _mm_shuffle_epi8(units, control));
  return out + count * code_unit_bytes;
}

// A block holds sixteen positions, each the first byte of a character or the second byte of a
// code. A byte whose code would name a slot of the table (by the formula, as one byte after
// another checks it) starts a code when it starts a character; a run of such bytes that starts
// a character, which every run does, holds codes at its even offsets, each code taking the
// byte after it whatever that is. Every other character is its byte as a unit.
class Blocks {
 public:
  // The bytes of a block, and the slot each would name with the byte after it.
  struct Bytes {
    __m256i bytes;
    __m256i slots;
  };
  // What stands for each character (a unit, or an index of GbkCharacters), which positions
  // start a code and which start a character.
  struct Characters {
    __m256i values;
    std::uint32_t code_starts;
    std::uint32_t starts;
  };

  SONGTITLES_WIDE_TARGET Blocks()
      : trails_per_lead_(_mm256_set1_epi16(static_cast<short>(gbk_trails_per_lead))),
        slot_bias_(_mm256_set1_epi16(
            static_cast<short>(gbk_first_lead * gbk_trails_per_lead + gbk_first_trail))),
        last_slot_(_mm256_set1_epi16(static_cast<short>(gbk_table_size - 1))),
        lane_bits_(_mm256_setr_epi16(0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200,
                                     0x400, 0x800, 0x1000, 0x2000, 0x4000,
                                     static_cast<short>(0x8000))) {}

  SONGTITLES_WIDE_TARGET Bytes bytes(const std::uint8_t* at) const noexcept {
    return bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)));
  }

  // The block's bytes and, in the same positions, the byte after each.
  SONGTITLES_WIDE_TARGET Bytes bytes(__m128i here, __m128i after) const noexcept {
    const __m256i bytes = _mm256_cvtepu8_epi16(here);
    const __m256i seconds = _mm256_cvtepu8_epi16(after);
    // byte × 192 + next byte − (81 × 192 + 40) modulo 2^16: the formula's slot where that lies
    // in 0 to 24191, and 40640 or more where the formula is negative.
    const __m256i slots = _mm256_sub_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(bytes, trails_per_lead_), seconds), slot_bias_);
    return {bytes, slots};
  }

  // The positions whose code would name a slot of the table.
  SONGTITLES_WIDE_TARGET std::uint32_t could_lead(const Bytes& block) const noexcept {
    return lane_bits_of(
        _mm256_cmpeq_epi16(_mm256_subs_epu16(block.slots, last_slot_), _mm256_setzero_si256()));
  }

  // The characters' code units.
  SONGTITLES_WIDE_TARGET Characters units(const Bytes& block,
                                          std::uint32_t could_lead) const noexcept {
    const Starts found = starts(could_lead);
    // The last slot holds 0 and is never read: see table_units.
    const __m256i read =
        _mm256_andnot_si256(_mm256_cmpeq_epi16(block.slots, last_slot_), found.is_code);
    const __m256i low_units =
        table_units(_mm256_castsi256_si128(block.slots), _mm256_castsi256_si128(read));
    const __m256i high_units =
        table_units(_mm256_extracti128_si256(block.slots, 1), _mm256_extracti128_si256(read, 1));
    // packus works within each 128-bit half: the 64-bit quarters come back in order 0 2 1 3.
    constexpr int quarters_in_order = 0xD8;
    const __m256i table_units_in_order =
        _mm256_permute4x64_epi64(_mm256_packus_epi32(low_units, high_units), quarters_in_order);
    return {_mm256_blendv_epi8(block.bytes, table_units_in_order, found.is_code), found.code_starts,
            found.characters};
  }

  // The characters as GbkCharacters names them: a code by its slot, any other character by its
  // byte after the slots.
  SONGTITLES_WIDE_TARGET Characters indices(const Bytes& block,
                                            std::uint32_t could_lead) const noexcept {
    const Starts found = starts(could_lead);
    const __m256i byte_characters = _mm256_add_epi16(
        block.bytes, _mm256_set1_epi16(static_cast<short>(GbkCharacters::first_byte_character)));
    return {_mm256_blendv_epi8(byte_characters, block.slots, found.is_code), found.code_starts,
            found.characters};
  }

  // Stores the values of the characters in `kept`, in order, and returns their end; with
  // stop_at_zero only those before the first value 0, and `met_zero` tells whether there was
  // one. The stores reach 32 bytes past `out`.
  // With `Stores::exact` the stores reach no further than the unit after the last one put.
  enum class Stores { whole, exact };
  template <bool stop_at_zero, Stores stores = Stores::whole>
  SONGTITLES_WIDE_TARGET std::uint8_t* put(std::uint8_t* out, const Characters& block,
                                           std::uint32_t kept, bool& met_zero) const noexcept {
    met_zero = false;
    if constexpr (stop_at_zero) {
      const std::uint32_t zero_values =
          lane_bits_of(_mm256_cmpeq_epi16(block.values, _mm256_setzero_si256())) & kept;
      if (zero_values != 0) {
        kept &= (zero_values & (0U - zero_values)) - 1;
        met_zero = true;
      }
    }
    if constexpr (stores == Stores::exact) {
      out = put_kept_exactly(out, _mm256_castsi256_si128(block.values), kept & half_mask);
      return put_kept_exactly(out, _mm256_extracti128_si256(block.values, 1), kept >> half_lanes);
    } else {
      out = put_kept(out, _mm256_castsi256_si128(block.values), kept & half_mask);
      return put_kept(out, _mm256_extracti128_si256(block.values, 1), kept >> half_lanes);
    }
  }

 private:
  struct Starts {
    __m256i is_code;
    std::uint32_t code_starts;
    std::uint32_t characters;
  };

  SONGTITLES_WIDE_TARGET Starts starts(std::uint32_t could_lead) const noexcept {
    // Adding a run's first bit carries through the run and clears it: done for the runs that
    // start at even positions only, it tells them from those that start at odd ones.
    const std::uint32_t run_starts = could_lead & ~(could_lead << 1);
    const std::uint32_t even_runs = could_lead & ~(could_lead + (run_starts & even_lanes));
    const std::uint32_t code_starts =
        (even_runs & even_lanes) | (could_lead & ~even_runs & odd_lanes);
    const __m256i is_code = _mm256_cmpeq_epi16(
        _mm256_and_si256(_mm256_set1_epi16(static_cast<short>(code_starts)), lane_bits_),
        lane_bits_);
    return {is_code, code_starts, ~(code_starts << 1) & block_mask};
  }

  __m256i trails_per_lead_;
  __m256i slot_bias_;
  __m256i last_slot_;
  __m256i lane_bits_;
};

template <bool stop_at_zero>
SONGTITLES_WIDE_TARGET WideBlocksEnd put_blocks(const std::uint8_t* next, const std::uint8_t* end,
                                                std::uint8_t* out) noexcept {
  const Blocks blocks;
  while (end - next > block_bytes) {
    const Blocks::Bytes block = blocks.bytes(next);
    const std::uint32_t could_lead = blocks.could_lead(block);
    if (could_lead == 0) {
      // Bytes that are each a character: the units are the bytes, unless one is 0 and ends the
      // output, which the general way below sees to.
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
      if (!stop_at_zero || _mm_movemask_epi8(_mm_cmpeq_epi8(here, _mm_setzero_si128())) == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block.bytes);
        next += block_bytes;
        out += block_bytes * code_unit_bytes;
        continue;
      }
    }
    const Blocks::Characters units = blocks.units(block, could_lead);
    bool met_zero = false;
    out = blocks.put<stop_at_zero>(out, units, units.starts, met_zero);
    if (met_zero) return {next, out, true};
    // A code at the last position takes the byte after the block.
    next += block_bytes + (units.code_starts >> last_lane);
  }
  return {next, out, false};
}

// Byte shuffles that move the last `n` bytes of a block to its first positions and clear the
// rest: the sixteen from offset 16 - n.
constexpr std::array<std::uint8_t, 2 * sizeof(__m128i)> move_down_controls = [] {
  std::array<std::uint8_t, 2 * sizeof(__m128i)> controls{};
  for (std::size_t k = 0; k < controls.size(); ++k)
    controls[k] = k < sizeof(__m128i) ? static_cast<std::uint8_t>(k) : zero_control;
  return controls;
}();

// The last 1 to 16 bytes of a row of 16 or more, as one block: the bytes are taken from the 16
// that end the row and moved down to the block's first positions; the positions past the row
// are no characters, and the row's last byte, if it is not printable, is dropped (a printable
// byte never leads a code, so the last byte starts none).
template <bool stop_at_zero>
SONGTITLES_WIDE_TARGET std::uint8_t* put_last_block(const std::uint8_t* next,
                                                    const std::uint8_t* end,
                                                    std::uint8_t* out) noexcept {
  const Blocks blocks;
  const auto left = static_cast<std::uint32_t>(end - next);
  const __m128i control = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
      move_down_controls.data() + (static_cast<std::uint32_t>(block_bytes) - left)));
  const __m128i here = _mm_shuffle_epi8(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - block_bytes)), control);
  const Blocks::Bytes block = blocks.bytes(here, _mm_srli_si128(here, 1));
  const std::uint32_t last = 1U << (left - 1);
  const Blocks::Characters units = blocks.units(block, blocks.could_lead(block));
  std::uint32_t kept = units.starts & (last | (last - 1));
  const std::uint8_t last_byte = end[-1];
  if (!is_printable(last_byte)) kept &= ~last;
  bool met_zero = false;
  return blocks.put<stop_at_zero, Blocks::Stores::exact>(out, units, kept, met_zero);
}

// put_blocks' way for the characters' indices, which GbkCharacters' table encodes: a code
// without a character and a byte 0 are named like any other and end the text there.
SONGTITLES_WIDE_TARGET const std::uint8_t* put_index_blocks(const std::uint8_t* next,
                                                            const std::uint8_t* end,
                                                            std::uint16_t*& out) noexcept {
  const Blocks blocks;
  auto* to = reinterpret_cast<std::uint8_t*>(out);
  bool met_zero = false;
  while (end - next > block_bytes) {
    const Blocks::Bytes block = blocks.bytes(next);
    const Blocks::Characters indices = blocks.indices(block, blocks.could_lead(block));
    to = blocks.put<false>(to, indices, indices.starts, met_zero);
    next += block_bytes + (indices.code_starts >> last_lane);
  }
  out = reinterpret_cast<std::uint16_t*>(to);
  return next;
}

SONGTITLES_WIDE_TARGET WideRunEnd put_printable_blocks(const std::uint8_t* next,
                                                       const std::uint8_t* end,
                                                       std::uint8_t* out) noexcept {
  constexpr std::ptrdiff_t run_block = 2 * block_bytes;
  // As signed bytes, 0x80-0xFF are negative: printable means above 0x1F and below 0x7F.
  const __m256i below = _mm256_set1_epi8(static_cast<char>(first_printable - 1));
  const __m256i above = _mm256_set1_epi8(static_cast<char>(last_printable + 1));
  while (end - next >= run_block) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
    const auto printable = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpgt_epi8(bytes, below), _mm256_cmpgt_epi8(above, bytes))));
    // All 32 units go out whatever the count: the row's room covers them.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + run_block),
                        _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)));
    const int count = std::countr_one(printable);
    next += count;
    out += static_cast<std::size_t>(count) * code_unit_bytes;
    if (count < run_block) return {next, out, true};
  }
  return {next, out, false};
}

}  // namespace

WideBlocksEnd put_wide_gbk_blocks(const std::uint8_t* next, const std::uint8_t* end,
                                  std::uint8_t* out, bool stop_at_zero) noexcept {
  return stop_at_zero ? put_blocks<true>(next, end, out) : put_blocks<false>(next, end, out);
}

std::uint8_t* put_wide_gbk_last_block(const std::uint8_t* next, const std::uint8_t* end,
                                      std::uint8_t* out, bool stop_at_zero) noexcept {
  return stop_at_zero ? put_last_block<true>(next, end, out)
                      : put_last_block<false>(next, end, out);
}

WideRunEnd put_wide_printable_run(const std::uint8_t* next, const std::uint8_t* end,
                                  std::uint8_t* out) noexcept {
  return put_printable_blocks(next, end, out);
}

std::size_t put_gbk_character_indices(std::span<const std::uint8_t> row,
                                      std::uint16_t* out) noexcept {
  std::uint16_t* to = out;
  const std::uint8_t* next = put_index_blocks(row.data(), row.data() + row.size(), to);
  const std::uint8_t* const end = row.data() + row.size();
  const auto byte_character = [](std::uint8_t byte) {
    return static_cast<std::uint16_t>(GbkCharacters::first_byte_character + byte);
  };
  while (next != end) {
    const std::uint8_t byte = *next;
    if (is_printable(byte)) {
      *to++ = byte_character(byte);
      ++next;
      continue;
    }
    // A non-printable last byte has no second byte to pair with and is dropped.
    if (end - next == 1) break;
    const std::ptrdiff_t slot = gbk_slot(byte, next[1]);
    if (is_gbk_slot(slot)) {
      *to++ = static_cast<std::uint16_t>(slot);
      next += 2;
    } else {
      *to++ = byte_character(byte);
      ++next;
    }
  }
  return static_cast<std::size_t>(to - out);
}

}  // namespace textconv::detail

#endif
