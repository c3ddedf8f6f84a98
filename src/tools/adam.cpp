/*
 * Updates the caller's arrays in place, one parameter at a time; both moment arrays must persist
 * between calls as the step count rises.
 */
#include "tools/adam.h"

#include <algorithm>
#include <cmath>

void AdamStep(float* parameters, float* firstMoment, float* secondMoment, const float* gradient, std::size_t count,
              float rate, std::uint64_t step, float bound) {
  const double exponent = static_cast<double>(step);
  // Both bias corrections fold into the rate: from zero moments, step 1 moves a parameter by about
  // `rate`; step 0 would divide 0 by 0.
  const auto correctedRate =
      static_cast<float>(rate * std::sqrt(1.0 - std::pow(AdamBeta2, exponent)) / (1.0 - std::pow(AdamBeta1, exponent)));
  for (std::size_t i = 0; i < count; ++i) {
    firstMoment[i] = AdamBeta1 * firstMoment[i] + (1 - AdamBeta1) * gradient[i];
    secondMoment[i] = AdamBeta2 * secondMoment[i] + (1 - AdamBeta2) * gradient[i] * gradient[i];
    const float updated = parameters[i] - correctedRate * firstMoment[i] / (std::sqrt(secondMoment[i]) + AdamEpsilon);
    // Only the parameter is clamped; its moments carry on unbounded.
    parameters[i] = std::clamp(updated, -bound, bound);
  }
}
