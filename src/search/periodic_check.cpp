// Node counting's other half: the check that runs every so many nodes, and
// the way out of the tree.

#include <csetjmp>

#include "search/engine.h"
#include "search/stop_rules.h"
#include "search/worker.h"

namespace {

constexpr double StatsWarmUp = 1.0;  // seconds before nodes per second is computed

// Seconds between two progress lines.
constexpr double ProgressInterval = 1.0;

}  // namespace

void UpdateSearchStats(Worker& worker) {
  worker.elapsed = ClockElapsed(worker.stopwatch);
  worker.nps = worker.elapsed >= StatsWarmUp ? double(SearchNodes(*worker.engine)) / worker.elapsed : 0.0;
  worker.cpuLoad = CpuLoad(worker.stopwatch);
}

void PeriodicCheck(Worker& worker) {
  if (!IsMainWorker(worker)) {
    HelperCheck(worker);
    return;
  }
  Engine& engine = *worker.engine;
  UpdateSearchStats(worker);
  if (worker.elapsed >= worker.lastProgressTime + ProgressInterval) {
    worker.lastProgressTime = worker.elapsed;
    ReportStatistics(worker, ReportKind::Progress);
  }
  engine.pollInput(engine);
  // A command read by the poll may have changed a switch.
  ReadSwitches(worker);
  ApplyPeriodicStopRules(worker);
  if (MustStop(engine.status)) AbandonSearch(worker);
}

void AbandonSearch(Worker& worker) {
  // Only the main worker runs the easy-move test; the status is its thread's.
  const bool inEasyMoveTest = IsMainWorker(worker) && worker.engine->status.stage == SearchStage::EasyMoveTest;
  std::longjmp(inEasyMoveTest ? worker.easyMoveResume : worker.iterationsResume, 1);
}
