#pragma once

// The engine: what outlives a search. The game position, the switches, the
// transposition table, the limits and the status of the running search, the
// hooks the shell installs, and the search workers, allocated once. The
// shell owns one engine and hands it to what it calls; the search takes the
// limits and the position from it when it starts.

#include <deque>
#include <string>

#include "board/position.h"
#include "book/book.h"
#include "hash/tt.h"
#include "movegen/movelist.h"
#include "search/helpers.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/status.h"
#include "search/switches.h"
#include "search/worker.h"

// Reads the commands that wait while the search runs; the shell installs it.
using InputPoll = void (*)(Engine& engine);
// The poll of a search that reads no input (the developer tools).
void IgnoreInput(Engine& engine);

struct Engine {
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
  SearchLimits limits{};  // of the running search, or of the last one
  SearchStatus status;
  InputPoll pollInput = IgnoreInput;  // at every periodic check and while an answer is held
  Reporter report = IgnoreReport;     // every line of the search
  // One worker per search thread (the Threads option); the first is the
  // main one, which alone reads the input, applies the time rules and
  // reports. A deque, so that adding or dropping helpers never moves a worker.
  std::deque<Worker> workers = std::deque<Worker>(1);
  HelperThreads helpers;
};

inline Worker& MainWorker(Engine& engine) { return engine.workers.front(); }
inline const Worker& MainWorker(const Engine& engine) { return engine.workers.front(); }

// The report of a notice, with the text it names (a file name) or none.
void ReportNotice(const Engine& engine, Notice notice, const char* text = nullptr);
// The nodes of the whole search: the main worker's own and those its
// helpers have published.
std::uint64_t SearchNodes(const Engine& engine);

// The report of the worker's figures: elapsed time, nodes, rate and load
// (the progress line, the final statistics).
void ReportStatistics(const Worker& worker, ReportKind kind);

// The worker takes the engine's switches as they stand now: at the start of
// a search and after every poll of the input.
void ReadSwitches(Worker& worker);
