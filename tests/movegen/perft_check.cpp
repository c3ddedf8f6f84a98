// Runs `zelka perft DEPTH BOARD SIDE` for every position of the reference
// file and depth up to the one asked for, and compares the node count, and
// the sum of the root-move lines, with the reference counts.
//
//     zelka_perft_check MAX_DEPTH

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  bool ran = false;
  unsigned long long nodes = 0, rootSum = 0;
};

Outcome RunPerft(int depth, const std::string& board, const std::string& side) {
  const std::string command = std::string(ZELKA_BINARY) + " perft " + std::to_string(depth) + " '" + board + "' " + side;
  Outcome outcome;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char line[256];
  bool sawNodes = false;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char move[8];
    unsigned long long count = 0;
    if (std::sscanf(line, "nodes %llu", &count) == 1) {
      outcome.nodes = count;
      sawNodes = true;
    } else if (std::sscanf(line, "%7s %llu", move, &count) == 2) {
      outcome.rootSum += count;
    }
  }
  outcome.ran = pclose(pipe) == 0 && sawNodes;
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  const int maxDepth = argc > 1 ? std::atoi(argv[1]) : 3;
  std::ifstream file(ZELKA_TEST_DATA "/perft.txt");
  if (!file) {
    std::fprintf(stderr, "cannot open the perft reference file\n");
    return 1;
  }
  int checks = 0, failures = 0;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // <board> <side> ; <kind> ; 1 <n1> ; 2 <n2> ...
    std::istringstream fields(line);
    std::string board, side, separator, kind;
    fields >> board >> side >> separator >> kind;
    int depth = 0;
    unsigned long long expected = 0;
    while (fields >> separator >> depth >> expected) {
      if (depth > maxDepth) break;
      ++checks;
      const Outcome outcome = RunPerft(depth, board, side);
      if (!outcome.ran || outcome.nodes != expected || outcome.rootSum != expected) {
        ++failures;
        std::printf("FAIL %s %s (%s) depth %d: expected %llu, got %llu (root lines %llu)%s\n", board.c_str(),
                    side.c_str(), kind.c_str(), depth, expected, outcome.nodes, outcome.rootSum,
                    outcome.ran ? "" : ", the run failed");
      }
    }
  }
  std::printf("perft: %d checks, %d failed\n", checks, failures);
  return failures == 0 && checks > 0 ? 0 : 1;
}
