/*
 * Reads the numbers and bytes of a description strictly: the whole text must be digits of the
 * expected base, or the result is empty. Both public functions share one digit parser and differ
 * in the forms and ranges they allow.
 */
#include "tools/songfile/description_numbers.hpp"

#include <charconv>
#include <limits>

namespace songfile {

namespace {

constexpr int decimal_base = 10;
constexpr int hex_base = 16;
constexpr std::size_t hex_byte_digits = 2;
constexpr auto largest_number =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

template <typename Number>
std::optional<Number> parse_digits(std::string_view digits, int base) {
  Number value{};
  const char* const end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  // from_chars succeeds on a leading run of digits, so "12z" is refused only because it stops
  // before the end.
  if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> parse_number(std::string_view text) {
  // from_chars does not take a "0x" prefix itself, so it is cut off below: "0x10" gives 16, and a
  // bare "0x" leaves no digits and fails. A leading zero alone changes nothing: "010" is ten.
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  // Read as unsigned, which takes no sign, then kept to what a signed offset holds.
  const std::optional<std::uint64_t> value =
      hex ? parse_digits<std::uint64_t>(text.substr(2), hex_base)
          : parse_digits<std::uint64_t>(text, decimal_base);
  if (!value || *value > largest_number) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

std::optional<std::uint8_t> parse_hex_byte(std::string_view text) {
  // With two digits the value is at most 0xFF, so it cannot overflow. "7" must be written "07".
  if (text.size() != hex_byte_digits) return std::nullopt;
  return parse_digits<std::uint8_t>(text, hex_base);
}

}  // namespace songfile
