#include "tools/fixed_depth_search.h"

#include <climits>
#include <string>

#include "search/driver.h"
#include "shell/go.h"

bool SearchToDepth(Engine& engine, int depth) {
  const std::string go = "depth " + std::to_string(depth);
  SearchLimits limits;
  if (!ReadGoLimits(go.c_str(), engine.gamePosition, limits)) return false;
  PrepareSearch(engine, limits);
  Worker& worker = MainWorker(engine);
  worker.pollInterval = INT_MAX;
  worker.nodeCountdown = INT_MAX;
  RunGoSearch(engine);
  return true;
}
