// What the processor this runs on can do beyond what the build assumes, asked once a run.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#define QM_HAVE_AVX2_FORMS 1
// Whether the processor runs AVX2 instructions (the 32-byte steps' forms).
inline bool qmProcessorHasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#else
inline bool qmProcessorHasAvx2() { return false; }
#endif
