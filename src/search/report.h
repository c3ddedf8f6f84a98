#pragma once

// The search's one output hook. Every line the search and its book answer
// give goes to the reporter the shell installs in the engine, as a record of
// values; the protocol of the shell turns it into its own text. The tools
// install one of their own, or IgnoreReport.

#include <cstdint>

#include "board/types.h"

enum class ReportKind {
  IterationStart,      // depth
  PrincipalVariation,  // depth, seldepth, multipv, score, time, nodes, nps, hashfull, variation
  CurrentMove,         // move, moveNumber
  IterationEnd,        // seldepth, time, nodes, nps
  NextIteration,       // the search goes on with the next iteration
  Progress,            // time, nodes, nps, cpuLoad: at most once a second
  Notice,              // notice
  EasySearchTime,      // milliseconds
  StaticScore,         // score: the answer to depth 0
  BookSearch,          // the book is opened and read
  BookCandidate,       // move (as the book line writes it), score (its weight)
  FinalStatistics,     // time, nodes, nps, cpuLoad
  BestMove,            // move, ponder (NoMove when there is none)
  NoLegalMove,         // no move to answer with
  NoBestMove,          // the answer to depth 0
};

// What the search says about itself beside its figures.
enum class Notice {
  StopForDepthLimit,
  StopForNodeLimit,
  StopForTimeLimit1,  // the target time
  StopForTimeLimit2,  // the ceiling of a clock
  StopForMate,
  StopForOnlyOneNotMatedMove,
  OnlyOneNotMatedMoveKept,  // the others dropped, no stop
  EasyMove,
  EarlyStop,
  ScoreDropped,
  StopForDraw,
  BookClosed,      // text: none; too many lookups found nothing
  BookOpenFailed,  // text: the file name
  BookMissed,      // text: the file name
  HelperThreadsNotStarted,  // the system started fewer threads than asked for
};

struct Report {
  ReportKind kind;
  Notice notice;
  int depth;
  int seldepth;
  int multipv;       // the line's rank among several best moves, from 1; 0 for the single line
  int score;
  int moveNumber;    // from 1
  int milliseconds;
  std::uint64_t nodes;
  double time;       // seconds
  double nps;
  double cpuLoad;    // 0..1
  int hashfull;      // thousandths of the table in use
  Move move;
  Move ponder;
  const Move* variation;  // ended by NoMove
  const char* text;
};

using Reporter = void (*)(const Report& report);
// The reporter of a search whose lines nobody reads.
void IgnoreReport(const Report& report);

// A record of the kind with every value 0, NoMove or empty.
Report MakeReport(ReportKind kind);
