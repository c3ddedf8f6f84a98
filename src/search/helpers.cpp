#include "search/helpers.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <iterator>

#include "board/position.h"
#include "board/score.h"
#include "platform/thread.h"
#include "search/driver.h"
#include "search/engine.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/style.h"

// A helper's thread and the worker it searches with.
struct HelperThread {
  HelperThreads* pool;
  Worker* worker;
  // The searches begun when the thread started: it waits for the next.
  unsigned searchesSeen;
  NativeThread* thread;
};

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

// What a helper's iteration found, once it has searched every root move.
void KeepCompletedIteration(Worker& worker, int depth) {
  PvFromTable(worker);
  worker.completedMove = worker.bestMove;
  worker.completedScore = worker.bestScore;
  std::copy(std::begin(worker.principalVariation), std::end(worker.principalVariation),
            std::begin(worker.completedVariation));
  worker.completedDepth.store(depth, std::memory_order_relaxed);
}

// One search of a helper: iterative deepening without stop rules, until
// told to stop (or past the deepest iteration).
void SearchAsHelper(Worker& worker) {
  // The large tables are cleared here, by each helper on its own thread.
  PrepareWorkerTables(worker);
  // HelperCheck comes back here. Nothing set below is read after the jump.
  if (setjmp(worker.iterationsResume) == 0) {
    for (int depth = 1; depth <= MaxIterationDepth; ++depth) {
      if (HelperSkipsDepth(worker.index, depth)) continue;
      RootSearch(worker, depth);
      KeepCompletedIteration(worker, depth);
    }
  }
  PublishNodes(worker);
}

// A helper's thread: parked until a search begins or the threads must end.
void RunHelperThread(void* argument) {
  HelperThread& self = *static_cast<HelperThread*>(argument);
  HelperThreads& pool = *self.pool;
  unsigned seen = self.searchesSeen;
  LockMonitor(pool.monitor);
  for (;;) {
    while (pool.searchesBegun == seen && !pool.quit) WaitMonitor(pool.monitor);
    if (pool.quit) break;
    seen = pool.searchesBegun;
    UnlockMonitor(pool.monitor);
    SearchAsHelper(*self.worker);
    LockMonitor(pool.monitor);
    if (--pool.stillSearching == 0) NotifyMonitor(pool.monitor);
  }
  UnlockMonitor(pool.monitor);
}

void EndThreads(HelperThreads& pool) {
  if (pool.threads.empty()) return;
  LockMonitor(pool.monitor);
  pool.quit = true;
  NotifyMonitor(pool.monitor);
  UnlockMonitor(pool.monitor);
  for (HelperThread* helper : pool.threads) {
    JoinThread(helper->thread);
    delete helper;
  }
  pool.threads.clear();
  pool.quit = false;
}

// Parks a thread for the helper worker; false when none could be started.
bool StartHelperThread(HelperThreads& pool, Worker& worker) {
  if (pool.monitor == nullptr && (pool.monitor = CreateMonitor()) == nullptr) return false;
  auto* helper = new HelperThread{&pool, &worker, pool.searchesBegun, nullptr};
  helper->thread = StartThread(RunHelperThread, helper);
  if (helper->thread == nullptr) {
    delete helper;
    return false;
  }
  pool.threads.push_back(helper);
  return true;
}

}  // namespace

void SetThreadCount(Engine& engine, int count) {
  std::deque<Worker>& workers = engine.workers;
  HelperThreads& pool = engine.helpers;
  if (static_cast<int>(workers.size()) == count && pool.threads.size() + 1 == workers.size()) return;
  EndThreads(pool);
  while (static_cast<int>(workers.size()) > count) workers.pop_back();
  while (static_cast<int>(workers.size()) < count)
    workers.emplace_back(static_cast<int>(workers.size()), engine.table, nullptr, pool.stop, pool.nodes,
                         *engine.network);
  for (std::size_t i = 1; i < workers.size(); ++i) {
    if (StartHelperThread(pool, workers[i])) continue;
    // The engine searches with the helpers it has.
    while (workers.size() > i) workers.pop_back();
    ReportNotice(engine.manager, Notice::HelperThreadsNotStarted);
  }
  if (pool.threads.empty() && pool.monitor != nullptr) {
    DestroyMonitor(pool.monitor);
    pool.monitor = nullptr;
  }
}

void StartHelpers(Engine& engine) {
  HelperThreads& pool = engine.helpers;
  if (pool.threads.empty()) return;
  const Worker& main = MainWorker(engine);
  const SearchLimits& limits = engine.manager.limits;
  pool.stop.store(false, std::memory_order_relaxed);
  for (HelperThread* helper : pool.threads) {
    Worker& worker = *helper->worker;
    ReadSwitches(worker, engine.switches);
    worker.rootMoves = main.rootMoves;
    worker.nodeLimit = limits.nodeLimited ? limits.nodeLimit : UINT64_MAX;
    CopyPosition(worker.position, engine.gamePosition);
  }
  // Everything a helper starts from is written before its thread wakes.
  LockMonitor(pool.monitor);
  pool.stillSearching = static_cast<int>(pool.threads.size());
  ++pool.searchesBegun;
  NotifyMonitor(pool.monitor);
  UnlockMonitor(pool.monitor);
}

void StopHelpers(Engine& engine) {
  HelperThreads& pool = engine.helpers;
  if (pool.threads.empty()) return;
  pool.stop.store(true, std::memory_order_relaxed);
  LockMonitor(pool.monitor);
  while (pool.stillSearching > 0) WaitMonitor(pool.monitor);
  UnlockMonitor(pool.monitor);
}

void HelperCheck(Worker& worker) {
  const std::uint64_t searched = PublishNodes(worker);
  if (worker.helpersStop.load(std::memory_order_relaxed) || searched >= worker.nodeLimit)
    std::longjmp(worker.iterationsResume, 1);
}

bool HelperSkipsDepth(int index, int depth) {
  const SkipPattern& pattern = SkipPatterns[(index - 1) % std::size(SkipPatterns)];
  return (depth + pattern.phase) / pattern.size % 2 != 0;
}

int DeepestHelperDepth(const Engine& engine) {
  int deepest = 0;
  for (std::size_t i = 1; i < engine.workers.size(); ++i)
    deepest = std::max(deepest, engine.workers[i].completedDepth.load(std::memory_order_relaxed));
  return deepest;
}

namespace {

// Whether the main worker may answer with `move`: a root move it still
// searches (the only-move rule may have kept just the first).
bool IsMainRootMove(const Worker& main, Move move) {
  const MoveList& list = main.rootMoves;
  return std::find(list.moves, list.moves + list.count, move) != list.moves + list.count;
}

}  // namespace

void AdoptDeepestResult(Engine& engine) {
  Worker& main = MainWorker(engine);
  SearchManager& manager = engine.manager;
  // The lines of a search for several best moves are the main worker's own;
  // a mate it found stands.
  if (manager.limits.style != SearchStyle::Strong || main.switches.multiPv > 1 || main.bestScore >= MateThreshold)
    return;
  const Worker* deepest = nullptr;
  int depth = main.bestMove == NoMove ? 0 : main.bestDepth;
  int score = main.bestMove == NoMove ? -MateValue : main.bestScore;
  for (std::size_t i = 1; i < engine.workers.size(); ++i) {
    const Worker& helper = engine.workers[i];
    const int helperDepth = helper.completedDepth.load(std::memory_order_relaxed);
    if (helperDepth == 0 || !IsMainRootMove(main, helper.completedMove)) continue;
    // Deeper wins; at the same depth, the higher score of a search of every
    // root move beats the main worker's, which may be of its first moves only.
    if (helperDepth < depth || (helperDepth == depth && helper.completedScore <= score)) continue;
    deepest = &helper;
    depth = helperDepth;
    score = helper.completedScore;
  }
  if (deepest == nullptr) return;
  main.bestMove = deepest->completedMove;
  main.bestScore = deepest->completedScore;
  main.bestDepth = depth;
  std::copy(std::begin(deepest->completedVariation), std::end(deepest->completedVariation),
            std::begin(main.principalVariation));
  ReportPrincipalVariation(manager, main);
}
