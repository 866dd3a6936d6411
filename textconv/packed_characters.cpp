#include "textconv/packed_characters.hpp"

namespace textconv::detail {

namespace {

template <typename Index>
std::size_t put_characters(std::span<const Index> indices, const std::uint32_t* table,
                           std::uint8_t* out) noexcept {
  std::uint8_t* const start = out;
  std::size_t k = 0;
  // Four at a time while none of them ends the text: the loop costs less than the characters.
  // (Gathering eight entries at once with AVX2 takes fewer instructions but, on the machines
  // measured, more time: the entries are read one by one.)
  for (; k + 4 <= indices.size(); k += 4) {
    const std::uint32_t first = table[indices[k]];
    const std::uint32_t second = table[indices[k + 1]];
    const std::uint32_t third = table[indices[k + 2]];
    const std::uint32_t fourth = table[indices[k + 3]];
    if (first == 0 || second == 0 || third == 0 || fourth == 0) break;
    out = put_packed(put_packed(put_packed(put_packed(out, first), second), third), fourth);
  }
  for (; k < indices.size(); ++k) {
    const std::uint32_t character = table[indices[k]];
    if (character == 0) break;
    out = put_packed(out, character);
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::size_t put_packed_characters(std::span<const std::uint8_t> indices, const std::uint32_t* table,
                                  std::uint8_t* out) noexcept {
  return put_characters(indices, table, out);
}

std::size_t put_packed_characters(std::span<const std::uint16_t> indices,
                                  const std::uint32_t* table, std::uint8_t* out) noexcept {
  return put_characters(indices, table, out);
}

}  // namespace textconv::detail
