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
#include "eval/evaluate.h"
#include "hash/tt.h"
#include "movegen/movelist.h"
#include "search/ordering.h"
#include "search/switches.h"

struct SearchManager;

struct Worker {
  Worker(int index, TranspositionTable& table, SearchManager* manager, const std::atomic<bool>& helpersStop)
      : index(index), table(table), manager(manager), helpersStop(helpersStop) {}

  int index;                     // 0 for the main worker, 1 and on for the helpers
  // The engine's table, shared by every thread: the record is the engine's
  // alone, so a table resized between two searches is seen by all.
  TranspositionTable& table;
  // The main thread's half of the search; nullptr in a helper, which thus
  // can neither read input, look at the clock, touch the status nor report.
  SearchManager* const manager;
  // Set by the main thread when the helpers must leave their trees.
  const std::atomic<bool>& helpersStop;

  Position position;             // the copy of the game position the search works on
  MoveList rootMoves;            // the legal root moves, reordered and rescored by the root searches
  Move bestMove;
  int bestScore;
  int bestDepth;                 // iteration of bestMove (0 for a book or draw answer)
  Move principalVariation[MaxPly];  // ended by NoMove

  OrderingTables ordering;
  EvaluationState eval;
  SearchSwitches switches;       // the engine's, as last read

  std::uint64_t nodes;
  // A helper's nodes as the main worker reads them while the helper
  // searches: published at every periodic check and at the helper's end.
  std::atomic<std::uint64_t> publishedNodes;
  int seldepth;                  // deepest ply reached
  int nodeCountdown;             // nodes left until the next periodic check
  int pollInterval;              // nodes between two periodic checks

  // Where AbandonSearch resumes the iterations. Search frames hold only
  // trivially destructible data, so leaving them by longjmp is safe and
  // costs nothing per node.
  std::jmp_buf iterationsResume;
};

// Nodes between two periodic checks.
constexpr int SearchPollInterval = 10000;

// Before every search: no figure of the last one is left.
void ResetWorker(Worker& worker);
// The worker takes the switches as they stand now: at the start of a
// search and, on the main worker, after every poll of the input.
void ReadSwitches(Worker& worker, const SearchSwitches& switches);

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
