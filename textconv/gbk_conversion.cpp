#include <cstddef>

#include "textconv/code_unit_writer.hpp"
#include "textconv/mode_conversions.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"

namespace textconv::detail {
namespace {

// The printable characters of the C locale; every byte from 0x80 up is not printable.
constexpr std::uint8_t first_printable = 0x20;
constexpr std::uint8_t last_printable = 0x7E;

constexpr bool is_printable(std::uint8_t byte) noexcept {
  return byte >= first_printable && byte <= last_printable;
}

// Only the combined slot number is range-checked, never the two bytes on their own: a lead byte
// followed by a byte below the first trail lands in the previous lead byte's row, and a lead byte
// outside 0x81-0xFE can still land inside the table.
constexpr std::ptrdiff_t gbk_slot(std::uint8_t lead, std::uint8_t trail) noexcept {
  return (std::ptrdiff_t{lead} - gbk_first_lead) * std::ptrdiff_t{gbk_trails_per_lead} +
         (std::ptrdiff_t{trail} - gbk_first_trail);
}

constexpr bool is_gbk_slot(std::ptrdiff_t slot) noexcept {
  return slot >= 0 && slot < std::ptrdiff_t{gbk_table_size};
}

}  // namespace

std::size_t convert_gbk_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  CodeUnitWriter writer(out);
  const std::uint8_t* next = row.data();
  const std::uint8_t* const end = next + row.size();
  while (next != end) {
    const std::uint8_t byte = *next++;
    if (is_printable(byte)) {
      writer.put_unit(byte);
      continue;
    }
    // A non-printable last byte has no second byte to pair with and is dropped.
    if (next == end) {
      break;
    }
    const std::ptrdiff_t slot = gbk_slot(byte, *next);
    if (is_gbk_slot(slot)) {
      writer.put_unit(gbk_to_unicode[static_cast<std::size_t>(slot)]);
      ++next;
    } else {
      writer.put_unit(byte);
    }
  }
  return writer.finish();
}

}  // namespace textconv::detail
