#include <array>
#include <bit>
#include <cstddef>

#include "textconv/code_unit_writer.hpp"
#include "textconv/gbk_rules.hpp"
#include "textconv/gbk_wide_blocks.hpp"
#include "textconv/mode_conversions.hpp"
#include "textconv/simd.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"

namespace textconv::detail {
namespace {

// Whether a conversion goes on past a code without a character (unit 0), as a whole row's
// conversion does, or ends there, as a title list row does.
enum class AtZeroUnit { go_on, stop };

// Where a conversion stands: the next byte of the row and the next byte of the output.
struct Position {
  const std::uint8_t* next;
  std::uint8_t* out;
};

std::uint8_t* put_unit(std::uint8_t* out, std::uint16_t unit) noexcept {
  CodeUnitWriter writer(out);
  writer.put_unit(unit);
  return out + code_unit_bytes;
}

// Converts the printable bytes from `at` on, at least one, and returns where they end. Titles
// are mostly runs of ASCII or of GBK codes, so a run of ASCII is widened sixteen bytes at a
// time where the machine allows. No printable byte gives unit 0.
Position put_printable_run(Position at, const std::uint8_t* end) noexcept {
  const std::uint8_t* next = at.next;
  std::uint8_t* out = at.out;
#if defined(SONGTITLES_SSE2)
  const std::uint8_t* const run_start = next;
#if defined(SONGTITLES_WIDE_SIMD)
  if (wide_simd_available()) {
    const WideRunEnd wide = put_wide_printable_run(next, end, out);
    if (wide.met_other_byte) return {wide.next, wide.out};
    next = wide.next;
    out = wide.out;
  }
#endif
  constexpr std::ptrdiff_t block = 16;
  const auto printable_bits = [](__m128i bytes) {
    // As signed bytes, 0x80-0xFF are negative: printable means above 0x1F and below 0x7F.
    const __m128i printable =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(first_printable - 1))),
                      _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(last_printable + 1))));
    return static_cast<unsigned>(_mm_movemask_epi8(printable));
  };
  // Sixteen units go out whatever the count: the row's capacity covers two bytes for each of
  // the sixteen input bytes.
  const auto put_widened = [](std::uint8_t* to, __m128i bytes) {
    CodeUnitWriter(to).put_widened(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()),
                                   _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
  };
  while (end - next >= block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    put_widened(out, bytes);
    const int count = std::countr_one(printable_bits(bytes));
    out += static_cast<std::size_t>(count) * code_unit_bytes;
    next += count;
    if (count < block) return {next, out};
  }
  // The last bytes of a long run: the block that ends with the row overlaps the run's bytes
  // before them, which it widens to the same units in the same places again.
  if (next != end && end - run_start >= block) {
    const std::uint8_t* const from = end - block;
    const auto back = static_cast<std::size_t>(next - from);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    put_widened(out - back * code_unit_bytes, bytes);
    const auto count = static_cast<std::size_t>(std::countr_one(printable_bits(bytes) >> back));
    return {next + count, out + count * code_unit_bytes};
  }
#endif
  while (next != end && is_printable(*next)) out = put_unit(out, *next++);
  return {next, out};
}

#if defined(SONGTITLES_SSE2)
constexpr std::ptrdiff_t code_block_bytes = 16;

// The table's unit of one slot lane, gathered straight into a register.
template <int Lane>
__m128i gather_lane(__m128i units, __m128i slots) noexcept {
  const auto slot = static_cast<std::size_t>(_mm_extract_epi16(slots, Lane));
  return _mm_insert_epi16(units, gbk_to_unicode[slot], Lane);
}

// Converts the longest run, up to eight, of two-byte codes at `at` whose first byte lies in
// 81-FE and whose second byte is 40 or above, and returns the position after them; at.next
// stays where it was when there is none. Every such code names a slot of the table, so the run
// converts exactly as it would code by code; Chinese titles are mostly such runs, and their
// slots are computed eight at a time. Under AtZeroUnit::stop a code of unit 0 ends the run
// before it, and the returned next is null.
template <AtZeroUnit at_zero>
Position put_code_run(Position at) noexcept {
  const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at.next));
  // As 16-bit lanes, each pair holds its first byte low and its second byte high.
  constexpr short low_byte = 0x00FF;
  constexpr int byte_bits = 8;
  const __m128i leads = _mm_and_si128(pairs, _mm_set1_epi16(low_byte));
  const __m128i trails = _mm_srli_epi16(pairs, byte_bits);
  const __m128i lead_in_table =
      _mm_and_si128(_mm_cmpgt_epi16(leads, _mm_set1_epi16(gbk_first_lead - 1)),
                    _mm_cmplt_epi16(leads, _mm_set1_epi16(gbk_last_lead + 1)));
  const __m128i trail_in_row = _mm_cmpgt_epi16(trails, _mm_set1_epi16(gbk_first_trail - 1));
  const __m128i usable = _mm_and_si128(lead_in_table, trail_in_row);
  // Two mask bits per code.
  const auto code_bits =
      static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(usable))));
  if (code_bits < 2) return at;
  // lead × 192 + trail − (81 × 192 + 40), which lies in 0 to 24191 for every usable code; the
  // lanes wrap modulo 2^16 on the way there. Lanes of codes that are not usable read slot 0.
  constexpr auto slot_bias =
      static_cast<short>(gbk_first_lead * gbk_trails_per_lead + gbk_first_trail);
  const __m128i slots = _mm_and_si128(
      usable, _mm_sub_epi16(_mm_add_epi16(_mm_mullo_epi16(leads, _mm_set1_epi16(static_cast<short>(
                                                                     gbk_trails_per_lead))),
                                          trails),
                            _mm_set1_epi16(slot_bias)));
  __m128i units = _mm_setzero_si128();
  units = gather_lane<0>(units, slots);
  units = gather_lane<1>(units, slots);
  units = gather_lane<2>(units, slots);
  units = gather_lane<3>(units, slots);
  units = gather_lane<4>(units, slots);
  units = gather_lane<5>(units, slots);
  units = gather_lane<6>(units, slots);
  units = gather_lane<7>(units, slots);
  // All eight units go out, as in a block of printable bytes; only the usable ones count.
  CodeUnitWriter(at.out).put_block(units);
  if constexpr (at_zero == AtZeroUnit::stop) {
    const auto zero_bits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_setzero_si128()))) &
        ((1U << code_bits) - 1);
    if (zero_bits != 0) return {nullptr, at.out + (std::countr_zero(zero_bits) & ~1)};
  }
  // The bits of a code are its two bytes, in the row as in the output.
  const std::size_t bytes = code_bits & ~std::size_t{1};
  return {at.next + bytes, at.out + bytes};
}
#endif

// The conversion of a row's bytes into `out`, without the end unit; returns the end of the
// units written. Under AtZeroUnit::stop it ends before the first unit 0.
template <AtZeroUnit at_zero>
std::uint8_t* put_gbk_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  const std::uint8_t* next = row.data();
  const std::uint8_t* const end = next + row.size();
#if defined(SONGTITLES_WIDE_SIMD)
  if (wide_simd_available()) {
    // A title that starts with ASCII is often ASCII throughout: its run, to the last byte,
    // costs less widened on its own than in the wide blocks.
    if (next != end && is_printable(*next)) {
      const Position after = put_printable_run({next, out}, end);
      next = after.next;
      out = after.out;
    }
    const WideBlocksEnd blocks = put_wide_gbk_blocks(next, end, out, at_zero == AtZeroUnit::stop);
    if (blocks.met_zero_unit) return blocks.out;
    next = blocks.next;
    out = blocks.out;
    if (next != end && row.size() >= wide_block_bytes)
      return put_wide_gbk_last_block(next, end, out, at_zero == AtZeroUnit::stop);
  }
#endif
  if (end - next >= 2) {
    // Before the last byte, a non-printable byte always has a second byte to pair with.
    const std::uint8_t* const last = end - 1;
    while (next < last) {
      const std::uint8_t byte = *next;
      if (is_printable(byte)) {
        // A lone ASCII character among GBK codes is not worth a block.
        out = put_unit(out, byte);
        ++next;
        if (is_printable(*next)) {
          const Position after = put_printable_run({next, out}, end);
          next = after.next;
          out = after.out;
        }
        continue;
      }
#if defined(SONGTITLES_SSE2)
      if (end - next >= code_block_bytes) {
        const Position after = put_code_run<at_zero>({next, out});
        if (after.next == nullptr) return after.out;
        if (after.next != next) {
          next = after.next;
          out = after.out;
          continue;
        }
      }
#endif
      const std::ptrdiff_t slot = gbk_slot(byte, next[1]);
      const bool code = is_gbk_slot(slot);
      const std::uint16_t unit = code ? gbk_to_unicode[static_cast<std::size_t>(slot)] : byte;
      if (at_zero == AtZeroUnit::stop && unit == 0) return out;
      out = put_unit(out, unit);
      next += code ? 2 : 1;
    }
  }
  // A non-printable last byte has no second byte to pair with and is dropped.
  if (next != end && is_printable(*next)) out = put_unit(out, *next);
  return out;
}

}  // namespace

std::size_t convert_gbk_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  std::uint8_t* const end = put_unit(put_gbk_units<AtZeroUnit::go_on>(row, out), 0);
  return static_cast<std::size_t>(end - out);
}

std::size_t gbk_row_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  return static_cast<std::size_t>(put_gbk_units<AtZeroUnit::stop>(row, out) - out);
}

}  // namespace textconv::detail
