/*
 * Finds the first byte of a text that needs escaping in CSV, TSV or JSON, and returns the text's
 * size when there is none. Each format supplies a test for one byte and, with SSE2, a test for 16
 * bytes at once; find_first is the search they share. Both tests of a format must accept the same
 * bytes, or the answer would depend on the text's length and the build.
 */
#include "app/songcatalog/escape_scan.hpp"

#include <bit>

#if defined(__SSE2__) && !defined(SONGTITLES_NO_SIMD)
#define SONGCATALOG_SSE2 1
#include <emmintrin.h>
#endif

namespace songcatalog {

namespace {

constexpr std::uint8_t comma = ',';
constexpr std::uint8_t double_quote = '"';
constexpr std::uint8_t backslash = '\\';
constexpr std::uint8_t tab = '\t';
constexpr std::uint8_t line_feed = '\n';
constexpr std::uint8_t carriage_return = '\r';
constexpr std::uint8_t last_control = 0x1F;

struct CsvEscapes {
  static bool byte(std::uint8_t c) {
    return c == comma || c == double_quote || c == carriage_return || c == line_feed;
  }
#if defined(SONGCATALOG_SSE2)
  // Each matching byte becomes 0xFF and each other byte 0, the form from which movemask takes one
  // bit per byte.
  static __m128i block(__m128i bytes) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(comma)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(double_quote))),
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(carriage_return)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(line_feed))));
  }
#endif
};

struct TsvEscapes {
  static bool byte(std::uint8_t c) {
    return c == backslash || c == tab || c == line_feed || c == carriage_return;
  }
#if defined(SONGCATALOG_SSE2)
  static __m128i block(__m128i bytes) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(backslash)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(tab))),
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(line_feed)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(carriage_return))));
  }
#endif
};

// Bytes from 0x80 up do not match, so UTF-8 sequences pass through whole.
struct JsonEscapes {
  static bool byte(std::uint8_t c) {
    return c == double_quote || c == backslash || c <= last_control;
  }
#if defined(SONGCATALOG_SSE2)
  static __m128i block(__m128i bytes) {
    // Unsigned: a byte is a control character when the smaller of it and 0x1F is itself.
    const __m128i controls = _mm_set1_epi8(last_control);
    // For 0x0A the minimum is 0x0A, a match; for 0x41 and 0xE4 it is 0x1F, no match. A signed
    // comparison would take 0xE4 for a negative number and so for a control character.
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(double_quote)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(backslash))),
                        _mm_cmpeq_epi8(_mm_min_epu8(bytes, controls), bytes));
  }
#endif
};

template <typename Escapes>
std::size_t find_first(std::span<const std::uint8_t> text) noexcept {
#if defined(SONGCATALOG_SSE2)
  // 32 bytes at a time; the last block overlaps the one before it, which holds no byte to escape.
  constexpr std::size_t block = 32;
  const auto scan_block = [&](std::size_t at) {
    // The loads are unaligned ones, since the text and the last block may start at any address.
    const auto* from = reinterpret_cast<const __m128i*>(text.data() + at);
    const auto low =
        static_cast<unsigned>(_mm_movemask_epi8(Escapes::block(_mm_loadu_si128(from))));
    const auto high =
        static_cast<unsigned>(_mm_movemask_epi8(Escapes::block(_mm_loadu_si128(from + 1))));
    // Bit n stands for byte n of the block, so the lowest set bit is the first match: byte 2 of
    // the second half is bit 18.
    const unsigned found = low | high << 16;
    return found != 0 ? static_cast<std::size_t>(std::countr_zero(found)) : block;
  };
  // A shorter text goes to the byte loop, because a last block counted back from its end would
  // start before the text.
  if (text.size() >= block) {
    std::size_t k = 0;
    for (; k + block <= text.size(); k += block)
      if (const std::size_t found = scan_block(k); found < block) return k + found;
    if (k == text.size()) return k;
    // With 70 bytes the loop covers 0 to 63 and this block starts at 38. Bytes 38 to 63 are known
    // not to match, so a hit is at 64 or later and is still the first.
    const std::size_t last = text.size() - block;
    const std::size_t found = scan_block(last);
    return found < block ? last + found : text.size();
  }
#endif
  // Serves short texts and builds without SSE2. An empty text gives 0, which is also its size.
  for (std::size_t k = 0; k < text.size(); ++k)
    if (Escapes::byte(text[k])) return k;
  return text.size();
}

}  // namespace

std::size_t find_csv_escape(std::span<const std::uint8_t> text) noexcept {
  return find_first<CsvEscapes>(text);
}

std::size_t find_tsv_escape(std::span<const std::uint8_t> text) noexcept {
  return find_first<TsvEscapes>(text);
}

std::size_t find_json_escape(std::span<const std::uint8_t> text) noexcept {
  return find_first<JsonEscapes>(text);
}

}  // namespace songcatalog
