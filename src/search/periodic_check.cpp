// Node counting's other half: the check that runs every so many nodes, and
// the way out of the tree.

#include <csetjmp>

#include "search/engine.h"
#include "search/helpers.h"
#include "search/manager.h"
#include "search/stop_rules.h"
#include "search/worker.h"

namespace {

// Seconds between two progress lines.
constexpr double ProgressInterval = 1.0;

// The main worker's check: progress, input, switches, stop rules.
void ManagerCheck(SearchManager& manager, Worker& worker) {
  PublishNodes(worker);
  UpdateSearchStats(manager);
  if (manager.time.elapsed >= manager.lastProgressTime + ProgressInterval) {
    manager.lastProgressTime = manager.time.elapsed;
    ReportStatistics(manager, ReportKind::Progress);
  }
  Engine& engine = *manager.engine;
  manager.pollInput(engine);
  // A command read by the poll may have changed a switch.
  ReadSwitches(worker, engine.switches);
  ApplyPeriodicStopRules(manager);
  if (MustStop(manager.status)) AbandonSearch(manager, worker);
}

}  // namespace

void PeriodicCheck(Worker& worker) {
  if (worker.manager != nullptr)
    ManagerCheck(*worker.manager, worker);
  else
    HelperCheck(worker);
}

void AbandonSearch(SearchManager& manager, Worker& worker) {
  const bool inEasyMoveTest = manager.status.stage == SearchStage::EasyMoveTest;
  std::longjmp(inEasyMoveTest ? manager.easyMoveResume : worker.iterationsResume, 1);
}
