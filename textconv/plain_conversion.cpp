#include <algorithm>

#include "textconv/code_unit_writer.hpp"
#include "textconv/convert_title.hpp"
#include "textconv/mode_conversions.hpp"

namespace textconv::detail {

std::size_t copy_plain_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept {
  std::copy(row.begin(), row.end(), out);
  CodeUnitWriter writer(out + row.size());
  if (row.size() % code_unit_bytes != 0) {
    writer.put_byte(0);
  }
  return row.size() + writer.finish();
}

}  // namespace textconv::detail
