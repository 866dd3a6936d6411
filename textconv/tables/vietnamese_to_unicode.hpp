#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace textconv {

inline constexpr std::size_t vietnamese_table_size = 136;

// The letters of the single-byte Vietnamese encoding as UTF-16 code units, 0 for a slot without a
// letter. Which byte reads which slot is told beside the table's definition.
extern const std::array<std::uint16_t, vietnamese_table_size> vietnamese_to_unicode;

}  // namespace textconv
