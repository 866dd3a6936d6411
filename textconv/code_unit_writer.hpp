#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textconv/convert_title.hpp"
#include "textconv/simd.hpp"

namespace textconv::detail {

// Appends code units low byte first. The caller has checked that the buffer holds the row's
// capacity, so the writer itself does no bounds checks.
class CodeUnitWriter {
 public:
  explicit CodeUnitWriter(std::uint8_t* out) noexcept : begin_(out), next_(out) {}

  void put_unit(std::uint16_t unit) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
      // One two-byte store: a row costs a store per character, not two.
      std::memcpy(next_, &unit, code_unit_bytes);
    } else {
      next_[0] = static_cast<std::uint8_t>(unit & low_byte_mask);
      next_[1] = static_cast<std::uint8_t>(unit >> bits_per_byte);
    }
    next_ += code_unit_bytes;
  }

  void put_byte(std::uint8_t byte) noexcept { *next_++ = byte; }

#if defined(SONGTITLES_SSE2)
  // Stores sixteen units without counting them; advance_units then keeps the first `count`.
  void put_widened(__m128i low_units, __m128i high_units) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next_), low_units);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next_ + sizeof(__m128i)), high_units);
  }
  void advance_units(std::size_t count) noexcept {
    next_ += count * code_unit_bytes;
  }

  // Stores eight units, lane 0 first, without counting them, like a block of widened bytes.
  // SSE2 machines are little-endian, so each lane's low byte comes first.
  void put_block(__m128i units) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next_), units);
  }
#endif

  // The bytes written so far.
  std::size_t written() const noexcept {
    return static_cast<std::size_t>(next_ - begin_);
  }

  // Writes the end unit and returns the number of bytes written in all.
  std::size_t finish() noexcept {
    put_unit(0);
    return written();
  }

 private:
  static constexpr std::uint16_t low_byte_mask = 0xFF;
  static constexpr int bits_per_byte = 8;

  std::uint8_t* begin_;
  std::uint8_t* next_;
};

}  // namespace textconv::detail
