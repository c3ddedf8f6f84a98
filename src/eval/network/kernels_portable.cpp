// The kernels in plain C++. The sums are those of the vector sets: int16
// values wrap on conversion, and the output's products are added modulo
// 2^32, as the vector instructions add them.

#include <algorithm>

#include "eval/network/kernels.h"
#include "eval/network/layout.h"

namespace {

void MoveRows(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub) {
  for (int i = 0; i < NetworkHidden; ++i) to[i] = static_cast<std::int16_t>(from[i] + add[i] - sub[i]);
}

void CaptureRows(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub,
             const std::int16_t* taken) {
  for (int i = 0; i < NetworkHidden; ++i) to[i] = static_cast<std::int16_t>(from[i] + add[i] - sub[i] - taken[i]);
}

std::uint32_t HalfSum(const std::int16_t* values, const std::int16_t* weights) {
  std::uint32_t sum = 0;
  for (int i = 0; i < NetworkHidden; ++i) {
    const int clamped = std::clamp<int>(values[i], 0, InputQuantum);
    sum += static_cast<std::uint32_t>(clamped) * static_cast<std::uint32_t>(weights[i]);
  }
  return sum;
}

std::int32_t OutputSum(const std::int16_t* us, const std::int16_t* them, const std::int16_t* weights) {
  return static_cast<std::int32_t>(HalfSum(us, weights) + HalfSum(them, weights + NetworkHidden));
}

}  // namespace

const NetworkKernels PortableKernels{"portable", MoveRows, CaptureRows, OutputSum};
