#pragma once

// Static evaluation: the difference of the two incrementally kept material
// sums, from the side to move's point of view, optionally refined by the
// endgame recogniser (the `useendgame` switch).

#include "board/position.h"

// What the evaluation of one search reads and writes. Each search worker
// owns one: the recogniser writes its flags from inside the tree.
struct EvaluationState {
  bool useEndgame = false;  // the `useendgame` switch, as the search last read it
  // Set true at the start of every search; cleared by the recogniser. The
  // search tries null moves only while it is true.
  bool nullMoveAllowed = true;
  // Set when the recogniser, run on the root, fires a rule that makes the
  // rest of the search leave it out.
  bool endgameRecognizedAtRoot = false;
};

// Whether Evaluate is the material difference alone: the recogniser is off,
// or left out for the rest of the search.
inline bool EvaluationIsMaterial(const EvaluationState& state) {
  return !state.useEndgame || state.endgameRecognizedAtRoot;
}

int Evaluate(const Position& pos, EvaluationState& state);
