#include "eval/evaluate.h"

#include "eval/endgame.h"

void StartSearchEvaluation(MaterialEvaluation& state, const Position& root) {
  TakePosition(state, root);
  state.nullMoveAllowed = true;
  state.endgameRecognizedAtRoot = false;
  // Every difference is 0 on this run: only its flags are wanted.
  const MaterialSums noSums{};
  RecognizeEndgame(root, noSums.bySide, state, true);
}

int Evaluate(const Position& pos, MaterialEvaluation& state) {
  const int side = pos.sideToMove;
  const int material = state.sums.bySide[side] - state.sums.bySide[Opponent(side)];
  if (EvaluatesBeforeMaking(state)) return material;

  // Only a root run of the recogniser may set the root flag.
  const int verdict = RecognizeEndgame(pos, state.sums.bySide, state, false);
  return verdict != NoVerdict ? verdict : material;
}
