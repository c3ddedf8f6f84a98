// `zelka bench [DEPTH]`: searches a fixed set of positions to a fixed depth,
// each from an empty table, with fixed Zobrist keys and without the book, so
// that the node total depends on the search alone. A change meant as a pure
// speed-up leaves the total unchanged.

#include "search/bench.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "hash/tt.h"
#include "platform/clock.h"
#include "search/driver.h"
#include "search/limits.h"
#include "shell/go.h"
#include "shell/output.h"
#include "shell/position_command.h"
#include "shell/switches.h"

namespace {

constexpr int DefaultBenchDepth = 9;
constexpr std::uint32_t BenchZobristSeed = 20260101;

// Openings, middle games, endgames, a side in check and a mate to find.
constexpr const char* BenchPositions[] = {
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",        // start
    "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b",     // central cannon
    "1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w",      // early middle game
    "2bk1a2r/4a3r/2nCb4/p7p/4p1p1P/2p2NPC1/P6c1/2R6/4A2R1/1NB1KAB2 b",      // middle games
    "3akr3/n3a4/C3b2c1/2pR1np1p/2c1p1b2/4P1P2/P7P/B1r2A2N/4K4/1C3AB1R b",
    "r1ba1ab2/3ck4/n5n2/p5p1r/2p1p3p/6P2/P1P1P2CP/3RBC3/4AN1R1/1NBA1K3 w",
    "1nbakab2/3rn4/1c3r3/1R2p1p2/p1p3P1p/P1P3C1P/2C1P4/B8/4A4/1N2KABNR b",
    "3ak4/4a4/4b4/9/9/1r7/9/4B4/4A4/3AK1R2 w",                              // endgames
    "9/4k4/C2a5/4P4/9/9/9/9/4K4/9 w",
    "4ka3/4a4/4b4/9/2n6/6P2/9/4B4/4A4/3K1A3 w",
    "9/9/1r3k3/9/1r7/2C6/9/9/9/4K4 w",
    "9/3k1rR2/1N3r3/2n6/R1P3b2/9/6p2/8B/4K4/6c2 b",                         // in check
    "2r5N/3k5/4b4/9/9/9/2p6/9/1r1CK4/9 b",                                  // mate in 3
};

int Usage() {
  std::fprintf(stderr, "usage: zelka bench [DEPTH]   (DEPTH 1..63, default %d)\n", DefaultBenchDepth);
  return 2;
}

}  // namespace

int RunBenchTool(int argc, char** argv) {
  if (argc > 3) return Usage();
  const int depth = argc == 3 ? std::atoi(argv[2]) : DefaultBenchDepth;
  if (depth < 1 || depth > 63) return Usage();

  if (!AllocateHash(hashTable)) {
    std::fprintf(stderr, "alloc hash fail\n");
    return 1;
  }
  InitTables();
  InitZobristKeys(BenchZobristSeed);
  switches.openbook = false;

  // The search's own lines would drown the summary; they go to a scratch file.
  std::FILE* searchOutput = std::tmpfile();
  if (searchOutput == nullptr) searchOutput = stderr;

  std::uint64_t totalNodes = 0;
  std::int64_t totalMilliseconds = 0;
  int index = 0;
  for (const char* fen : BenchPositions) {
    ++index;
    if (!ReadFen(gamePosition, fen)) {
      std::fprintf(stderr, "bench: position %d is not accepted: %s\n", index, fen);
      return 1;
    }
    ClearHash(hashTable);
    ResetSearchState();
    searchLimits.depthLimited = true;
    searchLimits.depthLimit = depth;
    searchLimits.goPonder = false;
    // No periodic checks: a "stop" or "quit" on standard input must not reach
    // the search and change the total, and there is no clock to watch.
    searchState.pollInterval = INT_MAX;
    searchState.nodeCountdown = INT_MAX;

    const std::int32_t start = ProcessClockMilliseconds();
    SetOutputStream(searchOutput);
    StartSearch();
    SetOutputStream(stdout);
    const std::int32_t milliseconds = ProcessClockMilliseconds() - start;

    char move[5];
    MoveToText(searchState.bestMove, move);
    WriteLine("position %2d bestmove %s score %5d nodes %10llu time %6d", index, move, searchState.bestScore,
              static_cast<unsigned long long>(searchState.nodes), static_cast<int>(milliseconds));
    totalNodes += searchState.nodes;
    totalMilliseconds += milliseconds;
  }
  if (searchOutput != stderr) std::fclose(searchOutput);

  const long long rate = totalMilliseconds > 0 ? static_cast<long long>(totalNodes * 1000 / totalMilliseconds) : 0;
  WriteLine("nodes %llu time %lld nps %lld", static_cast<unsigned long long>(totalNodes),
            static_cast<long long>(totalMilliseconds), rate);
  return 0;
}
