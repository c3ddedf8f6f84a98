/*
 * Plain writes to the caller's record, which act on the search only when it next reads them, as
 * through MustStop.
 */
#include "search/status.h"

void BeginSearch(SearchStatus& status, SearchMode mode) {
  status.stage = SearchStage::Starting;
  status.ponderHit = false;
  status.stopsHeld = mode != SearchMode::Thinking;
  status.stopRequested = false;
  status.stopDecided = false;
}

void EnterStage(SearchStatus& status, SearchStage stage) { status.stage = stage; }

void EndSearch(SearchStatus& status) { status.stage = SearchStage::Idle; }

void OnPonderHit(SearchStatus& status) {
  if (!IsSearching(status)) return;
  // If a stop was decided while held, MustStop turns true here without any rule firing again.
  status.stopsHeld = false;
  status.ponderHit = true;
}

void OnStop(SearchStatus& status) { status.stopRequested = true; }

void ReleaseStops(SearchStatus& status) { status.stopsHeld = false; }

void OnStopDecided(SearchStatus& status) { status.stopDecided = true; }

// Leaves stopRequested alone, so a "stop" already received still ends the search.
void CancelDecidedStop(SearchStatus& status) { status.stopDecided = false; }
