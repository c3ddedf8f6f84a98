// Stub until the move generators land.
#include <cstdio>

#include "movegen/perft.h"

int RunPerftTool(int, char**) {
  std::fprintf(stderr, "perft: not available yet\n");
  return 2;
}
