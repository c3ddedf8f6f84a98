#pragma once

// The hidden layer's values before the clamp, for each side's view: the
// input bias plus the input weights' rows of the view's active inputs (one a
// piece). A move changes a few rows of each view, so the search keeps one
// accumulator a ply and makes each from its parent's.

#include <cstdint>

#include "board/position.h"
#include "eval/network/kernels.h"
#include "eval/network/network_file.h"

struct Accumulator {
  alignas(32) std::int16_t byView[2][NetworkHidden];  // red's view, then black's
};

inline std::int16_t* ViewOf(Accumulator& accumulator, int side) { return accumulator.byView[side - Red]; }
inline const std::int16_t* ViewOf(const Accumulator& accumulator, int side) { return accumulator.byView[side - Red]; }

// The input weights' row of the piece in `slot` on `square`, in `view`'s view.
inline const std::int16_t* InputRow(const NetworkWeights& weights, int view, int slot, int square) {
  return weights.inputWeights + NetworkInput(view, SlotSide(slot), SlotType(slot), square) * NetworkHidden;
}

// Both views computed from scratch.
void RefreshAccumulator(const NetworkWeights& weights, const Position& pos, Accumulator& accumulator);

// `after` made from `before` for the move from `from` to `to` of the piece
// in `movingSlot`, taking the piece in `capturedSlot` (0 for none).
inline void UpdateAccumulator(const NetworkKernels& kernels, const NetworkWeights& weights, const Accumulator& before,
                              Accumulator& after, int movingSlot, int from, int to, int capturedSlot) {
  for (const int view : {Red, Black}) {
    const std::int16_t* add = InputRow(weights, view, movingSlot, to);
    const std::int16_t* sub = InputRow(weights, view, movingSlot, from);
    if (capturedSlot)
      kernels.capture(ViewOf(before, view), ViewOf(after, view), add, sub, InputRow(weights, view, capturedSlot, to));
    else
      kernels.move(ViewOf(before, view), ViewOf(after, view), add, sub);
  }
}

// The network's score of the accumulator for `side` to move, in the engine's
// units and short of every mate score.
int NetworkOutput(const NetworkKernels& kernels, const NetworkWeights& weights, const Accumulator& accumulator,
                  int side);
