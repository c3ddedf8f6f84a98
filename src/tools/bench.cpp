// `zelka bench [DEPTH] [--threads N] [--style S]`: searches a fixed set of
// positions to a fixed depth, each from an empty table, with fixed Zobrist
// keys and without the book, so that the node total depends on the search
// alone; each style of search has its own total. A change
// meant as a pure speed-up leaves the total unchanged. With more threads the
// helpers search beside the main worker, and the total varies from run to run.

#include "tools/bench.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "hash/tt.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "search/driver.h"
#include "search/engine.h"
#include "search/helpers.h"
#include "movegen/position_text.h"
#include "tools/fixed_depth_search.h"
#include "tools/number_argument.h"
#include "tools/style_argument.h"

namespace {

constexpr int DefaultBenchDepth = 9;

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

constexpr int PositionCount = static_cast<int>(std::size(BenchPositions));

// A fault in the arguments: what it is, then the usage.
int Usage(const std::string& fault) {
  std::fprintf(stderr, "zelka bench: %s\nusage: zelka %s\n%s", fault.c_str(), BenchSynopsis,
               BenchArguments().c_str());
  return 2;
}

}  // namespace

std::string BenchArguments() {
  return "  DEPTH        1 to " + std::to_string(MaxIterationDepth) + ", default " + std::to_string(DefaultBenchDepth) +
         "\n  --threads N  search threads, " + std::to_string(MinThreads) + " to " + std::to_string(MaxThreads) +
         ", default " + std::to_string(DefaultThreads) + "; the node total varies from run to run above 1\n" +
         "  --style S    the search's style: " + StyleArgumentChoices + "\n";
}

int RunBenchTool(int argc, char** argv) {
  long depth = DefaultBenchDepth;
  long threads = DefaultThreads;
  bool depthGiven = false;
  SearchStyle style = SearchStyle::Classic;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--style") {
      if (i + 1 == argc || !ReadStyleArgument(argv[i + 1], style)) return Usage(StyleArgumentFault);
      ++i;
    } else if (argument == "--threads") {
      if (i + 1 == argc || !ReadWholeNumber(argv[i + 1], MinThreads, MaxThreads, threads))
        return Usage("--threads takes a whole number from " + std::to_string(MinThreads) + " to " +
                     std::to_string(MaxThreads));
      ++i;
    } else if (!depthGiven) {
      if (!ReadWholeNumber(argv[i], 1, MaxIterationDepth, depth))
        return Usage("bad depth \"" + argument + "\": a whole number from 1 to " + std::to_string(MaxIterationDepth));
      depthGiven = true;
    } else {
      return Usage("unexpected \"" + argument + "\" after the depth");
    }
  }

  const auto engine = std::make_unique<Engine>();
  if (!AllocateHash(engine->table)) {
    std::fprintf(stderr, "zelka bench: cannot allocate the %d MB hash table\n", DefaultHashMegabytes);
    return 1;
  }
  InitTables();
  InitZobristKeys(FixedZobristSeed);
  engine->switches.openbook = false;
  SetThreadCount(*engine, static_cast<int>(threads));
  // The search's own lines would drown the summary: the engine's reporter
  // stays IgnoreReport.
  Position& gamePosition = engine->gamePosition;
  const Worker& worker = MainWorker(*engine);

  // The classic header keeps its form, which scripts read from old and new versions alike.
  const std::string threadsText = (threads > 1 ? ", " + std::to_string(threads) + " threads" : "") +
                                  (style == SearchStyle::Strong ? ", style strong" : "");
  WriteLine("bench: %d positions at depth %ld, fixed Zobrist keys, no book, %d MB hash cleared before each%s",
            PositionCount, depth, DefaultHashMegabytes, threadsText.c_str());

  std::uint64_t totalNodes = 0;
  std::int64_t totalMilliseconds = 0;
  int index = 0;
  for (const char* fen : BenchPositions) {
    ++index;
    // As "position fen <FEN>" and "go depth <DEPTH>" would: the search's
    // input poll stays IgnoreInput (only the engine's start-up installs the
    // command reader), so a "stop" or "quit" on standard input never reaches
    // the search and its end does not end the run.
    const std::string command = std::string("fen ") + fen;
    if (!SetPosition(gamePosition, command.c_str())) {
      FenError error;
      ReadFen(gamePosition, fen, error);
      std::fprintf(stderr, "zelka bench: position %d is refused: %s: %s\n", index, FenErrorText(error), fen);
      FreeHash(engine->table);
      return 1;
    }
    ClearHash(engine->table);

    const std::int32_t start = ProcessClockMilliseconds();
    if (!SearchToDepth(*engine, static_cast<int>(depth), style)) {
      std::fprintf(stderr, "zelka bench: the search refuses depth %ld\n", depth);
      FreeHash(engine->table);
      return 1;
    }
    const std::int32_t milliseconds = ProcessClockMilliseconds() - start;
    const std::uint64_t nodes = SearchNodes(*engine);

    char move[5];
    MoveToText(worker.bestMove, move);
    // Scores are the engine's, from the point of view of the side to move.
    WriteLine("position %2d  bestmove %s  score %5d for %-5s  nodes %10llu  time %6d ms", index, move,
              worker.bestScore, gamePosition.sideToMove == Red ? "red" : "black",
              static_cast<unsigned long long>(nodes), static_cast<int>(milliseconds));
    totalNodes += nodes;
    totalMilliseconds += milliseconds;
  }
  FreeHash(engine->table);

  // The last line keeps this form, which scripts read from old and new
  // versions alike.
  const long long rate = totalMilliseconds > 0 ? static_cast<long long>(totalNodes * 1000 / totalMilliseconds) : 0;
  WriteLine("nodes %llu time %lld nps %lld", static_cast<unsigned long long>(totalNodes),
            static_cast<long long>(totalMilliseconds), rate);
  return 0;
}
