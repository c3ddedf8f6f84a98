#pragma once

// A search worker: everything one search thread touches while it searches,
// so that nothing of a running search lives in a global. The engine
// allocates its workers once; a search hands each its copy of the game
// position and of the switches. Every worker reaches the engine's one
// table; only the main worker reaches the search manager.

#include <atomic>
#include <csetjmp>
#include <cstdint>

#include "board/position.h"
#include "eval/evaluation.h"
#include "hash/tt.h"
#include "movegen/movelist.h"
#include "search/ordering.h"
#include "search/style.h"
#include "search/switches.h"

struct SearchManager;

// The static evaluation of a node in check, which has none: below every score.
constexpr int NoStaticEval = -32000;

struct Worker {
  Worker(int index, TranspositionTable& table, SearchManager* manager, const std::atomic<bool>& helpersStop,
         std::atomic<std::uint64_t>& sharedNodes, const NetworkWeights& network)
      : index(index), table(table), manager(manager), helpersStop(helpersStop), sharedNodes(sharedNodes) {
    this->network.weights = &network;
  }

  int index;                     // 0 for the main worker, 1 and on for the helpers
  // The engine's table, shared by every thread: the record is the engine's
  // alone, so a table resized between two searches is seen by all.
  TranspositionTable& table;
  // The main thread's half of the search; nullptr in a helper, which thus
  // can neither read input, look at the clock, touch the status nor report.
  SearchManager* const manager;
  // Set by the main thread when the helpers must leave their trees.
  const std::atomic<bool>& helpersStop;
  // The nodes of the whole search as every worker published them at its
  // periodic checks: the one count every thread can read while they search.
  std::atomic<std::uint64_t>& sharedNodes;

  Position position;             // the copy of the game position the search works on
  MoveList rootMoves;            // the legal root moves, reordered and rescored by the root searches
  Move bestMove;
  int bestScore;
  int bestDepth;                 // iteration of bestMove (0 for a book or draw answer)
  Move principalVariation[MaxPly];  // ended by NoMove

  OrderingTables ordering;
  // The strong search's static evaluation of each ply of the line it is
  // on, NoStaticEval for a node in check.
  int staticEval[MaxPly];
  // Each style's evaluation (eval/evaluation.h): the search of a style
  // keeps its own following its line and leaves the other alone.
  ClassicEvaluation eval;
  StrongEvaluation network;  // reads the engine's network
  SearchSwitches switches;       // the engine's, as last read
  SearchStyle style;             // the limits', taken as the search starts

  std::uint64_t nodes;
  std::uint64_t publishedNodes;  // the part of nodes already added to sharedNodes
  // A helper's copy of the node limit ("go nodes"), the highest count when
  // there is none: a helper leaves its tree once the shared count reaches it.
  std::uint64_t nodeLimit;
  int seldepth;                  // deepest ply reached

  // The last iteration this worker completed, as a helper of the strong
  // style: its depth (0 before any), which the main thread reads while the
  // search runs to see whether a helper has reached the depth limit, and
  // its move, score and line, which the main thread reads only once the
  // helpers are parked again, to answer with the deepest result.
  std::atomic<int> completedDepth{0};
  Move completedMove;
  int completedScore;
  Move completedVariation[MaxPly];  // ended by NoMove
  int nodeCountdown;             // nodes left until the next periodic check
  int pollInterval;              // nodes between two periodic checks

  // Where AbandonSearch resumes the iterations. Search frames hold only
  // trivially destructible data, so leaving them by longjmp is safe and
  // costs nothing per node.
  std::jmp_buf iterationsResume;
};

// Nodes between two periodic checks of a search on one thread.
constexpr int SearchPollInterval = 10000;
// The shortest interval of a search on several threads.
constexpr int MinCheckInterval = 32;

struct SearchLimits;

// Nodes between two periodic checks of a worker. Alone, a worker checks
// every SearchPollInterval nodes. With helpers, what the threads search
// between two checks is shared out: each helper checks (sees the stop,
// publishes its count) every SearchPollInterval / threads nodes, and under a
// node limit the main worker checks as often, from at most the limit, so
// that the whole search passes the limit by about as much whatever the
// number of threads.
int CheckInterval(const SearchLimits& limits, int threads, bool mainWorker);
// Before every search: no figure of the last one is left; the periodic
// check comes every `checkInterval` nodes.
void ResetWorker(Worker& worker, int checkInterval);
// The worker takes the switches as they stand now: at the start of a
// search and, on the main worker, after every poll of the input.
void ReadSwitches(Worker& worker, const SearchSwitches& switches);

// Adds the nodes counted since the last call to the shared count, in one
// atomic step per periodic check (never one per node); returns the whole
// search's count as it then stands.
inline std::uint64_t PublishNodes(Worker& worker) {
  const std::uint64_t fresh = worker.nodes - worker.publishedNodes;
  worker.publishedNodes = worker.nodes;
  return worker.sharedNodes.fetch_add(fresh, std::memory_order_relaxed) + fresh;
}

// The main worker's check (progress, input, stop rules) or a helper's; may
// abandon the search (search/periodic_check.cpp).
void PeriodicCheck(Worker& worker);
// Leaves every active search frame of the main worker at once and resumes
// the driver at the resume point of the stage the search is in.
[[noreturn]] void AbandonSearch(SearchManager& manager, Worker& worker);

// Counts a node of AlphaBeta or Quiesce and runs the periodic check every
// pollInterval nodes.
inline void CountNode(Worker& worker, int ply) {
  ++worker.nodes;
  if (ply > worker.seldepth) worker.seldepth = ply;
  if (--worker.nodeCountdown <= 0) {
    worker.nodeCountdown += worker.pollInterval;
    PeriodicCheck(worker);
  }
}

// Counts a node that runs no periodic check of its own: the root, the light
// nodes of the easy-move test.
inline void CountNodeWithoutCheck(Worker& worker) {
  ++worker.nodes;
  --worker.nodeCountdown;
}
