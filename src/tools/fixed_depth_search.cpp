#include "tools/fixed_depth_search.h"

#include <climits>

#include "search/driver.h"

namespace {

// Runs a search of `limits` in `style`, its periodic check every `interval` nodes.
void RunFixedSearch(Engine& engine, SearchLimits limits, SearchStyle style, int interval) {
  limits.mode = SearchMode::Thinking;
  limits.style = style;
  PrepareSearch(engine, limits);
  Worker& worker = MainWorker(engine);
  worker.pollInterval = interval;
  worker.nodeCountdown = interval;
  RunSearch(engine);
}

}  // namespace

bool SearchToDepth(Engine& engine, int depth, SearchStyle style) {
  if (depth < 0 || depth > MaxGoDepth) return false;
  // The limits of "go depth N": a depth and nothing else, and no check to make.
  SearchLimits limits{};
  limits.depthLimited = true;
  limits.depthLimit = depth;
  RunFixedSearch(engine, limits, style, INT_MAX);
  return true;
}

void SearchNodeCount(Engine& engine, std::uint64_t nodes, SearchStyle style) {
  SearchLimits limits{};
  limits.nodeLimited = true;
  limits.nodeLimit = nodes;
  RunFixedSearch(engine, limits, style, NodeLimitCheckInterval);
}
