#pragma once

// What "go" asks of the search. Filled by the go command and handed to the
// search when it starts; obeyed by the search driver and the time rules.

#include <cstdint>
#include <string>

#include "movegen/movelist.h"
#include "search/style.h"
#include "timing/budget.h"

// The deepest iteration the search runs, and the deepest "go depth" it
// accepts (a depth beyond the last iteration lets the search run out).
constexpr int MaxIterationDepth = 63;
constexpr int MaxGoDepth = 64;

// How "go" asked for the search.
enum class SearchMode {
  Thinking,   // a move is wanted within the limits
  Pondering,  // "ponder": think on the opponent's time until "ponderhit" or "stop"
  Analysing,  // no limit at all: no book, search until "stop"
};

// The time budget (timeLimited, targetTime, maxTime, clockMode) comes first.
struct SearchLimits : TimeBudget {
  bool depthLimited;
  int depthLimit;
  bool nodeLimited;    // "nodes": stop once about nodeLimit nodes are searched
  std::uint64_t nodeLimit;
  SearchMode mode;
  // The opening book's file name (option "BookFile"), the search's own copy,
  // which a "setoption" during the search cannot change; empty for none.
  std::string bookFile;
  MoveList searchMoves;  // "searchmoves": the only root moves searched; none for all
  // Read by every worker as the search starts, so a "setoption Style" during
  // the search waits for the next one.
  SearchStyle style;
};
