#include "search/stop_rules.h"

#include "board/score.h"
#include "search/engine.h"
#include "search/helpers.h"
#include "search/root.h"
#include "search/status.h"
#include "timing/time_manager.h"

namespace {

bool NodeLimitReached(const SearchManager& manager) {
  const SearchLimits& limits = manager.limits;
  return limits.nodeLimited && SearchNodes(*manager.engine) >= limits.nodeLimit;
}

// After an iteration: does any root move but the best one escape mate? If
// none does, either stop or search the best move alone from now on. Off for
// a search that began pondering, also once "ponderhit" has come.
void ApplyOnlyMoveRule(SearchManager& manager, Worker& worker, int depth) {
  const SearchSwitches& switches = worker.switches;
  if (worker.rootMoves.count <= 1 || manager.limits.mode == SearchMode::Pondering || !switches.checksearch) return;
  if (OnlyMoveTest(worker, depth) > -MateThreshold) return;
  if (switches.checksearchstop && depth >= switches.searchdepthmin) {
    ReleaseStops(manager.status);
    DecideStop(manager, Notice::StopForOnlyOneNotMatedMove);
  } else {
    worker.rootMoves.count = 1;
    ReportNotice(manager, Notice::OnlyOneNotMatedMoveKept);
  }
}

}  // namespace

void DecideStop(SearchManager& manager, Notice notice) {
  OnStopDecided(manager.status);
  ReportNotice(manager, notice);
}

void ApplyIterationStopRules(SearchManager& manager, Worker& worker, int depth) {
  const SearchLimits& limits = manager.limits;
  const TimeManager& time = manager.time;
  if (limits.depthLimited && depth >= limits.depthLimit) DecideStop(manager, Notice::StopForDepthLimit);
  if (NodeLimitReached(manager)) DecideStop(manager, Notice::StopForNodeLimit);
  if (TargetReachedAfterIteration(time)) DecideStop(manager, Notice::StopForTimeLimit1);
  if (worker.bestScore <= -MateThreshold || worker.bestScore >= MateThreshold) {
    ReleaseStops(manager.status);
    DecideStop(manager, Notice::StopForMate);
  }
  ApplyOnlyMoveRule(manager, worker, depth);
  if (EasyMoveStops(time, worker.switches.useeasy)) DecideStop(manager, Notice::EasyMove);
  if (EarlyStopStops(time, worker.switches.useearly)) DecideStop(manager, Notice::EarlyStop);
}

void ApplyPeriodicTimeRules(SearchManager& manager) {
  // A stop already decided is not decided again: a search that waits for
  // "ponderhit" or "stop" would otherwise repeat the line at every check.
  if (manager.status.stopDecided) return;
  const PeriodicTimeStops stops = StopNow(manager.time);
  if (stops.maxTimeReached) DecideStop(manager, Notice::StopForTimeLimit2);
  if (stops.targetTimeReached) DecideStop(manager, Notice::StopForTimeLimit1);
}

void ApplyPeriodicStopRules(SearchManager& manager) {
  ApplyPeriodicTimeRules(manager);
  if (NodeLimitReached(manager) && !manager.status.stopDecided) DecideStop(manager, Notice::StopForNodeLimit);
  // In the strong style the answer is the deepest result of any thread, so
  // a helper that completed the depth asked for ends the search.
  const SearchLimits& limits = manager.limits;
  if (limits.style == SearchStyle::Strong && limits.depthLimited && !manager.status.stopDecided &&
      DeepestHelperDepth(*manager.engine) >= limits.depthLimit)
    DecideStop(manager, Notice::StopForDepthLimit);
}
