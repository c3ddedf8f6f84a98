// `zelka perft DEPTH [BOARD SIDE]`: counts the leaves of the legal move tree
// with the engine's own generators, which is how they are checked against
// independent counts.

#include "movegen/perft.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/tables.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "platform/clock.h"

namespace {

constexpr const char* StartBoard = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
constexpr int MaxPerftDepth = 20;

// The legal moves as the search finds them: the evasions in check, else the
// generated moves that pass the make-free legality test.
void PerftMoves(MoveList& list, Position& pos) {
  CheckInfo checks;
  FindCheckersAfterMove(checks, pos);
  if (checks.count > 0) {
    GenerateEvasions(list, pos, checks);
  } else {
    GenerateMoves(list, pos);
    FilterMoves(list, pos, IsLegalMove, true);
  }
}

std::uint64_t Divide(Position& pos, const MoveList& list, int depth, bool print) {
  std::uint64_t nodes = 0;
  for (int i = 0; i < list.count; ++i) {
    UndoRecord undo;
    MakeMove(pos, list.moves[i], undo);
    const std::uint64_t count = Perft(pos, depth - 1);
    UnmakeMove(pos, list.moves[i], undo);
    nodes += count;
    if (print) {
      char text[5];
      MoveToText(list.moves[i], text);
      std::printf("%s %llu\n", text, static_cast<unsigned long long>(count));
    }
  }
  return nodes;
}

int Usage() {
  std::fprintf(stderr, "usage: zelka perft DEPTH [BOARD SIDE]   (DEPTH 1..%d, start position by default)\n",
               MaxPerftDepth);
  return 2;
}

}  // namespace

std::uint64_t Perft(Position& pos, int depth) {
  if (depth <= 0) return 1;
  MoveList list;
  PerftMoves(list, pos);
  if (depth == 1) return static_cast<std::uint64_t>(list.count);
  return Divide(pos, list, depth, false);
}

int RunPerftTool(int argc, char** argv) {
  if (argc != 3 && argc != 5) return Usage();
  char* end = nullptr;
  const long depth = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || depth < 1 || depth > MaxPerftDepth) return Usage();

  InitTables();
  const std::string fen = argc == 5 ? std::string(argv[3]) + " " + argv[4] : std::string(StartBoard) + " w";
  // The tree is deep but each node keeps only its move list on the stack;
  // the position itself is large, so it lives outside the frame.
  static Position pos;
  if (!ReadFen(pos, fen.c_str())) {
    std::fprintf(stderr, "perft: not a position the engine can take: %s\n", fen.c_str());
    return 2;
  }

  const std::int32_t start = ProcessClockMilliseconds();
  MoveList root;
  PerftMoves(root, pos);
  const std::uint64_t nodes = Divide(pos, root, static_cast<int>(depth), true);
  const std::int32_t elapsed = ProcessClockMilliseconds() - start;
  const std::uint64_t rate = nodes * 1000 / static_cast<std::uint64_t>(elapsed > 0 ? elapsed : 1);
  std::printf("nodes %llu time %d nps %llu\n", static_cast<unsigned long long>(nodes), elapsed,
              static_cast<unsigned long long>(rate));
  return 0;
}
