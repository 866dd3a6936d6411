#include "textconv/number_text.hpp"

#include <array>
#include <bit>
#include <limits>

#include "textconv/simd.hpp"

namespace textconv {

namespace {

constexpr int nibble_bits = 4;
constexpr unsigned nibble_mask = 0xF;

// The digits of a magnitude: those above the last eight, then those eight. Every store ends
// within the number's digits or within the first eight bytes of `out`.
template <typename Unsigned>
std::uint8_t* put_digits(std::uint8_t* out, Unsigned magnitude) noexcept {
  if (magnitude < detail::word_limit)
    return detail::put_short_decimal(out, static_cast<std::uint32_t>(magnitude));
  out = put_digits(out, static_cast<Unsigned>(magnitude / detail::word_limit));
  detail::put_word(
      out, detail::eight_digit_values(static_cast<std::uint32_t>(magnitude % detail::word_limit)) +
               detail::ascii_zeros);
  return out + detail::digits_per_word;
}

}  // namespace

namespace detail {

std::uint8_t* put_any_decimal(std::uint8_t* out, std::int64_t value) noexcept {
  // 32-bit arithmetic is the cheaper where the number allows it.
  if (value >= 0 && value <= std::numeric_limits<std::uint32_t>::max())
    return put_digits(out, static_cast<std::uint32_t>(value));
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  return put_digits(out, magnitude);
}

}  // namespace detail

std::uint8_t* put_hex_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes) {
  std::size_t k = 0;
#if defined(SONGTITLES_SSE2)
  // Sixteen bytes at a time: each nibble becomes '0' + n, plus the distance from '9' + 1 to
  // 'a' when it is above 9.
  constexpr std::size_t block = 16;
  constexpr char largest_decimal_digit = 9;
  constexpr char letter_distance = 'a' - '0' - 10;
  const __m128i nibble = _mm_set1_epi8(static_cast<char>(nibble_mask));
  const auto hex = [&](__m128i nibbles) {
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(largest_decimal_digit)),
                      _mm_set1_epi8(letter_distance));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
  };
  for (; k + block <= bytes.size(); k += block) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + k));
    const __m128i high = hex(_mm_and_si128(_mm_srli_epi16(value, nibble_bits), nibble));
    const __m128i low = hex(_mm_and_si128(value, nibble));
    auto* to = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(to, _mm_unpacklo_epi8(high, low));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi8(high, low));
    out += hex_digits_per_byte * block;
  }
#endif
  for (; k < bytes.size(); ++k) out = put_hex_byte(out, bytes[k]);
  return out;
}

}  // namespace textconv
