// zelka: a Xiangqi engine speaking UCCI on standard input and output.
// Without arguments it is the engine; developer tools are arguments.

#include <cstdio>
#include <cstring>

#include "movegen/perft.h"
#include "search/bench.h"
#include "shell/protocol.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "perft") == 0) return RunPerftTool(argc, argv);
    if (std::strcmp(argv[1], "bench") == 0) return RunBenchTool(argc, argv);
    std::fprintf(stderr, "usage: zelka [perft DEPTH [BOARD SIDE] | bench [DEPTH]]\n");
    return 2;
  }
  StartUp();
  ProtocolSelection();
}
