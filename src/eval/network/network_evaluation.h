#pragma once

// The network evaluation as the search sees it (the SearchEvaluation of
// eval/evaluation.h): one accumulator a ply of the line the worker is on,
// the root's computed from scratch, each child's made from its parent's by
// the move and dropped when the move is taken back. A null move changes no
// piece and leaves the line where it is.

#include "board/position.h"
#include "board/score.h"
#include "eval/network/accumulator.h"
#include "eval/network/kernels.h"
#include "eval/network/network_file.h"

struct NetworkEvaluation {
  // Taking a move back drops its accumulator: nothing to hand back.
  struct Undo {};

  // The engine's network, which stays the same while a search runs.
  const NetworkWeights* weights = nullptr;
  const NetworkKernels* kernels = &ChosenKernels();
  int ply = 0;  // the accumulator of the worker's position
  // Decided at the root of every search, as the classic evaluation decides it.
  bool nullMoveAllowed = true;
  Accumulator line[MaxPly + 1];
};

inline void TakePosition(NetworkEvaluation& state, const Position& pos) {
  state.ply = 0;
  RefreshAccumulator(*state.weights, pos, state.line[0]);
}
// The root's accumulator, and whether the search may pass: where the classic
// evaluation's endgame rules find an ending in which a pass may be the
// better move, so does the network's search.
void StartSearchEvaluation(NetworkEvaluation& state, const Position& root);

inline void MoveEvaluation(NetworkEvaluation& state, const Position& pos, Move move, NetworkEvaluation::Undo&) {
  const int from = FromSquare(move), to = ToSquare(move);
  UpdateAccumulator(*state.kernels, *state.weights, state.line[state.ply], state.line[state.ply + 1], pos.board[from],
                    from, to, pos.board[to]);
  ++state.ply;
}
inline void UnmoveEvaluation(NetworkEvaluation& state, const NetworkEvaluation::Undo&) { --state.ply; }

inline int Evaluate(const Position& pos, NetworkEvaluation& state) {
  return NetworkOutput(*state.kernels, *state.weights, state.line[state.ply], static_cast<int>(pos.sideToMove));
}

// The reply's accumulator is made aside, so the board's move is saved.
inline bool EvaluatesBeforeMaking(const NetworkEvaluation&) { return true; }
int EvaluateAfterMove(const NetworkEvaluation& state, const Position& pos, int from, int to, int capturedSlot);

inline bool AllowsNullMove(const NetworkEvaluation& state) { return state.nullMoveAllowed; }

// The network's score of `pos` for its side to move, from nothing but the
// weights: for a position outside any search ("score").
int EvaluateAfresh(const NetworkWeights& weights, const Position& pos);
