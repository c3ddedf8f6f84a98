#pragma once

// Adam's step on a run of parameters: each parameter's first and second
// moments of its gradient, bias-corrected for the step count, and the
// parameter kept within +-bound afterwards (the range its integer can hold).

#include <cstddef>
#include <cstdint>

constexpr float AdamBeta1 = 0.9f;
constexpr float AdamBeta2 = 0.999f;
constexpr float AdamEpsilon = 1e-8f;

// `step` counts from 1.
void AdamStep(float* parameters, float* firstMoment, float* secondMoment, const float* gradient, std::size_t count,
              float rate, std::uint64_t step, float bound);
