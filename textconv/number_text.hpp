// Numbers and bytes as text, written straight into an output buffer: the caller has made room.
// Both programs write every number they print through these.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace textconv {

// "-9223372036854775808"
inline constexpr std::size_t longest_decimal = 20;
inline constexpr std::size_t hex_digits_per_byte = 2;

inline std::uint8_t* put_text(std::uint8_t* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

inline std::uint8_t* put_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

namespace detail {
// The two lower-case hexadecimal digits of each byte value, so that a listing line costs a few
// table reads rather than a division per digit.
inline constexpr std::size_t byte_values = 256;
inline constexpr std::array<char, 2 * byte_values> hex_pairs = [] {
  constexpr std::string_view digits = "0123456789abcdef";
  constexpr std::size_t base = 16;
  std::array<char, 2 * byte_values> pairs{};
  for (std::size_t value = 0; value < byte_values; ++value) {
    pairs[2 * value] = digits[value / base];
    pairs[2 * value + 1] = digits[value % base];
  }
  return pairs;
}();

// Decimal digits go out eight at a time, as the bytes of one 64-bit word.
inline constexpr std::size_t digits_per_word = 8;
inline constexpr std::uint32_t word_limit = 100'000'000;
inline constexpr std::uint64_t ascii_zeros = 0x3030'3030'3030'3030;

// The eight decimal digits of `value` (below word_limit) as the values 0 to 9, the first digit
// in the lowest byte. Each step splits every lane of the word in two at once by a multiplication
// (x * 10486 >> 20 is x / 100 below 10,000; x * 103 >> 10 is x / 10 below 100), so the eight
// digits cost a few multiplications where one digit at a time costs eight divisions.
inline std::uint64_t eight_digit_values(std::uint32_t value) noexcept {
  constexpr std::uint32_t ten_thousand = 10'000;
  constexpr std::uint64_t hundred = 100;
  constexpr std::uint64_t ten = 10;
  constexpr std::uint64_t by_hundred = 10486;
  constexpr int by_hundred_shift = 20;
  constexpr std::uint64_t hundreds_mask = 0x0000'007F'0000'007F;
  constexpr std::uint64_t by_ten = 103;
  constexpr int by_ten_shift = 10;
  constexpr std::uint64_t tens_mask = 0x000F'000F'000F'000F;
  constexpr int quarter_bits = 16;
  constexpr int half_bits = 32;
  constexpr int byte_bits = 8;
  std::uint64_t lanes = std::uint64_t{value / ten_thousand} | std::uint64_t{value % ten_thousand}
                                                                  << half_bits;
  const std::uint64_t hundreds = (lanes * by_hundred) >> by_hundred_shift & hundreds_mask;
  lanes = hundreds | (lanes - hundreds * hundred) << quarter_bits;
  const std::uint64_t tens = (lanes * by_ten) >> by_ten_shift & tens_mask;
  return tens | (lanes - tens * ten) << byte_bits;
}

// Stores the eight bytes of `word`, lowest first.
inline void put_word(std::uint8_t* out, std::uint64_t word) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    constexpr int byte_bits = 8;
    for (std::size_t k = 0; k < sizeof word; ++k)
      out[k] = static_cast<std::uint8_t>(word >> (byte_bits * k));
  }
}

// The digits of `value`, below word_limit, without leading zeros: one store of eight bytes,
// which runs past the digits into the caller's room.
inline std::uint8_t* put_short_decimal(std::uint8_t* out, std::uint32_t value) noexcept {
  constexpr int byte_bits = 8;
  const std::uint64_t digits = eight_digit_values(value);
  // The leading zeros are the low bytes that are 0; the number 0 keeps its one digit.
  const int zeros =
      digits == 0 ? static_cast<int>(digits_per_word) - 1 : std::countr_zero(digits) / byte_bits;
  put_word(out, (digits + ascii_zeros) >> (byte_bits * zeros));
  return out + digits_per_word - static_cast<std::size_t>(zeros);
}

std::uint8_t* put_any_decimal(std::uint8_t* out, std::int64_t value) noexcept;
}  // namespace detail

// Decimal digits, with a minus sign when negative, at `out`, which has room for longest_decimal
// bytes whatever the number: the digits go out in stores of eight bytes, which may write past
// the number's end.
inline std::uint8_t* put_decimal(std::uint8_t* out, std::int64_t value) noexcept {
  // Song numbers, record indexes and locations: three of every catalogue row's fields.
  if (value >= 0 && value < detail::word_limit)
    return detail::put_short_decimal(out, static_cast<std::uint32_t>(value));
  return detail::put_any_decimal(out, value);
}

// A number as decimal text that counts up by one. A run's song numbers and record indexes rise
// by one a row: moving the text on costs a few instructions where writing it anew costs tens.
class DecimalCounter {
 public:
  // A text this long or shorter is put with one store of this many bytes.
  static constexpr std::size_t short_text = 8;

  explicit DecimalCounter(std::int64_t value) noexcept { set(value); }

  std::span<const std::uint8_t> text() const noexcept { return std::span(digits_).first(length_); }

  // Writes the text at `out`, which has room for short_text bytes at least, and returns the end
  // of the text.
  std::uint8_t* put(std::uint8_t* out) const noexcept {
    if (length_ <= short_text) {
      std::memcpy(out, digits_.data(), short_text);
    } else {
      std::memcpy(out, digits_.data(), length_);
    }
    return out + length_;
  }

  // Moves the text to `value`: counted up when it is the next number, written anew otherwise.
  void move_to(std::int64_t value) noexcept {
    // One more, in unsigned arithmetic, which wraps where the signed would overflow, and
    // above it, which the smallest number after the largest is not.
    const bool next = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(value_) == 1 &&
                      value > value_;
    if (next && value_ >= 0) {
      count_up();
    } else {
      set(value);
    }
  }

  // Saturates at the largest value.
  void increment() noexcept {
    // The text of a negative number is written anew: it does not count up digit by digit.
    if (value_ < 0 || value_ == std::numeric_limits<std::int64_t>::max()) {
      set(value_ < 0 ? value_ + 1 : value_);
      return;
    }
    count_up();
  }

 private:
  void set(std::int64_t value) noexcept {
    value_ = value;
    length_ = static_cast<std::size_t>(put_decimal(digits_.data(), value) - digits_.data());
  }

  // The next number, from a value of 0 or more below the largest: nine times in ten only the
  // last digit moves.
  void count_up() noexcept {
    ++value_;
    std::uint8_t& last = digits_[length_ - 1];
    if (last != '9') {
      ++last;
      return;
    }
    std::size_t k = length_;
    while (k > 0 && digits_[k - 1] == '9') digits_[--k] = '0';
    if (k > 0) {
      ++digits_[k - 1];
      return;
    }
    // 99…9 became 100…0: one digit more.
    digits_[length_++] = '0';
    digits_[0] = '1';
  }

  // The text from the first byte; the bytes after it are there for put's one store.
  std::array<std::uint8_t, longest_decimal + short_text> digits_{};
  std::size_t length_ = 0;
  std::int64_t value_ = 0;
};

// Exactly two, four or eight lower-case hexadecimal digits of `value`.
inline std::uint8_t* put_hex_byte(std::uint8_t* out, std::uint8_t value) {
  std::memcpy(out, &detail::hex_pairs[2 * std::size_t{value}], 2);
  return out + 2;
}
inline std::uint8_t* put_hex16(std::uint8_t* out, std::uint16_t value) {
  constexpr int byte_bits = 8;
  return put_hex_byte(put_hex_byte(out, static_cast<std::uint8_t>(value >> byte_bits)),
                      static_cast<std::uint8_t>(value));
}
inline std::uint8_t* put_hex32(std::uint8_t* out, std::uint32_t value) {
  constexpr int half_bits = 16;
  return put_hex16(put_hex16(out, static_cast<std::uint16_t>(value >> half_bits)),
                   static_cast<std::uint16_t>(value));
}

// Two lower-case hexadecimal digits for each byte, without separators.
std::uint8_t* put_hex_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes);

}  // namespace textconv
