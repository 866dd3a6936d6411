#include "textconv/wide_simd.hpp"

#if defined(SONGTITLES_WIDE_SIMD)

namespace textconv::detail {

// Learned while the program starts. A conversion that ran before would find false and take the
// SSE2 paths, which give the same output.
const bool wide_simd_present = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}();

}  // namespace textconv::detail

#endif
