// UTF-8 text turned into UTF-16 for a console, which takes characters rather than bytes. The
// text reaches the console in pieces cut anywhere, even inside a character: what a piece ends
// with of a character that the next piece completes is kept in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "textconv/unicode.hpp"

namespace textconv {

class Utf16FromUtf8 {
 public:
  // One byte completes at most one character, or ends a broken sequence and starts over:
  // either way no more than two UTF-16 units.
  static constexpr std::size_t most_units_per_byte = 2;
  // U+FFFD, which stands for each broken or cut-off sequence.
  static constexpr auto replacement = static_cast<char16_t>(unicode::replacement_character);

  struct Progress {
    std::size_t read = 0;
    std::size_t written = 0;
  };

  // Converts `bytes` from the start into `units`, until the bytes run out or fewer than
  // most_units_per_byte units are left; a character that `bytes` leaves unfinished is kept for
  // the next call. Bytes that are not UTF-8 become U+FFFD, one for each longest run that began
  // a character (an overlong form, a surrogate or a value past U+10FFFF breaks off where it
  // shows).
  Progress convert(std::span<const std::uint8_t> bytes, std::span<char16_t> units);
  // The end of the text: a character still unfinished becomes U+FFFD. The count written to
  // `units` is 0 or 1.
  std::size_t finish(std::span<char16_t> units);

 private:
  // The units that `byte` gives at `out`, given the bytes before it: none while a character
  // is still unfinished.
  std::size_t take(std::uint8_t byte, char16_t* out);
  // The same for a byte that comes where a character begins.
  std::size_t start(std::uint8_t byte, char16_t* out);
  // Forgets an unfinished character.
  void break_off();

  static constexpr std::uint8_t lowest_continuation = unicode::first_continuation;
  static constexpr std::uint8_t highest_continuation = 0xBF;

  std::uint32_t code_point_ = 0;
  // Continuation bytes still to come, and the range the next one must lie in.
  std::uint8_t needed_ = 0;
  std::uint8_t lower_ = lowest_continuation;
  std::uint8_t upper_ = highest_continuation;
};

}  // namespace textconv
