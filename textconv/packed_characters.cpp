#include "textconv/packed_characters.hpp"

#include <array>

namespace textconv::detail {

namespace {

// Puts the characters of the `Group` entries from `at` when none of them ends the text, and
// takes the plain mark away from `plain` unless all of them have it.
template <std::size_t Group, typename Index>
bool put_group(const Index* at, const std::uint32_t* table, std::uint8_t*& out,
               std::uint32_t& plain) noexcept {
  std::array<std::uint32_t, Group> characters{};
  std::uint32_t all = packed_present_bit | packed_plain_bit;
  for (std::size_t k = 0; k < Group; ++k) {
    characters[k] = table[at[k]];
    all &= characters[k];
  }
  if ((all & packed_present_bit) == 0) return false;
  plain &= all;
  for (const std::uint32_t character : characters) out = put_packed(out, character);
  return true;
}

template <typename Index>
PackedText put_characters(std::span<const Index> indices, const std::uint32_t* table,
                          std::uint8_t* out) noexcept {
  // Eight at a time while none of them ends the text: the loop costs less than the characters.
  // (Gathering eight entries at once with AVX2 takes fewer instructions but, on the machines
  // measured, more time: the entries are read one by one.)
  constexpr std::size_t group = 8;
  std::uint8_t* const start = out;
  std::uint32_t plain = packed_plain_bit;
  std::size_t k = 0;
  while (k + group <= indices.size() && put_group<group>(indices.data() + k, table, out, plain))
    k += group;
  for (; k < indices.size(); ++k) {
    const std::uint32_t character = table[indices[k]];
    if (character == 0) break;
    plain &= character;
    out = put_packed(out, character);
  }
  return {static_cast<std::size_t>(out - start), plain != 0};
}

}  // namespace

PackedText put_packed_characters(std::span<const std::uint8_t> indices, const std::uint32_t* table,
                                 std::uint8_t* out) noexcept {
  return put_characters(indices, table, out);
}

PackedText put_packed_characters(std::span<const std::uint16_t> indices, const std::uint32_t* table,
                                 std::uint8_t* out) noexcept {
  return put_characters(indices, table, out);
}

}  // namespace textconv::detail
