#include "app/songcatalog/utf8_encoding.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace songcatalog {

namespace {

constexpr std::size_t code_unit_size = 2;
constexpr char32_t replacement_character = 0xFFFD;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t first_low_surrogate = 0xDC00;
constexpr char32_t last_surrogate = 0xDFFF;
constexpr char32_t first_supplementary = 0x10000;
constexpr int surrogate_payload_bits = 10;
constexpr char32_t largest_one_byte = 0x7F;
constexpr char32_t largest_two_byte = 0x7FF;
constexpr char32_t largest_three_byte = 0xFFFF;
// UTF-8 lead bytes of two, three and four bytes, and the marker of a continuation byte, which
// carries six bits of the character.
constexpr std::uint8_t two_byte_lead = 0xC0;
constexpr std::uint8_t three_byte_lead = 0xE0;
constexpr std::uint8_t four_byte_lead = 0xF0;
constexpr std::uint8_t continuation = 0x80;
constexpr int continuation_bits = 6;
constexpr char32_t continuation_mask = 0x3F;

std::uint8_t continuation_byte(char32_t c, int shift) {
  return static_cast<std::uint8_t>(continuation | ((c >> shift) & continuation_mask));
}

std::uint8_t* put_character(std::uint8_t* out, char32_t c) {
  if (c <= largest_one_byte) {
    *out++ = static_cast<std::uint8_t>(c);
  } else if (c <= largest_two_byte) {
    *out++ = static_cast<std::uint8_t>(two_byte_lead | (c >> continuation_bits));
    *out++ = continuation_byte(c, 0);
  } else if (c <= largest_three_byte) {
    *out++ = static_cast<std::uint8_t>(three_byte_lead | (c >> (2 * continuation_bits)));
    *out++ = continuation_byte(c, continuation_bits);
    *out++ = continuation_byte(c, 0);
  } else {
    *out++ = static_cast<std::uint8_t>(four_byte_lead | (c >> (3 * continuation_bits)));
    *out++ = continuation_byte(c, 2 * continuation_bits);
    *out++ = continuation_byte(c, continuation_bits);
    *out++ = continuation_byte(c, 0);
  }
  return out;
}

char32_t unit_at(std::span<const std::uint8_t> units, std::size_t k) {
  return static_cast<char32_t>(units[code_unit_size * k] | units[code_unit_size * k + 1] << 8);
}

// Decodes UTF-16 one unit (or surrogate pair) at a time.
class UnitDecoder {
 public:
  UnitDecoder(std::span<const std::uint8_t> units, std::uint8_t* out)
      : units_(units), count_(units.size() / code_unit_size), out_(out), start_(out) {}

  std::size_t remaining() const { return count_ - next_; }
  const std::uint8_t* at() const { return units_.data() + code_unit_size * next_; }
  std::size_t written() const { return static_cast<std::size_t>(out_ - start_); }

  // Encodes the next character; false at the end unit.
  bool step() {
    const char32_t unit = unit_at(units_, next_++);
    if (unit == 0) return false;
    out_ = put_character(out_,
                         unit < first_surrogate || unit > last_surrogate ? unit : surrogate(unit));
    return true;
  }

#if defined(__SSE2__)
  // The next eight units when all are ASCII characters other than NUL; false otherwise.
  bool ascii_block() {
    constexpr std::size_t block_units = 8;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at()));
    const __m128i zero = _mm_setzero_si128();
    const __m128i beyond_ascii = _mm_and_si128(block, _mm_set1_epi16(static_cast<short>(0xFF80)));
    const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(beyond_ascii, zero));
    const int nul = _mm_movemask_epi8(_mm_cmpeq_epi16(block, zero));
    if (ascii != 0xFFFF || nul != 0) return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out_), _mm_packus_epi16(block, block));
    out_ += block_units;
    next_ += block_units;
    return true;
  }
#endif

 private:
  // The character of a surrogate unit that was just read: with the low surrogate after a high
  // one, the pair's supplementary character.
  char32_t surrogate(char32_t unit) {
    if (unit >= first_low_surrogate || next_ == count_) return replacement_character;
    const char32_t low = unit_at(units_, next_);
    if (low < first_low_surrogate || low > last_surrogate) return replacement_character;
    ++next_;
    return first_supplementary + ((unit - first_surrogate) << surrogate_payload_bits) +
           (low - first_low_surrogate);
  }

  std::span<const std::uint8_t> units_;
  std::size_t count_;
  std::size_t next_ = 0;
  std::uint8_t* out_;
  std::uint8_t* start_;
};

}  // namespace

std::size_t utf16le_to_utf8(std::span<const std::uint8_t> units, std::uint8_t* out) noexcept {
  UnitDecoder decoder(units, out);
#if defined(__SSE2__)
  // Eight units at a time while they are ASCII; a block that is not is decoded unit by unit
  // before the next block is tried, so that text without ASCII pays one test per eight units.
  constexpr std::size_t block_units = 8;
  while (decoder.remaining() >= block_units) {
    if (decoder.ascii_block()) continue;
    const std::size_t block_end = decoder.remaining() - block_units;
    while (decoder.remaining() > block_end)
      if (!decoder.step()) return decoder.written();
  }
#endif
  while (decoder.remaining() > 0)
    if (!decoder.step()) break;
  return decoder.written();
}

std::size_t latin1_to_utf8(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  std::uint8_t* const start = out;
  std::size_t k = 0;
#if defined(__SSE2__)
  constexpr std::size_t block = 16;
  for (; k + block <= text.size(); k += block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    if (_mm_movemask_epi8(bytes) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      out += block;
      continue;
    }
    for (std::size_t j = k; j < k + block; ++j) out = put_character(out, text[j]);
  }
#endif
  for (; k < text.size(); ++k) out = put_character(out, text[k]);
  return static_cast<std::size_t>(out - start);
}

}  // namespace songcatalog
