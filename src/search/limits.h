#pragma once

// What "go" asks of the search. Filled by the go command, obeyed by the
// search driver and the time rules.

#include <cstdint>

#include "movegen/movelist.h"
#include "timing/clock.h"

// The time budget (timeLimited, targetTime, maxTime, clockMode) comes first.
struct SearchLimits : TimeBudget {
  bool depthLimited;
  int depthLimit;
  bool nodeLimited;    // "nodes": stop once about nodeLimit nodes are searched
  std::uint64_t nodeLimit;
  bool waitMode;       // ignore own reasons to stop until "ponderhit" ("stop" still ends it)
  bool goPonder;       // started with "ponder"
  bool analysis;       // started without any limit: no book, search until "stop"
  // Pondering or analysing: the answer, even one found at once or by a
  // mate, is printed only after "ponderhit" (when pondering) or "stop".
  bool answerHeld;
  bool searching;      // a search started by "go" is running
  const char* bookFile;  // the opening book's file name (option "BookFile")
  MoveList searchMoves;  // "searchmoves": the only root moves searched; none for all
};

extern SearchLimits searchLimits;
// Moves that "banmoves" keeps out of the root until the next "position".
extern MoveList bannedMoves;
// Set by "stop"; cleared by the next "go".
extern bool stopRequested;
