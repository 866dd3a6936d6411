#include "textconv/number_text.hpp"

#include <array>
#include <bit>
#include <limits>

#include "textconv/simd.hpp"

namespace textconv {

namespace {

constexpr unsigned decimal_base = 10;
constexpr unsigned pair_base = detail::decimal_pair_values;
constexpr unsigned quad_base = pair_base * pair_base;
constexpr int nibble_bits = 4;
constexpr unsigned nibble_mask = 0xF;

using detail::decimal_pairs;

// 10^k for k = 0 to 19, the digit counts of 64-bit values.
constexpr std::size_t most_digits = 20;
constexpr std::array<std::uint64_t, most_digits> powers_of_ten = [] {
  std::array<std::uint64_t, most_digits> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= decimal_base;
  }
  return powers;
}();

// From the bit length: log10(2) is close to 1233 / 4096, which gives the count or one more.
constexpr unsigned log10_of_two_numerator = 1233;
constexpr int log10_of_two_shift = 12;

template <typename Unsigned>
std::size_t digit_count(Unsigned magnitude) {
  // 0 has one digit, like 1.
  const Unsigned at_least_one = magnitude | 1u;
  const auto bits = static_cast<unsigned>(std::bit_width(at_least_one));
  const std::size_t count = ((bits * log10_of_two_numerator) >> log10_of_two_shift) + 1;
  return at_least_one < powers_of_ten[count - 1] ? count - 1 : count;
}

void put_pair(std::uint8_t* at, unsigned value) {
  std::memcpy(at, &decimal_pairs[2 * value], 2);
}

// Writes the digits of `magnitude` backwards from its end, four and then two at a time.
template <typename Unsigned>
std::uint8_t* put_digits(std::uint8_t* out, Unsigned magnitude) {
  std::uint8_t* const end = out + digit_count(magnitude);
  std::uint8_t* digit = end;
  while (magnitude >= quad_base) {
    const auto four = static_cast<unsigned>(magnitude % quad_base);
    magnitude = static_cast<Unsigned>(magnitude / quad_base);
    digit -= 4;
    put_pair(digit, four / pair_base);
    put_pair(digit + 2, four % pair_base);
  }
  auto rest = static_cast<unsigned>(magnitude);
  if (rest >= pair_base) {
    digit -= 2;
    put_pair(digit, rest % pair_base);
    rest /= pair_base;
  }
  if (rest >= decimal_base) {
    put_pair(digit - 2, rest);
  } else {
    digit[-1] = static_cast<std::uint8_t>('0' + rest);
  }
  return end;
}

}  // namespace

namespace detail {

const std::array<char, 2 * decimal_pair_values> decimal_pairs = [] {
  std::array<char, 2 * pair_base> pairs{};
  for (std::size_t value = 0; value < pair_base; ++value) {
    pairs[2 * value] = static_cast<char>('0' + value / decimal_base);
    pairs[2 * value + 1] = static_cast<char>('0' + value % decimal_base);
  }
  return pairs;
}();

std::uint8_t* put_any_decimal(std::uint8_t* out, std::int64_t value) {
  // Locations: 32-bit arithmetic is the cheaper.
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
