#include "tools/fixed_depth_search.h"

#include <climits>
#include <string>

#include "platform/output.h"
#include "search/driver.h"
#include "shell/go.h"

bool SearchToDepth(Engine& engine, int depth, std::FILE* output) {
  const std::string go = "depth " + std::to_string(depth);
  SetOutputStream(output);
  SearchLimits limits;
  const bool accepted = ReadGoLimits(go.c_str(), limits);
  if (accepted) {
    PrepareSearch(engine, limits);
    Worker& worker = MainWorker(engine);
    worker.pollInterval = INT_MAX;
    worker.nodeCountdown = INT_MAX;
    RunGoSearch(engine);
  }
  SetOutputStream(stdout);
  return accepted;
}
