/*
 * On x86-64 with GCC or Clang, clears the upper halves of the AVX registers when the CPU has AVX;
 * elsewhere it does nothing.
 */
#include "platform/qt/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QVR_HAS_VZEROUPPER 1
#endif

namespace platform {

#ifdef QVR_HAS_VZEROUPPER
namespace {

__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}

}  // namespace

void ClearUpperVectorState() {
    // The CPU is asked once per process.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif

}  // namespace platform
