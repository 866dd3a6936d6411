// The AVX2 paths, chosen at run time: the build targets every x86-64 machine, and most of them
// have AVX2. Made from the one SIMD switch (simd.hpp), so the scalar build has none of them.
#pragma once

#include "textconv/simd.hpp"

#if defined(SONGTITLES_WIDE_SIMD)
// Marks a function that runs only where wide_simd_available() said so.
#define SONGTITLES_WIDE_TARGET [[gnu::target("avx2,bmi,popcnt")]]
#include <immintrin.h>

namespace textconv::detail {

extern const bool wide_simd_present;

// True when this machine has what the AVX2 paths use: one load, as a row asks it several times.
inline bool wide_simd_available() noexcept {
  return wide_simd_present;
}

}  // namespace textconv::detail
#endif
