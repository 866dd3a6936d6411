#include "textconv/utf8_encoding.hpp"

#include <array>
#include <bit>
#include <cstring>

#include "textconv/packed_characters.hpp"
#include "textconv/simd.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"
#include "textconv/unicode.hpp"
#include "textconv/wide_simd.hpp"

namespace textconv {

namespace {

constexpr std::size_t code_unit_size = 2;
constexpr std::size_t block_units = 8;
using unicode::continuation_bits;
using unicode::first_low_surrogate;
using unicode::first_supplementary;
using unicode::first_surrogate;
using unicode::replacement_character;
using unicode::surrogate_payload_bits;

constexpr char32_t surrogate_mask = 0xF800;
constexpr char32_t low_surrogate_mask = 0xFC00;
constexpr char32_t largest_one_byte = 0x7F;
constexpr char32_t largest_two_byte = 0x7FF;
constexpr std::size_t unit_values = 0x10000;
// UTF-8 lead bytes of two, three and four bytes, and the marker of a continuation byte, which
// carries six bits of the character.
constexpr std::uint32_t two_byte_lead = 0xC0;
constexpr std::uint32_t three_byte_lead = unicode::first_three_byte_lead;
constexpr std::uint32_t four_byte_lead = unicode::first_four_byte_lead;
constexpr std::uint32_t continuation = unicode::first_continuation;
constexpr std::uint32_t continuation_mask = unicode::continuation_payload;
constexpr int bits_per_byte = 8;
// A packed character: its UTF-8 bytes in the low three bytes, first byte lowest, its present
// mark and its count in the top bits.
constexpr int length_shift = detail::packed_length_shift;
constexpr std::uint32_t present = detail::packed_present_bit;

constexpr std::uint32_t continuation_byte(char32_t c, int shift) {
  return continuation | ((c >> shift) & continuation_mask);
}

constexpr std::uint32_t packed(char32_t c) {
  // The plain mark lies in a byte that one- and two-byte characters leave unused; a three-byte
  // character's last byte, a continuation byte, has it set already.
  if (c <= largest_one_byte)
    return c | (is_field_special(c) ? 0 : detail::packed_plain_bit) | present | 1U << length_shift;
  if (c <= largest_two_byte)
    return (two_byte_lead | (c >> continuation_bits)) | continuation_byte(c, 0) << bits_per_byte |
           detail::packed_plain_bit | present | 2U << length_shift;
  return (three_byte_lead | (c >> (2 * continuation_bits))) |
         continuation_byte(c, continuation_bits) << bits_per_byte |
         continuation_byte(c, 0) << (2 * bits_per_byte) | present | 3U << length_shift;
}

// Every code unit packed as the character it stands for on its own: a surrogate as U+FFFD.
// Encoding a unit is then one table read and one store.
constexpr std::array<std::uint32_t, unit_values> packed_units = [] {
  std::array<std::uint32_t, unit_values> all{};
  for (std::size_t unit = 0; unit < all.size(); ++unit) {
    const auto c = static_cast<char32_t>(unit);
    all[unit] = packed((c & surrogate_mask) == first_surrogate ? replacement_character : c);
  }
  return all;
}();

using detail::put_packed;

std::uint8_t* put_four_bytes(std::uint8_t* out, char32_t c) {
  out[0] = static_cast<std::uint8_t>(four_byte_lead | (c >> (3 * continuation_bits)));
  out[1] = static_cast<std::uint8_t>(continuation_byte(c, 2 * continuation_bits));
  out[2] = static_cast<std::uint8_t>(continuation_byte(c, continuation_bits));
  out[3] = static_cast<std::uint8_t>(continuation_byte(c, 0));
  return out + 4;
}

char32_t unit_at(const std::uint8_t* at) {
  return static_cast<char32_t>(at[0] | at[1] << 8);
}

// Decodes UTF-16 in one pass, keeping its position and output in registers.
class UnitDecoder {
 public:
  UnitDecoder(std::span<const std::uint8_t> units, std::uint8_t* out)
      : next_(units.data()),
        end_(units.data() + units.size() / code_unit_size * code_unit_size),
        out_(out),
        start_(out) {}

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - next_) / code_unit_size; }
  std::size_t written() const { return static_cast<std::size_t>(out_ - start_); }

  // Encodes up to `count` units, whatever they hold; false at the end unit.
  bool decode(std::size_t count) {
    const std::uint8_t* const stop = next_ + count * code_unit_size;
    while (next_ < stop) {
      const char32_t unit = unit_at(next_);
      next_ += code_unit_size;
      if (unit == 0) return false;
      if ((unit & surrogate_mask) == first_surrogate && put_pair(unit)) continue;
      out_ = put_packed(out_, packed_units[unit]);
    }
    return true;
  }

  // Encodes `count` units that hold neither the end unit nor a surrogate.
  void decode_plain(std::size_t count) {
    for (const std::uint8_t* const stop = next_ + count * code_unit_size; next_ < stop;
         next_ += code_unit_size)
      out_ = put_packed(out_, packed_units[unit_at(next_)]);
  }

#if defined(SONGTITLES_SSE2)
  // The next eight units: written at once when all are ASCII, through the table when none is
  // the end unit or a surrogate, and one by one otherwise. False at the end unit.
  bool decode_block() {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next_));
    const __m128i zero = _mm_setzero_si128();
    const __m128i nul = _mm_cmpeq_epi16(block, zero);
    const __m128i beyond_ascii = _mm_and_si128(block, _mm_set1_epi16(static_cast<short>(0xFF80)));
    const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(beyond_ascii, zero));
    const __m128i surrogate =
        _mm_cmpeq_epi16(_mm_and_si128(block, _mm_set1_epi16(static_cast<short>(surrogate_mask))),
                        _mm_set1_epi16(static_cast<short>(first_surrogate)));
    if (_mm_movemask_epi8(_mm_or_si128(nul, surrogate)) != 0) return decode(block_units);
    if (ascii == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out_), _mm_packus_epi16(block, block));
      out_ += block_units;
      next_ += block_units * code_unit_size;
      return true;
    }
    decode_plain(block_units);
    return true;
  }
#endif

 private:
  // A high surrogate that was just read, with the low one after it, is their supplementary
  // character: true when it was written.
  bool put_pair(char32_t unit) {
    if (unit >= first_low_surrogate || next_ == end_) return false;
    const char32_t low = unit_at(next_);
    if ((low & low_surrogate_mask) != first_low_surrogate) return false;
    next_ += code_unit_size;
    out_ = put_four_bytes(out_, first_supplementary +
                                    ((unit - first_surrogate) << surrogate_payload_bits) +
                                    (low - first_low_surrogate));
    return true;
  }

  const std::uint8_t* next_;
  const std::uint8_t* end_;
  std::uint8_t* out_;
  std::uint8_t* start_;
};

#if defined(SONGTITLES_WIDE_SIMD)
constexpr std::size_t latin1_block = 16;
constexpr std::size_t half_block = latin1_block / 2;
constexpr std::size_t byte_sets = 1U << half_block;
constexpr std::uint8_t zero_control = 0x80;

// For each set of eight bytes, which of them lie above ASCII: the byte shuffle that packs their
// UTF-8, one byte from the lane of an ASCII byte and two from the lane of any other, in order.
constexpr std::array<std::array<std::uint8_t, latin1_block>, byte_sets> latin1_packings = [] {
  std::array<std::array<std::uint8_t, latin1_block>, byte_sets> packings{};
  for (std::size_t high = 0; high < packings.size(); ++high) {
    std::size_t to = 0;
    for (std::size_t lane = 0; lane < half_block; ++lane) {
      packings[high][to++] = static_cast<std::uint8_t>(lane * code_unit_size);
      if ((high >> lane & 1U) != 0)
        packings[high][to++] = static_cast<std::uint8_t>(lane * code_unit_size + 1);
    }
    while (to < latin1_block) packings[high][to++] = zero_control;
  }
  return packings;
}();

SONGTITLES_WIDE_TARGET inline std::uint8_t* put_latin1_lanes(std::uint8_t* out, __m128i lanes,
                                                             unsigned high) noexcept {
  const __m128i control =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(latin1_packings[high].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(lanes, control));
  return out + half_block + static_cast<std::size_t>(std::popcount(high));
}

// latin1_to_utf8 sixteen bytes at a time from `k` while sixteen are left, on an AVX2 machine:
// each byte's UTF-8 is made in a 16-bit lane and the lanes packed. Returns where it stopped.
// The stores reach no further than two bytes for each byte encoded.
SONGTITLES_WIDE_TARGET std::size_t put_latin1_blocks(std::span<const std::uint8_t> text,
                                                     std::size_t k, std::uint8_t*& out) noexcept {
  const __m256i lead_bits = _mm256_set1_epi16(static_cast<short>(two_byte_lead));
  const __m256i payload = _mm256_set1_epi16(static_cast<short>(continuation_mask));
  const __m256i marker = _mm256_set1_epi16(static_cast<short>(continuation));
  const __m256i ascii_end = _mm256_set1_epi16(static_cast<short>(largest_one_byte));
  for (; k + latin1_block <= text.size(); k += latin1_block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if (high == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      out += latin1_block;
      continue;
    }
    const __m256i c = _mm256_cvtepu8_epi16(bytes);
    const __m256i two_bytes = _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(c, continuation_bits), lead_bits),
        _mm256_slli_epi16(_mm256_or_si256(_mm256_and_si256(c, payload), marker), bits_per_byte));
    const __m256i lanes = _mm256_blendv_epi8(c, two_bytes, _mm256_cmpgt_epi16(c, ascii_end));
    out = put_latin1_lanes(out, _mm256_castsi256_si128(lanes), high & (byte_sets - 1));
    out = put_latin1_lanes(out, _mm256_extracti128_si256(lanes, 1), high >> half_block);
  }
  return k;
}
#endif

}  // namespace

std::size_t utf16le_to_utf8(std::span<const std::uint8_t> units, std::uint8_t* out) noexcept {
  UnitDecoder decoder(units, out);
#if defined(SONGTITLES_SSE2)
  while (decoder.remaining() >= block_units)
    if (!decoder.decode_block()) return decoder.written();
#endif
  decoder.decode(decoder.remaining());
  return decoder.written();
}

std::size_t latin1_to_utf8(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  std::uint8_t* const start = out;
  std::size_t k = 0;
  const auto put_bytes_from = [&](std::size_t end) {
    // Four at a time: the loop costs less than the bytes.
    for (; k + 4 <= end; k += 4) {
      out = put_packed(out, packed_units[text[k]]);
      out = put_packed(out, packed_units[text[k + 1]]);
      out = put_packed(out, packed_units[text[k + 2]]);
      out = put_packed(out, packed_units[text[k + 3]]);
    }
    for (; k < end; ++k) out = put_packed(out, packed_units[text[k]]);
  };
#if defined(SONGTITLES_WIDE_SIMD)
  if (detail::wide_simd_available()) k = put_latin1_blocks(text, k, out);
#endif
#if defined(SONGTITLES_SSE2)
  constexpr std::size_t block = 16;
  while (k + block <= text.size()) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    if (_mm_movemask_epi8(bytes) != 0) {
      put_bytes_from(k + block);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    out += block;
    k += block;
  }
#endif
  put_bytes_from(text.size());
  return static_cast<std::size_t>(out - start);
}

ByteCharacters::ByteCharacters(const std::array<char16_t, byte_values>& units) noexcept {
  for (std::size_t byte = 0; byte < byte_values; ++byte)
    packed_[byte] = units[byte] == 0 ? 0 : packed_units[units[byte]];
}

PackedText ByteCharacters::encode(std::span<const std::uint8_t> text,
                                  std::uint8_t* out) const noexcept {
  return detail::put_packed_characters(text, packed_.data(), out);
}

GbkCharacters::GbkCharacters() noexcept {
  for (std::size_t slot = 0; slot < gbk_table_size; ++slot)
    packed_[slot] = gbk_to_unicode[slot] == 0 ? 0 : packed_units[gbk_to_unicode[slot]];
  for (std::size_t byte = 1; byte < ByteCharacters::byte_values; ++byte)
    packed_[first_byte_character + byte] = packed_units[byte];
}

}  // namespace textconv
