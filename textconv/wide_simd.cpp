#include "textconv/wide_simd.hpp"

#if defined(SONGTITLES_WIDE_SIMD)

namespace textconv::detail {

bool wide_simd_available() noexcept {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("popcnt");
  }();
  return available;
}

}  // namespace textconv::detail

#endif
