#include "tools/fixed_depth_search.h"

#include <climits>
#include <string>

#include "platform/output.h"
#include "search/driver.h"
#include "shell/go.h"

bool SearchToDepth(int depth, std::FILE* output) {
  const std::string go = "depth " + std::to_string(depth);
  SetOutputStream(output);
  const bool accepted = SetGoLimits(go.c_str());
  if (accepted) {
    searchState.pollInterval = INT_MAX;
    searchState.nodeCountdown = INT_MAX;
    RunGoSearch();
  }
  SetOutputStream(stdout);
  return accepted;
}
