#pragma once

// The search driver: iterative deepening with its stop rules, the periodic
// check inside the tree, and the final lines.

#include <csetjmp>
#include <cstdint>

#include "board/position.h"
#include "movegen/movelist.h"
#include "timing/clock.h"

// Reads the commands that wait while the search runs; the shell installs it.
using InputPoll = void (*)();
// The poll of a search that reads no input (the developer tools).
void IgnoreInput();

struct SearchState {
  // Where AbandonSearch resumes, inside IterativeDeepening. Search frames
  // hold only trivially destructible data, so leaving them by longjmp is safe
  // and costs nothing per node.
  std::jmp_buf resumePoint;
  bool iterationsStarted;        // from iteration 1 on, a periodic check may abandon the search
  int nodeCountdown;             // nodes left until the next periodic check
  int pollInterval;              // 10000
  double lastProgressTime;       // elapsed time of the last progress line
  Move bestMove;
  int bestScore;
  int bestDepth;                 // iteration of bestMove (0 for a book or draw answer)
  Move principalVariation[MaxPly];  // ended by NoMove
  MoveList legalMoves;           // the legal moves of the game position
  MoveList rootMoves;            // the search's copy, reordered and rescored
  Move currentMove;
  int currentMoveIndex;
  int previousScore;             // bestScore at the end of the previous iteration
  bool scoreDropped;             // the last pv line of this iteration scored 20 or more below previousScore
  bool scoreDroppedBefore;       // scoreDropped at the end of the previous iteration
  bool easyMove;
  bool stopDecided;
  Position searchPosition;       // the copy of the game position the search works on
  Stopwatch stopwatch;
  int seldepth;
  std::uint64_t nodes;
  double elapsed;                // seconds
  double nps;
  double cpuLoad;
  InputPoll pollInput = IgnoreInput;  // called at every periodic check and while an answer is held
};

extern SearchState searchState;
// The one game position, replaced by every "position" command; the search
// works on a copy.
extern Position gamePosition;

// The deepest iteration the search runs, and the deepest "go depth" it
// accepts (a depth beyond the last iteration lets the search run out).
constexpr int MaxIterationDepth = 63;
constexpr int MaxGoDepth = 64;

// Nodes between two periodic checks.
constexpr int SearchPollInterval = 10000;

// How a search ends: with a best move, with no legal move to play, or (depth
// 0) with the static evaluation alone.
enum class SearchOutcome { BestMove, NoLegalMove, StaticScore };

// Clears the limits and the per-search fields of the search state.
void ResetSearchState();
// Runs the search for the game position and prints its result: one
// "bestmove" or "nobestmove" line, held while pondering or analysing until
// "ponderhit" or "stop".
void StartSearch();
SearchOutcome IterativeDeepening();
// Refreshes elapsed, nps and cpuLoad from the stopwatch and the node count.
void UpdateSearchStats();
// The time rules of a periodic check: each that fires sets stopDecided and
// prints its line. Once a stop is decided they stay silent.
void ApplyPeriodicTimeRules();
// Progress line, input polling and the periodic time rules.
void PeriodicCheck();
// Leaves every active search frame at once and resumes IterativeDeepening.
[[noreturn]] void AbandonSearch();
void PrintBestMove();

// Counts a node of AlphaBeta or Quiesce and runs the periodic check every
// pollInterval nodes.
inline void CountNode(int ply) {
  ++searchState.nodes;
  if (ply > searchState.seldepth) searchState.seldepth = ply;
  if (--searchState.nodeCountdown <= 0) {
    searchState.nodeCountdown += searchState.pollInterval;
    PeriodicCheck();
  }
}
