#pragma once

// A search worker: everything one search thread touches while it searches,
// so that nothing of a running search lives in a global. The engine
// allocates its workers once; a search hands each its copy of the game
// position and of the switches, and a view of the engine's table.

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "eval/evaluation.h"
#include "hash/tt.h"
#include "movegen/movelist.h"
#include "search/multipv.h"
#include "search/ordering.h"
#include "search/switches.h"
#include "timing/clock.h"

struct Engine;

struct Worker {
  Engine* engine;                // the engine whose search this is
  int index;                     // 0 for the main worker, 1 and on for the helpers
  Position position;             // the copy of the game position the search works on
  // The root as the search took it: the easy-move test, which may be
  // abandoned in the middle of a line, leaves `position` behind, and the
  // iterations start again from this.
  Position rootPosition;
  MoveList rootMoves;            // the legal root moves, reordered and rescored by the root searches
  Move bestMove;
  int bestScore;
  int bestDepth;                 // iteration of bestMove (0 for a book or draw answer)
  Move principalVariation[MaxPly];  // ended by NoMove
  int previousScore;             // bestScore at the end of the previous iteration
  // The best lines of an iteration of a search for several, best first.
  std::vector<RootLine> rootLines;
  Move currentMove;
  int currentMoveIndex;

  OrderingTables ordering;
  EvaluationState eval;
  SearchSwitches switches;       // the engine's, as last read
  // The engine's table: the entries are shared, this record only points at them.
  TranspositionTable table;

  std::uint64_t nodes;
  // A helper's nodes as the main worker reads them while the helper
  // searches: published at every periodic check and at the helper's end.
  std::atomic<std::uint64_t> publishedNodes;
  int seldepth;                  // deepest ply reached
  int nodeCountdown;             // nodes left until the next periodic check
  int pollInterval;              // nodes between two periodic checks

  Stopwatch stopwatch;
  double elapsed;                // seconds
  double nps;
  double cpuLoad;
  double lastProgressTime;       // elapsed time of the last progress line

  // Where AbandonSearch resumes: one point per stage of the search. Search
  // frames hold only trivially destructible data, so leaving them by longjmp
  // is safe and costs nothing per node.
  std::jmp_buf easyMoveResume;
  std::jmp_buf iterationsResume;
};

// Nodes between two periodic checks.
constexpr int SearchPollInterval = 10000;

// Progress line, input polling and the periodic stop rules; may abandon the
// search (search/periodic_check.cpp).
void PeriodicCheck(Worker& worker);
// Leaves every active search frame at once and resumes the driver at the
// resume point of the stage the search is in.
[[noreturn]] void AbandonSearch(Worker& worker);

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

inline bool IsMainWorker(const Worker& worker) { return worker.index == 0; }

// Refreshes elapsed, nps and cpuLoad from the stopwatch and the node count
// of the whole search.
void UpdateSearchStats(Worker& worker);
