#include <array>
#include <bit>
#include <cstddef>

#include "textconv/code_unit_writer.hpp"
#include "textconv/mode_conversions.hpp"
#include "textconv/simd.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"

namespace textconv::detail {
namespace {

// The printable characters of the C locale; every byte from 0x80 up is not printable.
constexpr std::uint8_t first_printable = 0x20;
constexpr std::uint8_t last_printable = 0x7E;

constexpr bool is_printable(std::uint8_t byte) noexcept {
  return byte >= first_printable && byte <= last_printable;
}

// Only the combined slot number is range-checked, never the two bytes on their own: a lead byte
// followed by a byte below the first trail lands in the previous lead byte's row, and a lead byte
// outside 0x81-0xFE can still land inside the table.
constexpr std::ptrdiff_t gbk_slot_formula(std::uint8_t lead, std::uint8_t trail) noexcept {
  return (std::ptrdiff_t{lead} - gbk_first_lead) * std::ptrdiff_t{gbk_trails_per_lead} +
         (std::ptrdiff_t{trail} - gbk_first_trail);
}

// The formula's lead byte part for every byte value, so that a code costs one table read and
// one addition before its slot is known.
constexpr std::array<std::int32_t, 256> gbk_row_starts = [] {
  std::array<std::int32_t, 256> starts{};
  for (std::size_t lead = 0; lead < starts.size(); ++lead)
    starts[lead] = static_cast<std::int32_t>(gbk_slot_formula(static_cast<std::uint8_t>(lead), 0));
  return starts;
}();

constexpr std::ptrdiff_t gbk_slot(std::uint8_t lead, std::uint8_t trail) noexcept {
  return std::ptrdiff_t{gbk_row_starts[lead]} + trail;
}

constexpr bool is_gbk_slot(std::ptrdiff_t slot) noexcept {
  return slot >= 0 && slot < std::ptrdiff_t{gbk_table_size};
}

// Converts the printable bytes from `next` on, at least one, and returns the first byte after
// them. Titles are mostly runs of ASCII or of GBK codes, so a run of ASCII is widened sixteen
// bytes at a time where the machine allows.
const std::uint8_t* put_printable_run(CodeUnitWriter& writer, const std::uint8_t* next,
                                      const std::uint8_t* end) noexcept {
  // A lone ASCII character among GBK codes is not worth a block.
  writer.put_unit(*next++);
  if (next == end || !is_printable(*next)) return next;
#if defined(SONGTITLES_SSE2)
  constexpr std::ptrdiff_t block = 16;
  while (end - next >= block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    // As signed bytes, 0x80-0xFF are negative: printable means above 0x1F and below 0x7F.
    const __m128i printable =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(first_printable - 1))),
                      _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(last_printable + 1))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(printable));
    // Sixteen units go out whatever the count: the row's capacity covers two bytes for each
    // of the sixteen input bytes.
    writer.put_widened(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()),
                       _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
    const int count = std::countr_one(mask);
    writer.advance_units(static_cast<std::size_t>(count));
    next += count;
    if (count < block) return next;
  }
#endif
  while (next != end && is_printable(*next)) writer.put_unit(*next++);
  return next;
}

#if defined(SONGTITLES_SSE2)
constexpr std::ptrdiff_t code_block_bytes = 16;
constexpr std::size_t code_block_units = 8;

// Converts the longest run, up to eight, of two-byte codes at `next` whose first byte lies in
// 81-FE and whose second byte is 40 or above, and returns their number. Every such code names
// a slot of the table, so the run converts exactly as it would code by code; Chinese titles are
// mostly such runs, and their slots are computed eight at a time.
std::size_t put_code_run(CodeUnitWriter& writer, const std::uint8_t* next) noexcept {
  const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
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
  const auto codes =
      static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(usable)))) /
      2;
  if (codes == 0) return 0;
  // lead × 192 + trail − (81 × 192 + 40), which lies in 0 to 24191 for every usable code; the
  // lanes wrap modulo 2^16 on the way there. Lanes of codes that are not usable read slot 0.
  constexpr auto slot_bias =
      static_cast<short>(gbk_first_lead * gbk_trails_per_lead + gbk_first_trail);
  const __m128i slots = _mm_and_si128(
      usable, _mm_sub_epi16(_mm_add_epi16(_mm_mullo_epi16(leads, _mm_set1_epi16(static_cast<short>(
                                                                     gbk_trails_per_lead))),
                                          trails),
                            _mm_set1_epi16(slot_bias)));
  alignas(16) std::uint16_t slot[code_block_units];
  _mm_store_si128(reinterpret_cast<__m128i*>(slot), slots);
  std::array<std::uint16_t, code_block_units> units;
  for (std::size_t k = 0; k < code_block_units; ++k) units[k] = gbk_to_unicode[slot[k]];
  // All eight units go out, as in a block of printable bytes; only the usable ones count.
  writer.put_unit_block(units, codes);
  return codes;
}
#endif

}  // namespace

std::size_t convert_gbk_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  CodeUnitWriter writer(out);
  const std::uint8_t* next = row.data();
  const std::uint8_t* const end = next + row.size();
  if (row.size() >= 2) {
    // Before the last byte, a non-printable byte always has a second byte to pair with.
    const std::uint8_t* const last = end - 1;
    while (next < last) {
      const std::uint8_t byte = *next;
      if (is_printable(byte)) {
        next = put_printable_run(writer, next, end);
        continue;
      }
#if defined(SONGTITLES_SSE2)
      if (end - next >= code_block_bytes) {
        if (const std::size_t codes = put_code_run(writer, next); codes > 0) {
          next += codes * 2;
          continue;
        }
      }
#endif
      const std::ptrdiff_t slot = gbk_slot(byte, next[1]);
      if (is_gbk_slot(slot)) {
        writer.put_unit(gbk_to_unicode[static_cast<std::size_t>(slot)]);
        next += 2;
      } else {
        writer.put_unit(byte);
        ++next;
      }
    }
  }
  // A non-printable last byte has no second byte to pair with and is dropped.
  if (next != end && is_printable(*next)) writer.put_unit(*next);
  return writer.finish();
}

}  // namespace textconv::detail
