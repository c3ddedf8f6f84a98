#include "search/status.h"

void BeginSearch(SearchStatus& status, SearchMode mode) {
  status.stage = SearchStage::Starting;
  status.mode = mode;
  status.stopsHeld = mode != SearchMode::Thinking;
  status.stopRequested = false;
  status.stopDecided = false;
  status.easyMove = false;
}

void EnterStage(SearchStatus& status, SearchStage stage) { status.stage = stage; }

void EndSearch(SearchStatus& status) { status.stage = SearchStage::Idle; }

void OnPonderHit(SearchStatus& status) {
  if (!IsSearching(status)) return;
  status.stopsHeld = false;
  if (status.mode == SearchMode::Pondering) status.mode = SearchMode::Thinking;
}

void OnStop(SearchStatus& status) { status.stopRequested = true; }

void ReleaseStops(SearchStatus& status) { status.stopsHeld = false; }

void OnStopDecided(SearchStatus& status) { status.stopDecided = true; }

void OnNewBestMove(SearchStatus& status) {
  status.easyMove = false;
  status.stopDecided = false;
}

void OnEasyMove(SearchStatus& status, bool easy) { status.easyMove = easy; }

void OnScoreDropped(SearchStatus& status, bool dropped) {
  status.scoreDropped = dropped;
  if (!dropped) return;
  status.easyMove = false;
  status.stopDecided = false;
}

void OnIterationStart(SearchStatus& status) {
  status.scoreDropped = false;
  status.stage = SearchStage::Iterations;
}

void OnIterationScoreKept(SearchStatus& status) {
  status.scoreDroppedBefore = status.scoreDropped;
  status.scoreDropped = false;
}
