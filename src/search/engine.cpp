#include "search/engine.h"

Engine::Engine() {
  manager.engine = this;
  workers.emplace_back(0, table, &manager, helpers.stop);
}

// The helpers' threads end before the workers they search with.
Engine::~Engine() { SetThreadCount(*this, 1); }

void ResetWorker(Worker& worker) {
  worker.nodeCountdown = SearchPollInterval;
  worker.pollInterval = SearchPollInterval;
  worker.bestMove = NoMove;
  worker.bestScore = 0;
  worker.principalVariation[0] = NoMove;
  worker.seldepth = 0;
  worker.nodes = 0;
  worker.publishedNodes.store(0, std::memory_order_relaxed);
}

void ReadSwitches(Worker& worker, const SearchSwitches& switches) {
  worker.switches = switches;
  worker.eval.useEndgame = switches.useendgame;
}

std::uint64_t SearchNodes(const Engine& engine) {
  std::uint64_t nodes = MainWorker(engine).nodes;
  for (std::size_t i = 1; i < engine.workers.size(); ++i)
    nodes += engine.workers[i].publishedNodes.load(std::memory_order_relaxed);
  return nodes;
}
