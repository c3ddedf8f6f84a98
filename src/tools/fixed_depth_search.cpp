#include "tools/fixed_depth_search.h"

#include <climits>

#include "search/driver.h"

bool SearchToDepth(Engine& engine, int depth, SearchStyle style) {
  if (depth < 0 || depth > MaxGoDepth) return false;
  // The limits of "go depth N": a depth and nothing else.
  SearchLimits limits{};
  limits.depthLimited = true;
  limits.depthLimit = depth;
  limits.mode = SearchMode::Thinking;
  limits.style = style;
  PrepareSearch(engine, limits);
  Worker& worker = MainWorker(engine);
  worker.pollInterval = INT_MAX;
  worker.nodeCountdown = INT_MAX;
  RunSearch(engine);
  return true;
}

void SearchNodeCount(Engine& engine, std::uint64_t nodes, SearchStyle style) {
  SearchLimits limits{};
  limits.nodeLimited = true;
  limits.nodeLimit = nodes;
  limits.mode = SearchMode::Thinking;
  limits.style = style;
  PrepareSearch(engine, limits);
  Worker& worker = MainWorker(engine);
  worker.pollInterval = NodeLimitCheckInterval;
  worker.nodeCountdown = NodeLimitCheckInterval;
  RunSearch(engine);
}
