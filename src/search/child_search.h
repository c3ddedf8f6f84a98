#pragma once

// The one place where the style picks the search of the root's children:
// the root loops and their window are the same for both styles.

#include "search/alphabeta.h"
#include "search/child_move.h"
#include "search/strong_search.h"
#include "search/worker.h"

// A root child is made for the evaluation of the worker's style alone.
struct RootChildUndo {
  ChildUndo classic;
  StrongChildUndo strong;
};

inline void MakeRootChildMove(Worker& worker, Move move, RootChildUndo& undo) {
  if (worker.style == SearchStyle::Strong)
    MakeChildMove(worker, move, undo.strong);
  else
    MakeChildMove(worker, move, undo.classic);
}
inline void UnmakeRootChildMove(Worker& worker, Move move, const RootChildUndo& undo) {
  if (worker.style == SearchStyle::Strong)
    UnmakeChildMove(worker, move, undo.strong);
  else
    UnmakeChildMove(worker, move, undo.classic);
}

// A child of the root, its move made, searched from its own side.
inline int SearchRootChild(Worker& worker, int alpha, int beta, int depth) {
  if (worker.style == SearchStyle::Strong) return StrongSearch(worker, alpha, beta, depth, 1);
  return AlphaBeta(worker, alpha, beta, depth, 1, true);
}
