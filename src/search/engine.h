#pragma once

// The engine: what outlives a search. The game position, the switches, the
// transposition table, the search manager (the main thread's half of a
// search: limits, status, time, hooks), the search workers, allocated once,
// and the parked threads of the helpers. The shell owns one engine and
// hands it to what it calls; the search takes the limits and the position
// from it when it starts.

#include <deque>
#include <memory>
#include <string>

#include "board/position.h"
#include "book/book.h"
#include "eval/network/network_file.h"
#include "hash/tt.h"
#include "movegen/movelist.h"
#include "search/helpers.h"
#include "search/manager.h"
#include "search/switches.h"
#include "search/worker.h"

struct Engine {
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Replaced by every "position" command; the search works on a copy.
  Position gamePosition{};
  // Why the last "position" was refused, until one is accepted; empty when
  // it was: a "go" never answers for a position the front end did not send.
  std::string positionRefusal;
  // Moves that "banmoves" keeps out of the root until the next "position".
  MoveList bannedMoves{};
  SearchSwitches switches;
  BookState book{};  // the misses of this game's lookups and the seed of their draws
  TranspositionTable table{};
  SearchManager manager;
  HelperThreads helpers;
  // The network of the strong style, which every worker reads: the built-in
  // one, or another file the EvalFile option loaded. It changes only while
  // no search runs.
  std::unique_ptr<NetworkWeights> network;
  // One worker per search thread (the Threads option); the first is the
  // main one, the only one with the manager. A deque, so that adding or
  // dropping helpers never moves a worker.
  std::deque<Worker> workers;
};

inline Worker& MainWorker(Engine& engine) { return engine.workers.front(); }
inline const Worker& MainWorker(const Engine& engine) { return engine.workers.front(); }

// The nodes of the whole search: the main worker's own and those its
// helpers have published.
std::uint64_t SearchNodes(const Engine& engine);
