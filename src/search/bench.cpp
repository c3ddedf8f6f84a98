// Stub until the search driver lands.
#include <cstdio>

#include "search/bench.h"

int RunBenchTool(int, char**) {
  std::fprintf(stderr, "bench: not available yet\n");
  return 2;
}
