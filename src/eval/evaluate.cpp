#include "eval/evaluate.h"

#include "eval/endgame.h"

bool useendgame = false;
bool nullMoveAllowed = true;
bool endgameRecognizedAtRoot = false;

int Evaluate(const Position& pos, int /*alpha*/, int /*beta*/) {
  const int side = pos.sideToMove;
  const int material = pos.materialSum[side] - pos.materialSum[Opponent(side)];
  if (EvaluationIsMaterial()) return material;

  // Only a root run of the recogniser may set the root flag.
  bool ignoredRootFlag = false;
  const int verdict = RecognizeEndgame(pos, pos.materialSum, ignoredRootFlag);
  return verdict != NoVerdict ? verdict : material;
}
