#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textconv/number_text.hpp"

namespace titlerun {

// A short line built from the pieces above, for the lines printed once per run. Pieces that
// would not fit are dropped; the lines of this tool are far shorter than the capacity.
class TextLine {
 public:
  static constexpr std::size_t capacity = 96;

  // Lower-case hexadecimal of the 32-bit pattern, zero-filled to at least `min_digits`.
  TextLine& hex(std::uint32_t value, std::size_t min_digits) {
    constexpr std::size_t all_digits = 8;
    std::uint8_t digits[all_digits];
    textconv::put_hex32(digits, value);
    std::size_t first = 0;
    while (first + min_digits < all_digits && digits[first] == '0') ++first;
    return text({reinterpret_cast<const char*>(digits) + first, all_digits - first});
  }
  TextLine& decimal(std::int32_t value) {
    std::uint8_t digits[textconv::longest_decimal];
    const auto length = static_cast<std::size_t>(textconv::put_decimal(digits, value) - digits);
    return text({reinterpret_cast<const char*>(digits), length});
  }
  TextLine& text(std::string_view part) {
    if (part.size() <= capacity - size_) {
      std::memcpy(chars_ + size_, part.data(), part.size());
      size_ += part.size();
    }
    return *this;
  }
  std::string_view view() const { return {chars_, size_}; }

 private:
  char chars_[capacity];
  std::size_t size_ = 0;
};

}  // namespace titlerun
