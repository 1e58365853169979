#pragma once

// Marks a hot pixel loop to be compiled twice, for AVX2 and for the baseline processor,
// the better one being picked when the program starts. AVX2 brings masked stores, with
// which a loop that writes only some of its pixels still vectorises. GCC on x86-64 only;
// elsewhere the loop is compiled once, as usual.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORVANE_VECTOR_CLONES
#endif
