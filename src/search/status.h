#pragma once

// Where a search stands, in one record, and every change of it. The engine
// holds the record; the driver, the stop rules and the commands that arrive
// during a search ("ponderhit", "stop") change it only through these calls.

#include "search/limits.h"

enum class SearchStage {
  Idle,          // no search runs
  Starting,      // the early answers, the root prepared
  EasyMoveTest,  // the light searches before the first iteration
  Iterations,    // from the start of iteration 1 on
};

struct SearchStatus {
  SearchStage stage = SearchStage::Idle;
  // Pondering or analysing until "ponderhit" turns pondering into thinking:
  // while it is not Thinking, the answer waits for "ponderhit" or "stop".
  SearchMode mode = SearchMode::Thinking;
  // Decided stops are printed but not acted on ("stop" still ends the
  // search). Held only while pondering or analysing, until "ponderhit", a
  // mate or a single move releases them.
  bool stopsHeld = false;
  bool stopRequested = false;  // "stop" arrived, or the input ended while waiting
  bool stopDecided = false;    // a stop rule fired and printed its line
  bool easyMove = false;       // the easy-move test found one clearly best move
  // The last principal variation of this iteration scored 20 or more below
  // the previous iteration's score.
  bool scoreDropped = false;
  // scoreDropped at the end of the previous iteration; kept from one search
  // to the next until the second iteration ends.
  bool scoreDroppedBefore = false;
};

inline bool IsSearching(const SearchStatus& status) { return status.stage != SearchStage::Idle; }
inline bool IsAnswerHeld(const SearchStatus& status) { return status.mode != SearchMode::Thinking; }
// Whether the search must end now: "stop", or a decided stop that is not held.
inline bool MustStop(const SearchStatus& status) {
  return status.stopRequested || (status.stopDecided && !status.stopsHeld);
}

// A search begins in the mode "go" asked for, with nothing decided.
void BeginSearch(SearchStatus& status, SearchMode mode);
void EnterStage(SearchStatus& status, SearchStage stage);
void EndSearch(SearchStatus& status);

// "ponderhit": the search's own reasons to stop count from now on; a
// pondering search answers as soon as it ends.
void OnPonderHit(SearchStatus& status);
// "stop" (also when no search runs: the next "go" clears it).
void OnStop(SearchStatus& status);
// A mate or a single move: the search ends as soon as it decides to, even
// while pondering or analysing (the answer may still wait).
void ReleaseStops(SearchStatus& status);
// A stop rule fired; the caller prints its line.
void OnStopDecided(SearchStatus& status);
// A new best root move is coming: what was decided about the old one no
// longer holds.
void OnNewBestMove(SearchStatus& status);
// The easy-move test's finding.
void OnEasyMove(SearchStatus& status, bool easy);
// A principal variation of this iteration fell 20 or more below the previous
// iteration's score (which also cancels a decided stop and an easy move), or
// did not.
void OnScoreDropped(SearchStatus& status, bool dropped);
void OnIterationStart(SearchStatus& status);
// The score of the finished iteration becomes the previous one's, from the
// second iteration on and with the `usebad` switch.
void OnIterationScoreKept(SearchStatus& status);
