// The kernels with AVX2: sixteen values a register, so one view's
// accumulator fits the sixteen registers. The helpers are always inlined: a
// 256-bit value passed or spilled on the stack of a Windows build may land
// where it is not aligned.

#include <immintrin.h>

#include "eval/network/kernels_x86.h"
#include "eval/network/layout.h"

// Enables AVX2 for single functions, so the rest of the program needs no such flag; these may run
// only after the processor check.
#define ZELKA_AVX2 __attribute__((target("avx2")))
#define ZELKA_AVX2_INLINE ZELKA_AVX2 inline __attribute__((always_inline))

namespace {

// NetworkHidden must be a multiple of this, or the last step of each loop would run past the rows.
constexpr int Lanes = 16;

ZELKA_AVX2_INLINE __m256i Load(const std::int16_t* at) {
  // The unaligned form accepts any address, so the weight rows need no 32-byte alignment.
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
ZELKA_AVX2_INLINE void Store(std::int16_t* at, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
}

ZELKA_AVX2 void MoveRows(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub) {
  for (int i = 0; i < NetworkHidden; i += Lanes)
    Store(to + i, _mm256_sub_epi16(_mm256_add_epi16(Load(from + i), Load(add + i)), Load(sub + i)));
}

ZELKA_AVX2 void CaptureRows(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub,
                        const std::int16_t* taken) {
  for (int i = 0; i < NetworkHidden; i += Lanes) {
    const __m256i added = _mm256_add_epi16(Load(from + i), Load(add + i));
    Store(to + i, _mm256_sub_epi16(_mm256_sub_epi16(added, Load(sub + i)), Load(taken + i)));
  }
}

ZELKA_AVX2_INLINE __m256i HalfSum(__m256i sum, const std::int16_t* values, const std::int16_t* weights) {
  const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi16(InputQuantum);
  for (int i = 0; i < NetworkHidden; i += Lanes) {
    const __m256i clamped = _mm256_min_epi16(_mm256_max_epi16(Load(values + i), zero), top);
    // Multiplies sixteen pairs and adds neighbouring products, giving eight int32 lanes that join
    // the running sum.
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(clamped, Load(weights + i)));
  }
  return sum;
}

ZELKA_AVX2 std::int32_t OutputSum(const std::int16_t* us, const std::int16_t* them, const std::int16_t* weights) {
  // The first half's lanes feed the second call, so only one horizontal sum is needed.
  const __m256i sum = HalfSum(HalfSum(_mm256_setzero_si256(), us, weights), them, weights + NetworkHidden);
  // Folds eight lanes to four, then two, then one. Lanes 1, 2, 3, 4 plus their swapped halves give
  // 4, 6, 4, 6; adding swapped neighbours puts 10 in every lane.
  __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  half = _mm_add_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
  half = _mm_add_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(half);
}

}  // namespace

const NetworkKernels Avx2Kernels{"avx2", MoveRows, CaptureRows, OutputSum};
