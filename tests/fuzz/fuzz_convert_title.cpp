// Fuzz target: one row of arbitrary bytes converted in one language mode. The first input byte
// picks the mode, the rest is the row.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/fuzz/fuzz_check.hpp"
#include "textconv/convert_title.hpp"

namespace {

using textconv::LanguageMode;

// Besides the three modes, one value that is none of them: it must convert as E.
constexpr std::array<LanguageMode, 4> modes{LanguageMode::C, LanguageMode::E, LanguageMode::V,
                                            static_cast<LanguageMode>('X')};
// Fills the output buffers beforehand, so that bytes left unwritten can be told apart.
constexpr std::uint8_t untouched = 0xA5;

bool is_zero(std::uint8_t byte) {
  return byte == 0;
}

// The iterator algorithms over spans: LLVM 14's C++ library lacks most of the range ones.
template <typename Test>
bool all_bytes(std::span<const std::uint8_t> bytes, Test test) {
  return std::all_of(bytes.begin(), bytes.end(), test);
}

bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Units are whole pairs and the last one is the end unit.
void check_shape(std::span<const std::uint8_t> units, std::size_t capacity) {
  fuzz::require(units.size() >= textconv::end_unit_bytes, "the end unit is there");
  fuzz::require(units.size() <= capacity, "the result fits code_units_capacity");
  fuzz::require(units.size() % textconv::code_unit_bytes == 0, "the result is whole code units");
  fuzz::require(all_bytes(units.last(textconv::end_unit_bytes), is_zero),
                "the result ends with the unit 00 00");
}

void check_mode_result(std::span<const std::uint8_t> row, LanguageMode mode,
                       std::span<const std::uint8_t> units) {
  switch (mode) {
    case LanguageMode::C:
      return;
    case LanguageMode::V:
      fuzz::require(
          units.size() == row.size() * textconv::code_unit_bytes + textconv::end_unit_bytes,
          "mode V gives one unit per byte");
      return;
    default: {
      const std::size_t pad = row.size() % textconv::code_unit_bytes;
      fuzz::require(units.size() == row.size() + pad + textconv::end_unit_bytes,
                    "mode E holds the row, its pad byte and the end unit");
      fuzz::require(same_bytes(units.first(row.size()), row),
                    "mode E passes the row's bytes through");
      fuzz::require(all_bytes(units.subspan(row.size()), is_zero),
                    "mode E ends with zero bytes only");
      return;
    }
  }
}

// convert_title_into must give convert_title's bytes in a buffer of exactly the capacity (on
// the heap, where the sanitizer sees a write past it), and refuse a smaller one untouched.
void check_into_buffers(std::span<const std::uint8_t> row, LanguageMode mode,
                        std::span<const std::uint8_t> units, std::size_t capacity) {
  std::vector<std::uint8_t> exact(capacity, untouched);
  const std::size_t written = textconv::convert_title_into(row, mode, exact);
  fuzz::require(written == units.size(), "convert_title_into gives convert_title's length");
  fuzz::require(same_bytes(std::span(exact).first(written), units),
                "convert_title_into gives convert_title's bytes");

  std::vector<std::uint8_t> short_by_one(capacity - 1, untouched);
  fuzz::require(textconv::convert_title_into(row, mode, short_by_one) == 0,
                "a buffer below the capacity is refused");
  fuzz::require(all_bytes(short_by_one, [](std::uint8_t byte) { return byte == untouched; }),
                "a refused buffer stays untouched");
}

// convert_title_units gives the units before the first unit of two zero bytes, within a heap
// buffer of exactly the capacity.
void check_row_units(std::span<const std::uint8_t> row, LanguageMode mode,
                     std::span<const std::uint8_t> units, std::size_t capacity) {
  std::size_t end = 0;
  while (end + 1 < units.size() && (units[end] != 0 || units[end + 1] != 0)) end += 2;
  std::vector<std::uint8_t> exact(capacity, untouched);
  const std::size_t written = textconv::convert_title_units(row, mode, exact.data());
  fuzz::require(written == end, "convert_title_units ends at the first zero unit");
  const std::span<const std::uint8_t> made = std::span(exact).first(written);
  const std::span<const std::uint8_t> expected = units.first(end);
  fuzz::require(std::equal(made.begin(), made.end(), expected.begin(), expected.end()),
                "convert_title_units gives convert_title's units");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const LanguageMode mode = modes[data[0] % modes.size()];
  const std::span<const std::uint8_t> row(data + 1, size - 1);
  const std::size_t capacity = textconv::code_units_capacity(row.size(), mode);
  const std::vector<std::uint8_t> units = textconv::convert_title(row, mode);
  check_shape(units, capacity);
  check_mode_result(row, mode, units);
  check_into_buffers(row, mode, units, capacity);
  check_row_units(row, mode, units, capacity);
  return 0;
}
