/*
 * Copies a row's bytes unchanged as code units and finds the first zero unit, searching the padded
 * copy in `out` rather than the row.
 */
#include <algorithm>
#include <cstring>

#include "textconv/code_unit_writer.hpp"
#include "textconv/convert_title.hpp"
#include "textconv/mode_conversions.hpp"

namespace textconv::detail {

std::size_t copy_plain_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  std::copy(row.begin(), row.end(), out);
  CodeUnitWriter writer(out + row.size());
  // A row of 5 bytes gets one zero byte, making 6, so the search below can read both bytes of the
  // last unit.
  if (row.size() % code_unit_bytes != 0) {
    writer.put_byte(0);
  }
  return row.size() + writer.finish();
}

std::size_t plain_row_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  const std::size_t size = copy_plain_row(row, out) - end_unit_bytes;
  // Rows of 8-bit text seldom hold zero bytes: the pairs are looked at only where one lies.
  std::size_t at = 0;
  while (true) {
    const void* zero = std::memchr(out + at, 0, size - at);
    if (zero == nullptr) return size;
    const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - out);
    // Rounds down to the unit's start: in 41 00 00 42 the zeros at 1 and 2 belong to different
    // units, so neither ends the text.
    const std::size_t unit = offset & ~(code_unit_bytes - 1);
    if (out[unit] == 0 && out[unit + 1] == 0) return unit;
    at = offset + 1;
  }
}

}  // namespace textconv::detail
