#include "search/stop_rules.h"

#include "board/score.h"
#include "platform/output.h"
#include "search/engine.h"
#include "search/root.h"
#include "search/status.h"
#include "timing/clock.h"

namespace {

bool NodeLimitReached(const Worker& worker) {
  const SearchLimits& limits = worker.engine->limits;
  return limits.nodeLimited && worker.nodes >= limits.nodeLimit;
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
    DecideStop(worker, "stop for only one not mated move");
  } else {
    worker.rootMoves.count = 1;
    WriteLine("find only one note mated move and pruning other move");
  }
}

}  // namespace

void DecideStop(Worker& worker, const char* line) {
  OnStopDecided(worker.engine->status);
  WriteLine("%s", line);
}

void ApplyIterationStopRules(Worker& worker, int depth) {
  Engine& engine = *worker.engine;
  const SearchLimits& limits = engine.limits;
  const SearchStatus& status = engine.status;
  if (limits.depthLimited && depth >= limits.depthLimit) DecideStop(worker, "stop for depth limit");
  if (NodeLimitReached(worker)) DecideStop(worker, "stop for node limit");
  if (IterationTimeRuleFires(limits, worker.elapsed, status.scoreDroppedBefore))
    DecideStop(worker, "stop for time limit 1");
  if (worker.bestScore <= -MateThreshold || worker.bestScore >= MateThreshold) {
    ReleaseStops(engine.status);
    DecideStop(worker, "stop for get mate move");
  }
  ApplyOnlyMoveRule(worker, depth);
  if (EasyMoveRuleFires(limits, worker.elapsed, status.easyMove, worker.switches.useeasy))
    DecideStop(worker, "find easy");
  if (EarlyStopRuleFires(limits, worker.elapsed, status.scoreDroppedBefore, worker.switches.useearly))
    DecideStop(worker, "find early");
}

void ApplyPeriodicTimeRules(Worker& worker) {
  const Engine& engine = *worker.engine;
  // A stop already decided is not decided again: a search that waits for
  // "ponderhit" or "stop" would otherwise repeat the line at every check.
  if (engine.status.stopDecided) return;
  const PeriodicTimeStops stops = PeriodicTimeRules(engine.limits, worker.elapsed,
                                                    engine.status.scoreDropped || engine.status.scoreDroppedBefore);
  if (stops.maxTimeReached) DecideStop(worker, "stop for time limit 2");
  if (stops.targetTimeReached) DecideStop(worker, "stop for time limit 1");
}

void ApplyPeriodicStopRules(Worker& worker) {
  ApplyPeriodicTimeRules(worker);
  if (NodeLimitReached(worker) && !worker.engine->status.stopDecided) DecideStop(worker, "stop for node limit");
}
