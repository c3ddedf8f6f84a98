#pragma once

// The root search for several best moves (option "MultiPV"): each of the K
// best root moves comes out with its own exact score and variation. Every
// root move is searched; the first K with the full window, each later one
// only against the K-th best score so far, and again with the full window
// above it when it beats it. The lines are reported once the iteration is
// complete, best first; the best line alone is the search's best move, and
// the stop rules look at it alone.

#include "board/types.h"

// The most lines the option offers.
constexpr int MaxMultiPv = 128;

// One of the best root moves of an iteration, with its own variation.
struct RootLine {
  int score;
  Move variation[MaxPly];  // from the root move on, ended by NoMove
};

struct SearchManager;
struct Worker;

// One iteration at ply 0 over the main worker's root moves that finds the
// `lineCount` best (at least 2, at most the number of root moves) into the
// manager's root lines and reports them. A new best move is the worker's
// best move at once, with its line, as in the search for one line; a mate
// it finds ends the search only at the end of the iteration, so that every
// line is reported. Returns the best score.
int MultiPvRootSearch(SearchManager& manager, Worker& worker, int depth, int lineCount);
