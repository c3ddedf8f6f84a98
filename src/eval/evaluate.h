#pragma once

// The material evaluation: the difference of the two material sums from the
// side to move's point of view, optionally refined by the endgame recogniser
// (the `useendgame` switch). The search reaches it through eval/evaluation.h.

#include "board/position.h"
#include "eval/material.h"

// What the evaluation of one search reads and writes. Each search worker
// owns one: the sums follow the worker's position, and the recogniser writes
// its flags from inside the tree.
struct MaterialEvaluation {
  using Undo = MaterialUndo;

  bool useEndgame = false;  // the `useendgame` switch, as the search last read it
  // Set true at the start of every search; cleared by the recogniser. The
  // search tries null moves only while it is true.
  bool nullMoveAllowed = true;
  // Set when the recogniser, run on the root, fires a rule that makes the
  // rest of the search leave it out.
  bool endgameRecognizedAtRoot = false;
  MaterialSums sums{};
};

// The sums of `pos`, computed from scratch; the flags are left as they are.
inline void TakePosition(MaterialEvaluation& state, const Position& pos) { state.sums = MaterialSumsOf(pos); }
// A search starts on `root`: the sums, both flags reset, then the
// recogniser's run on the root for its flags alone.
void StartSearchEvaluation(MaterialEvaluation& state, const Position& root);

inline void MoveEvaluation(MaterialEvaluation& state, const Position& pos, Move move, MaterialUndo& undo) {
  MoveMaterial(state.sums, pos, move, undo);
}
inline void UnmoveEvaluation(MaterialEvaluation& state, const MaterialUndo& undo) { UnmoveMaterial(state.sums, undo); }

int Evaluate(const Position& pos, MaterialEvaluation& state);

// Whether Evaluate is the material difference alone (the recogniser is off,
// or left out for the rest of the search), which EvaluateAfterMove finds
// without the move being made.
inline bool EvaluatesBeforeMaking(const MaterialEvaluation& state) {
  return !state.useEndgame || state.endgameRecognizedAtRoot;
}
inline int EvaluateAfterMove(const MaterialEvaluation& state, const Position& pos, int from, int to, int capturedSlot) {
  return MaterialAfterMove(state.sums, pos, from, to, capturedSlot);
}

inline bool AllowsNullMove(const MaterialEvaluation& state) { return state.nullMoveAllowed; }
