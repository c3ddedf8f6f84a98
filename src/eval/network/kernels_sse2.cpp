// The kernels with SSE2: eight values a register.

#include <immintrin.h>

#include "eval/network/kernels_x86.h"
#include "eval/network/layout.h"

#define ZELKA_SSE2 __attribute__((target("sse2")))
#define ZELKA_SSE2_INLINE ZELKA_SSE2 inline __attribute__((always_inline))

namespace {

// The loops step by this and have no tail, so NetworkHidden must stay a multiple of it (256 / 8 =
// 32 steps), or the last load and store would run past the rows.
constexpr int Lanes = 8;

ZELKA_SSE2_INLINE __m128i Load(const std::int16_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
ZELKA_SSE2_INLINE void Store(std::int16_t* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// Lanes wrap modulo 2^16, so a sum that overflows on the way still comes out right when the final
// value fits an int16.
ZELKA_SSE2 void MoveRows(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub) {
  for (int i = 0; i < NetworkHidden; i += Lanes)
    Store(to + i, _mm_sub_epi16(_mm_add_epi16(Load(from + i), Load(add + i)), Load(sub + i)));
}

ZELKA_SSE2 void CaptureRows(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub,
                        const std::int16_t* taken) {
  for (int i = 0; i < NetworkHidden; i += Lanes) {
    const __m128i added = _mm_add_epi16(Load(from + i), Load(add + i));
    Store(to + i, _mm_sub_epi16(_mm_sub_epi16(added, Load(sub + i)), Load(taken + i)));
  }
}

ZELKA_SSE2_INLINE __m128i HalfSum(__m128i sum, const std::int16_t* values, const std::int16_t* weights) {
  const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(InputQuantum);
  for (int i = 0; i < NetworkHidden; i += Lanes) {
    // The clamp to 0..255 comes before madd, which multiplies by the weights and adds neighbouring
    // products into four 32-bit lanes; a pair reaches at most 2 * 255 * 32768 = 16,711,680 in
    // size.
    const __m128i clamped = _mm_min_epi16(_mm_max_epi16(Load(values + i), zero), top);
    sum = _mm_add_epi32(sum, _mm_madd_epi16(clamped, Load(weights + i)));
  }
  return sum;
}

ZELKA_SSE2 std::int32_t OutputSum(const std::int16_t* us, const std::int16_t* them, const std::int16_t* weights) {
  __m128i sum = HalfSum(_mm_setzero_si128(), us, weights);
  sum = HalfSum(sum, them, weights + NetworkHidden);
  // Folds lanes a, b, c, d into one: adding the swapped halves gives a + c and b + d, and adding
  // neighbours then leaves the total in lane 0. The output bias is not in it.
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(sum);
}

}  // namespace

const NetworkKernels Sse2Kernels{"sse2", MoveRows, CaptureRows, OutputSum};
