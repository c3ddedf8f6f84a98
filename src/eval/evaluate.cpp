#include "eval/evaluate.h"

#include "eval/endgame.h"

int Evaluate(const Position& pos, EvaluationState& state) {
  const int side = pos.sideToMove;
  const int material = pos.materialSum[side] - pos.materialSum[Opponent(side)];
  if (EvaluationIsMaterial(state)) return material;

  // Only a root run of the recogniser may set the root flag.
  const int verdict = RecognizeEndgame(pos, pos.materialSum, state, false);
  return verdict != NoVerdict ? verdict : material;
}
