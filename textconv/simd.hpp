// The one switch for the SIMD paths: SSE2 where the compiler targets it, unless the build asks
// for the scalar code alone (SONGTITLES_NO_SIMD, set on the simd_switch target by the scalar
// build). Every SIMD path of the product tests SONGTITLES_SSE2, or SONGTITLES_WIDE_SIMD, made
// from it: the AVX2 paths of x86-64 (wide_simd.hpp), chosen at run time.
#pragma once

#if defined(__SSE2__) && !defined(SONGTITLES_NO_SIMD)
#define SONGTITLES_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#define SONGTITLES_WIDE_SIMD 1
#endif
#endif
