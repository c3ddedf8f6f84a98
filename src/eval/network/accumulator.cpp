/*
 * Builds both views' hidden values from scratch and turns an accumulator into a score. Incremental
 * updates must agree with what the rebuild gives.
 */
#include "eval/network/accumulator.h"

#include <algorithm>
#include <cstring>

#include "board/score.h"

void RefreshAccumulator(const NetworkWeights& weights, const Position& pos, Accumulator& accumulator) {
  for (const int view : {Red, Black}) {
    std::int16_t* values = ViewOf(accumulator, view);
    std::memcpy(values, weights.inputBias, sizeof weights.inputBias);
    for (int slot = 0; slot < SlotCount; ++slot) {
      const int square = pos.slotSquare[slot];
      if (square == 0) continue;
      const std::int16_t* row = InputRow(weights, view, slot, square);
      // The cast wraps to int16 just as the kernels do, so a rebuild equals a chain of updates.
      for (int i = 0; i < NetworkHidden; ++i) values[i] = static_cast<std::int16_t>(values[i] + row[i]);
    }
  }
}

int NetworkOutput(const NetworkKernels& kernels, const NetworkWeights& weights, const Accumulator& accumulator,
                  int side) {
  const std::int32_t sum =
      kernels.output(ViewOf(accumulator, side), ViewOf(accumulator, Opponent(side)), weights.outputWeights);
  // Widened to 64 bits first, since the sum times OutputScale may not fit in 32. The division
  // truncates toward zero.
  const std::int64_t scaled =
      (std::int64_t{weights.outputBias} + sum) * OutputScale / (std::int64_t{InputQuantum} * OutputQuantum);
  // A static score is never read as a mate.
  return static_cast<int>(std::clamp<std::int64_t>(scaled, 1 - MateThreshold, MateThreshold - 1));
}
