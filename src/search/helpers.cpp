#include "search/helpers.h"

#include <csetjmp>
#include <iterator>

#include "board/score.h"
#include "platform/thread.h"
#include "search/driver.h"
#include "search/engine.h"
#include "search/root.h"

namespace {

// Helper i (from 1) takes row (i - 1) mod 12: in the depths counted from
// its phase, it searches blocks of `size` depths and skips as many after
// each. The first two search every other depth, the next four two of every
// four, and so on, so that at any time the helpers spread over the depths
// around the main worker's.
struct SkipPattern {
  int size;
  int phase;
};
constexpr SkipPattern SkipPatterns[] = {
    {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5},
};

void PublishNodes(Worker& worker) { worker.publishedNodes.store(worker.nodes, std::memory_order_relaxed); }

// A helper's thread: iterative deepening without stop rules, until told to
// stop (or past the deepest iteration).
void RunHelper(void* argument) {
  Worker& worker = *static_cast<Worker*>(argument);
  // HelperCheck comes back here. Nothing set below is read after the jump.
  if (setjmp(worker.iterationsResume) == 0) {
    for (int depth = 1; depth <= MaxIterationDepth; ++depth) {
      if (HelperSkipsDepth(worker.index, depth)) continue;
      RootSearch(worker, -MateValue, MateValue, depth);
    }
  }
  PublishNodes(worker);
}

}  // namespace

void SetThreadCount(Engine& engine, int count) {
  std::deque<Worker>& workers = engine.workers;
  while (static_cast<int>(workers.size()) > count) workers.pop_back();
  while (static_cast<int>(workers.size()) < count) {
    workers.emplace_back();
    workers.back().index = static_cast<int>(workers.size()) - 1;
  }
}

void StartHelpers(Engine& engine) {
  const Worker& main = MainWorker(engine);
  engine.helpers.stop.store(false, std::memory_order_relaxed);
  for (std::size_t i = 1; i < engine.workers.size(); ++i) {
    Worker& helper = engine.workers[i];
    helper.engine = &engine;
    helper.table = engine.table;
    helper.nodes = 0;
    helper.seldepth = 0;
    helper.nodeCountdown = SearchPollInterval;
    helper.pollInterval = SearchPollInterval;
    helper.bestMove = NoMove;
    helper.principalVariation[0] = NoMove;
    PublishNodes(helper);
    ReadSwitches(helper);
    helper.rootMoves = main.rootMoves;
    PrepareWorker(helper);
    // Everything the helper starts from is written before its thread starts.
    if (NativeThread* thread = StartThread(RunHelper, &helper)) engine.helpers.running.push_back(thread);
  }
}

void StopHelpers(Engine& engine) {
  engine.helpers.stop.store(true, std::memory_order_relaxed);
  for (NativeThread* thread : engine.helpers.running) JoinThread(thread);
  engine.helpers.running.clear();
}

void HelperCheck(Worker& worker) {
  PublishNodes(worker);
  if (worker.engine->helpers.stop.load(std::memory_order_relaxed)) std::longjmp(worker.iterationsResume, 1);
}

bool HelperSkipsDepth(int index, int depth) {
  const SkipPattern& pattern = SkipPatterns[(index - 1) % std::size(SkipPatterns)];
  return (depth + pattern.phase) / pattern.size % 2 != 0;
}
