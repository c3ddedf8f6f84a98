/*
 * Fills the root accumulator for a search, and scores a move not yet made, or a position with no
 * search state, through an accumulator on the stack.
 */
#include "eval/network/network_evaluation.h"

#include "eval/evaluate.h"

void StartSearchEvaluation(NetworkEvaluation& state, const Position& root) {
  TakePosition(state, root);
  MaterialEvaluation material;
  StartSearchEvaluation(material, root);
  state.nullMoveAllowed = material.nullMoveAllowed;
}

// `pos` is still the position before the move, so the score is for the opponent of its side to
// move.
int EvaluateAfterMove(const NetworkEvaluation& state, const Position& pos, int from, int to, int capturedSlot) {
  Accumulator after;
  UpdateAccumulator(*state.kernels, *state.weights, state.line[state.ply], after, pos.board[from], from, to,
                    capturedSlot);
  return NetworkOutput(*state.kernels, *state.weights, after, Opponent(static_cast<int>(pos.sideToMove)));
}

int EvaluateAfresh(const NetworkWeights& weights, const Position& pos) {
  Accumulator accumulator;
  RefreshAccumulator(weights, pos, accumulator);
  return NetworkOutput(ChosenKernels(), weights, accumulator, static_cast<int>(pos.sideToMove));
}
