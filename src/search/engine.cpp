#include "search/engine.h"

#include <algorithm>
#include <cstdint>

#include "eval/network/network_load.h"
#include "search/limits.h"

Engine::Engine() : network(std::make_unique<NetworkWeights>()) {
  manager.engine = this;
  // A test builds it with the binary; should its bytes fail a check, the
  // strong style scores every position 0 rather than read garbage.
  LoadBuiltInNetwork(*network);
  workers.emplace_back(0, table, &manager, helpers.stop, helpers.nodes, *network);
}

// The helpers' threads end before the workers they search with.
Engine::~Engine() { SetThreadCount(*this, 1); }

int CheckInterval(const SearchLimits& limits, int threads, bool mainWorker) {
  if (threads <= 1 || (mainWorker && !limits.nodeLimited)) return SearchPollInterval;
  const std::uint64_t nodes =
      limits.nodeLimited ? std::min<std::uint64_t>(limits.nodeLimit, SearchPollInterval) : SearchPollInterval;
  return std::max(MinCheckInterval, static_cast<int>(nodes) / threads);
}

void ResetWorker(Worker& worker, int checkInterval) {
  worker.nodeCountdown = checkInterval;
  worker.pollInterval = checkInterval;
  worker.bestMove = NoMove;
  worker.bestScore = 0;
  worker.principalVariation[0] = NoMove;
  worker.seldepth = 0;
  worker.nodes = 0;
  worker.publishedNodes = 0;
  worker.nodeLimit = UINT64_MAX;
  worker.completedDepth.store(0, std::memory_order_relaxed);
}

void ReadSwitches(Worker& worker, const SearchSwitches& switches) {
  worker.switches = switches;
  worker.eval.useEndgame = switches.useendgame;  // the classic evaluation's alone
}

std::uint64_t SearchNodes(const Engine& engine) {
  // The main worker's nodes since its last check are its own alone yet.
  const Worker& main = MainWorker(engine);
  return engine.helpers.nodes.load(std::memory_order_relaxed) + main.nodes - main.publishedNodes;
}
