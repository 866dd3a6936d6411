#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A broken property is a fault like a crash: aborting lets the fuzzer keep the input, and makes
// the replaying test fail.
inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}

}  // namespace fuzz
