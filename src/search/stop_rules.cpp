#include "search/stop_rules.h"

#include "board/score.h"
#include "search/report.h"
#include "search/engine.h"
#include "search/root.h"
#include "search/status.h"
#include "timing/clock.h"

namespace {

bool NodeLimitReached(const Worker& worker) {
  const SearchLimits& limits = worker.engine->limits;
  return limits.nodeLimited && SearchNodes(*worker.engine) >= limits.nodeLimit;
}

// After an iteration: does any root move but the best one escape mate? If
// none does, either stop or search the best move alone from now on.
void ApplyOnlyMoveRule(Worker& worker, int depth) {
  Engine& engine = *worker.engine;
  const SearchSwitches& switches = worker.switches;
  if (worker.rootMoves.count <= 1 || engine.limits.mode == SearchMode::Pondering || !switches.checksearch) return;
  if (OnlyMoveTest(worker, depth) > -MateThreshold) return;
  if (switches.checksearchstop && depth >= switches.searchdepthmin) {
    ReleaseStops(engine.status);
    DecideStop(worker, Notice::StopForOnlyOneNotMatedMove);
  } else {
    worker.rootMoves.count = 1;
    ReportNotice(engine, Notice::OnlyOneNotMatedMoveKept);
  }
}

}  // namespace

void DecideStop(Worker& worker, Notice notice) {
  OnStopDecided(worker.engine->status);
  ReportNotice(*worker.engine, notice);
}

void ApplyIterationStopRules(Worker& worker, int depth) {
  Engine& engine = *worker.engine;
  const SearchLimits& limits = engine.limits;
  const SearchStatus& status = engine.status;
  if (limits.depthLimited && depth >= limits.depthLimit) DecideStop(worker, Notice::StopForDepthLimit);
  if (NodeLimitReached(worker)) DecideStop(worker, Notice::StopForNodeLimit);
  if (IterationTimeRuleFires(limits, worker.elapsed, status.scoreDroppedBefore))
    DecideStop(worker, Notice::StopForTimeLimit1);
  if (worker.bestScore <= -MateThreshold || worker.bestScore >= MateThreshold) {
    ReleaseStops(engine.status);
    DecideStop(worker, Notice::StopForMate);
  }
  ApplyOnlyMoveRule(worker, depth);
  if (EasyMoveRuleFires(limits, worker.elapsed, status.easyMove, worker.switches.useeasy))
    DecideStop(worker, Notice::EasyMove);
  if (EarlyStopRuleFires(limits, worker.elapsed, status.scoreDroppedBefore, worker.switches.useearly))
    DecideStop(worker, Notice::EarlyStop);
}

void ApplyPeriodicTimeRules(Worker& worker) {
  const Engine& engine = *worker.engine;
  // A stop already decided is not decided again: a search that waits for
  // "ponderhit" or "stop" would otherwise repeat the line at every check.
  if (engine.status.stopDecided) return;
  const PeriodicTimeStops stops = PeriodicTimeRules(engine.limits, worker.elapsed,
                                                    engine.status.scoreDropped || engine.status.scoreDroppedBefore);
  if (stops.maxTimeReached) DecideStop(worker, Notice::StopForTimeLimit2);
  if (stops.targetTimeReached) DecideStop(worker, Notice::StopForTimeLimit1);
}

void ApplyPeriodicStopRules(Worker& worker) {
  ApplyPeriodicTimeRules(worker);
  if (NodeLimitReached(worker) && !worker.engine->status.stopDecided) DecideStop(worker, Notice::StopForNodeLimit);
}
