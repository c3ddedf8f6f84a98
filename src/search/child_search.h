#pragma once

// The one place where the style picks the search of the root's children:
// the root loops and their window are the same for both styles.

#include "search/alphabeta.h"
#include "search/strong_search.h"
#include "search/worker.h"

// A child of the root, its move made, searched from its own side.
inline int SearchRootChild(Worker& worker, int alpha, int beta, int depth) {
  if (worker.style == SearchStyle::Strong) return StrongSearch(worker, alpha, beta, depth, 1);
  return AlphaBeta(worker, alpha, beta, depth, 1, true);
}
