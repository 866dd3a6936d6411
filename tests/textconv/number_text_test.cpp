#include "textconv/number_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string decimal(std::int64_t value) {
  std::array<std::uint8_t, textconv::longest_decimal> text{};
  const std::uint8_t* end = textconv::put_decimal(text.data(), value);
  return {reinterpret_cast<const char*>(text.data()), reinterpret_cast<const char*>(end)};
}

// Every digit count and its edges, on both sides of the five-digit and 32-bit paths.
TEST(PutDecimal, WritesEveryNumberAsItsDecimalDigits) {
  std::vector<std::int64_t> values{0,
                                   std::numeric_limits<std::uint32_t>::max(),
                                   std::int64_t{std::numeric_limits<std::uint32_t>::max()} + 1,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min(),
                                   2'389'837'846};
  for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10;
       power *= 10) {
    for (const std::int64_t value : {power - 1, power, power + 1, 10 * power - 1})
      values.insert(values.end(), {value, -value});
  }
  for (const std::int64_t value : values) EXPECT_EQ(decimal(value), std::to_string(value)) << value;
}

// Counting up from each start, across every carry into a new digit and the text lengths on both
// sides of the one-store put; the text and what put writes are the number's decimal digits.
TEST(DecimalCounter, CountsUpAsTheNumbersDigitsWould) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  for (const std::int64_t start :
       {std::int64_t{-12}, std::int64_t{0}, std::int64_t{7}, std::int64_t{95}, std::int64_t{995},
        std::int64_t{20001}, std::int64_t{9'999'995}, std::int64_t{99'999'995}, largest - 3}) {
    textconv::DecimalCounter counter(start);
    for (std::int64_t value = start; value - start < 20; ++value) {
      const std::int64_t expected = value < largest ? value : largest;
      const auto text = counter.text();
      ASSERT_EQ(std::string(text.begin(), text.end()), std::to_string(expected)) << start;
      std::array<std::uint8_t, textconv::longest_decimal + textconv::DecimalCounter::short_text>
          put{};
      const std::uint8_t* const end = counter.put(put.data());
      ASSERT_EQ(std::string(put.cbegin(), put.cbegin() + (end - put.data())),
                std::to_string(expected))
          << start;
      if (value == largest) break;
      counter.increment();
    }
  }
}

// A counter moved to any number, the next one or another, holds that number's digits.
TEST(DecimalCounter, MovesToTheNextNumberOrAnyOther) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
  textconv::DecimalCounter counter(20001);
  for (const std::int64_t value :
       {std::int64_t{20002}, std::int64_t{20002}, std::int64_t{20004}, std::int64_t{19},
        std::int64_t{20}, std::int64_t{99'999'999}, std::int64_t{100'000'000}, std::int64_t{-1},
        std::int64_t{0}, std::int64_t{1}, largest - 1, largest, smallest, smallest + 1,
        std::int64_t{9}, std::int64_t{10}}) {
    counter.move_to(value);
    const auto text = counter.text();
    EXPECT_EQ(std::string(text.begin(), text.end()), std::to_string(value));
  }
}

// Every byte value, at every place of a block and of the tail.
TEST(PutHexBytes, WritesTwoLowerCaseDigitsPerByte) {
  std::vector<std::uint8_t> bytes;
  std::string expected;
  for (int value = 0; value < 256; ++value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    expected += "0123456789abcdef"[value >> 4];
    expected += "0123456789abcdef"[value & 0xF];
  }
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t start = 0; start + length <= bytes.size(); start += 37) {
      std::vector<std::uint8_t> text(2 * length);
      EXPECT_EQ(textconv::put_hex_bytes(text.data(), std::span(bytes).subspan(start, length)),
                text.data() + text.size());
      EXPECT_EQ(std::string(text.begin(), text.end()), expected.substr(2 * start, 2 * length));
    }
  }
}

}  // namespace
