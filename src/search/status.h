#pragma once

// Where a search stands, in one record, and every change of it. The search
// manager holds the record; the driver, the stop rules and the commands that
// arrive during a search ("ponderhit", "stop") change it only through these
// calls. How "go" asked for the search is the limits' (`SearchLimits::mode`);
// what the time manager found is its own.

#include "search/limits.h"

enum class SearchStage {
  Idle,          // no search runs
  Starting,      // the early answers, the root prepared
  EasyMoveTest,  // the light searches before the first iteration
  Iterations,    // from the start of iteration 1 on
};

struct SearchStatus {
  SearchStage stage = SearchStage::Idle;
  // "ponderhit" arrived during this search: a pondering search answers as
  // soon as it ends (IsAnswerHeld, search/manager.h).
  bool ponderHit = false;
  // Decided stops are printed but not acted on ("stop" still ends the
  // search). Held only while pondering or analysing, until "ponderhit", a
  // mate or a single move releases them.
  bool stopsHeld = false;
  bool stopRequested = false;  // "stop" arrived, or the input ended while waiting
  bool stopDecided = false;    // a stop rule fired and printed its line
};

inline bool IsSearching(const SearchStatus& status) { return status.stage != SearchStage::Idle; }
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
// A new best root move, or a falling score: the stop decided no longer holds.
void CancelDecidedStop(SearchStatus& status);
