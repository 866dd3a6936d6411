#pragma once

#include <cstddef>

namespace songdata {

// Bytes go through the SIMD paths this many at a time.
inline constexpr std::size_t scan_block_size = 32;

// Runs `scan_block(j)` over the 32-byte blocks of `size` bytes from 0 on; `scan_block` handles
// the block at j and returns the offset of the first byte it stops at, or scan_block_size. A
// last block that would run past the end overlaps the one before it instead, so every block is
// whole; callers make sure that an overlapped byte gives the same result twice. Returns where
// the scan stopped, or `size`. `size` must be at least scan_block_size.
template <typename ScanBlock>
std::size_t scan_blocks(std::size_t size, ScanBlock&& scan_block) {
  std::size_t j = 0;
  for (; j + scan_block_size <= size; j += scan_block_size) {
    if (const std::size_t stop = scan_block(j); stop < scan_block_size) return j + stop;
  }
  if (j == size) return j;
  const std::size_t last = size - scan_block_size;
  return last + scan_block(last);
}

}  // namespace songdata
