/*
 * Finds the first byte of a field that CSV, TSV or JSON has to escape, and in the copying variants
 * writes the field out in the same pass. Each format is a type with a test for one byte and, in
 * SSE2 builds, a test for sixteen at once; the two templates take that type, and the exported
 * functions only choose it. Texts of at least scan_block_size bytes go through the vector test,
 * shorter ones and builds without SSE2 through the byte loop.
 */
#include "catalog/escape_scan.hpp"

#include <bit>
#include <cstring>

#include "songdata/block_scan.hpp"
#include "textconv/simd.hpp"

namespace catalog {

namespace {

constexpr std::uint8_t comma = ',';
constexpr std::uint8_t double_quote = '"';
constexpr std::uint8_t backslash = '\\';
constexpr std::uint8_t tab = '\t';
constexpr std::uint8_t line_feed = '\n';
constexpr std::uint8_t carriage_return = '\r';
constexpr std::uint8_t last_control = 0x1F;

// The bytes to escape are four single values: CSV's and TSV's.
template <std::uint8_t First, std::uint8_t Second, std::uint8_t Third, std::uint8_t Fourth>
struct AnyOfFour {
  // Must accept the same values as block(): the length of the text decides which of the two runs,
  // so a difference would make escaping depend on it.
  static bool byte(std::uint8_t c) {
    return c == First || c == Second || c == Third || c == Fourth;
  }
#if defined(SONGTITLES_SSE2)
  static __m128i block(__m128i bytes) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(First)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Second))),
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Third)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Fourth))));
  }
#endif
};

using CsvEscapes = AnyOfFour<comma, double_quote, carriage_return, line_feed>;
using TsvEscapes = AnyOfFour<backslash, tab, line_feed, carriage_return>;

struct JsonEscapes {
  static bool byte(std::uint8_t c) {
    return c == double_quote || c == backslash || c <= last_control;
  }
#if defined(SONGTITLES_SSE2)
  static __m128i block(__m128i bytes) {
    // Unsigned: a byte is a control character when the smaller of it and 0x1F is itself.
    const __m128i controls = _mm_set1_epi8(last_control);
    // A tab gives min(0x09, 0x1F) = 0x09 and matches; 0xE3, from a multi-byte character, gives
    // 0x1F and does not. A signed comparison would take 0xE3 as negative, and so as a control
    // character.
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(double_quote)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(backslash))),
                        _mm_cmpeq_epi8(_mm_min_epu8(bytes, controls), bytes));
  }
#endif
};

template <typename Escapes>
std::size_t find_first(std::span<const std::uint8_t> text) noexcept {
#if defined(SONGTITLES_SSE2)
  // An overlapped byte holds no byte to escape, or the scan would have stopped before it.
  if (text.size() >= songdata::scan_block_size) {
    return songdata::scan_blocks(text.size(), [&](std::size_t at) {
      const auto* from = reinterpret_cast<const __m128i*>(text.data() + at);
      const auto low =
          static_cast<unsigned>(_mm_movemask_epi8(Escapes::block(_mm_loadu_si128(from))));
      const auto high =
          static_cast<unsigned>(_mm_movemask_epi8(Escapes::block(_mm_loadu_si128(from + 1))));
      // Bit n stands for byte n of the block, so the lowest set bit is the first escape: one at
      // byte 18 sets bit 2 of high, hence bit 18 of found, and countr_zero gives 18. With no bit
      // set, scan_block_size reports a block without an escape.
      const unsigned found = low | high << 16;
      return found != 0 ? static_cast<std::size_t>(std::countr_zero(found))
                        : songdata::scan_block_size;
    });
  }
#endif
  for (std::size_t k = 0; k < text.size(); ++k)
    if (Escapes::byte(text[k])) return k;
  return text.size();
}

// find_first's offset, with the bytes before it copied to `out`, which has room for all of
// `text`: blocks of 32 bytes are copied as they are scanned, and the bytes of a block from the
// escape on are copied too.
template <typename Escapes>
std::size_t copy_until_first(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
#if defined(SONGTITLES_SSE2)
  if (text.size() >= songdata::scan_block_size) {
    return songdata::scan_blocks(text.size(), [&](std::size_t at) {
      const auto* from = reinterpret_cast<const __m128i*>(text.data() + at);
      auto* to = reinterpret_cast<__m128i*>(out + at);
      const __m128i low_bytes = _mm_loadu_si128(from);
      const __m128i high_bytes = _mm_loadu_si128(from + 1);
      // Stored before the test, so the escape and the rest of its block reach `out` too. A caller
      // must write on from the returned offset, or start the field again as the CSV writer does.
      _mm_storeu_si128(to, low_bytes);
      _mm_storeu_si128(to + 1, high_bytes);
      const auto low = static_cast<unsigned>(_mm_movemask_epi8(Escapes::block(low_bytes)));
      const auto high = static_cast<unsigned>(_mm_movemask_epi8(Escapes::block(high_bytes)));
      const unsigned found = low | high << 16;
      return found != 0 ? static_cast<std::size_t>(std::countr_zero(found))
                        : songdata::scan_block_size;
    });
  }
#endif
  const std::size_t clean = find_first<Escapes>(text);
  // An empty span may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (clean > 0) std::memcpy(out, text.data(), clean);
  return clean;
}

}  // namespace

std::size_t copy_until_csv_escape(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  return copy_until_first<CsvEscapes>(text, out);
}

std::size_t copy_until_tsv_escape(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  return copy_until_first<TsvEscapes>(text, out);
}

std::size_t copy_until_json_escape(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  return copy_until_first<JsonEscapes>(text, out);
}

std::size_t find_csv_escape(std::span<const std::uint8_t> text) noexcept {
  return find_first<CsvEscapes>(text);
}

std::size_t find_tsv_escape(std::span<const std::uint8_t> text) noexcept {
  return find_first<TsvEscapes>(text);
}

std::size_t find_json_escape(std::span<const std::uint8_t> text) noexcept {
  return find_first<JsonEscapes>(text);
}

}  // namespace catalog
